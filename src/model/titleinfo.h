#pragma once
// The program's title details, kept by the main sheet's title block:
// project name, contact number, customer address, project address, phone
// number, intermediary, start and end date. A setter that changes a text
// sets the modified flag, which is never cleared again and not stored.
#include "platform/archive.h"

#include <QByteArray>

class CZNTTitleInfo {
public:
    // Maximum lengths the details dialog allows.
    static constexpr int kMaxText = 256;
    static constexpr int kMaxNumber = 30;
    static constexpr int kMaxDate = 10;

    CZNTTitleInfo() = default;
    CZNTTitleInfo(const CZNTTitleInfo&) = default;
    CZNTTitleInfo& operator=(const CZNTTitleInfo&) = default;
    virtual ~CZNTTitleInfo() = default;

    // The eight texts in their stored order, nothing else.
    void Serialize(kal::platform::Archive& ar);

    QByteArray mfC_GetIntermediary() const { return mC_Intermediary; }
    QByteArray mfC_GetContactNo() const { return mC_ContactNo; }
    QByteArray mfC_GetCustomerAddress() const { return mC_CustomerAddress; }
    QByteArray mfC_GetEndDate() const { return mC_EndDate; }
    QByteArray mfC_GetPhoneNo() const { return mC_PhoneNo; }
    QByteArray mfC_GetProjectAddress() const { return mC_ProjectAddress; }
    QByteArray mfC_GetProjectName() const { return mC_ProjectName; }
    QByteArray mfC_GetStartDate() const { return mC_StartDate; }
    void mf_SetIntermediary(const QByteArray& text) { mf_Set(mC_Intermediary, text); }
    void mf_SetContactNo(const QByteArray& text) { mf_Set(mC_ContactNo, text); }
    void mf_SetCustomerAddress(const QByteArray& text) { mf_Set(mC_CustomerAddress, text); }
    void mf_SetEndDate(const QByteArray& text) { mf_Set(mC_EndDate, text); }
    void mf_SetPhoneNo(const QByteArray& text) { mf_Set(mC_PhoneNo, text); }
    void mf_SetProjectAddress(const QByteArray& text) { mf_Set(mC_ProjectAddress, text); }
    void mf_SetProjectName(const QByteArray& text) { mf_Set(mC_ProjectName, text); }
    void mf_SetStartDate(const QByteArray& text) { mf_Set(mC_StartDate, text); }
    int mfi_GetModified() const { return mi_Modified; }

    bool operator==(const CZNTTitleInfo&) const = default;

private:
    void mf_Set(QByteArray& field, const QByteArray& text)
    {
        if (field != text)
            mi_Modified = 1;
        field = text;
    }

    int mi_Modified = 0;
    QByteArray mC_Intermediary;
    QByteArray mC_ContactNo;
    QByteArray mC_CustomerAddress;
    QByteArray mC_EndDate;
    QByteArray mC_PhoneNo;
    QByteArray mC_ProjectAddress;
    QByteArray mC_ProjectName;
    QByteArray mC_StartDate;
};
