#pragma once
// CZNTPhoneCallDlg: "Звонок по телефону". The user picks a modem, the
// highest speed and a number, optionally under a connection name from the
// phone book "TelNum.csv", and dials. The call goes on after the dialog has
// closed: the line manager follows it.
#include "online/phonebook.h"

#include <QDialog>

#include <functional>

class CZNTTapiLine;
class QComboBox;
class QPushButton;

class CZNTPhoneCallDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kNumberMax = 30;
    static constexpr int kNameMax = 20;

    CZNTPhoneCallDlg(CZNTTapiLine& line, QWidget* parent = nullptr);

    void mf_SetPhoneNumber(const QString& text) { mC_Number = text; }
    void mf_SetConnectionName(const QString& text) { mC_Name = text; }
    void mf_SetModemName(const QString& text) { mC_Modem = text; }
    void mf_SetMaxSpeed(const QString& text) { mC_Speed = text; }
    QString mf_GetPhoneNumber() const;
    QString mf_GetConnectionName() const;
    QString mf_GetModemName() const { return mC_Modem; }
    QString mf_GetMaxSpeed() const;
    // Called with the chosen modem's port ("COM3"), which links then use.
    std::function<void(const QString&)> mfn_StorePort;
    // Opens the dialling-properties dialog (installed by the application).
    std::function<void(QWidget*)> mfn_DialingProperties;

    int exec() override;
    void accept() override; // dials

private:
    bool mfb_InitDialog();
    void mf_FillSpeeds(bool preselectOnly);
    void mf_TakeValues();
    // FALSE when the book cannot be opened (after the message); `complete` is
    // FALSE when a damaged line ended the reading.
    bool mfb_OpenPhoneBook(std::vector<ZNTPhoneEntry>& entries, bool& complete);
    void mf_AddEntry(const ZNTPhoneEntry& entry);
    void mf_OnModemChanged();
    void mf_OnAdd();
    void mf_OnDelete();
    void mf_OnProperties();

    CZNTTapiLine& mr_Line;
    QComboBox* mp_Number = nullptr;
    QComboBox* mp_Name = nullptr;
    QComboBox* mp_Modem = nullptr;
    QComboBox* mp_Speed = nullptr;
    QPushButton* mp_Ok = nullptr;
    QString mC_Modem, mC_Speed, mC_Name, mC_Number;
    bool mb_NameFirst = false, mb_NumberFirst = false;
};
