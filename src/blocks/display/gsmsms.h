#pragma once
// The GSM SMS block: has the controller send a short message to one of the
// program's destinations, a mobile phone or, through an SMS-to-e-mail
// gateway, an e-mail address. The SMS settings (service centres, validity,
// destinations) belong to the whole program and live in the FBD document;
// every GSM SMS record carries them and the last one read decides them.
#include "blocks/display/smsrules.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/smssettings.h"


struct ZNTSmsEdit {
    ZNTSmsSettings mC_Settings;
    QByteArray mC_EMail;
    int mi_CheckedItem = 0;
    QByteArray mC_Comment;
    int mb_ShowComment = 1, mb_ShowSigNum = 1;
};

class CZNTFuncGSMSMS : public CZNTBlockItem {
    KAL_DECLARE_SERIAL(CZNTFuncGSMSMS)
public:
    // The longest e-mail address the block takes; destinations are 1..3.
    static constexpr int kEMailLimit = 64;
    static constexpr int kDestinations = 3;

    CZNTFuncGSMSMS();
    CZNTFuncGSMSMS(QPoint position, unsigned number, CZNTDoc* doc);

    unsigned IsA() const override { return TypeCode::GSMSMS; }
    void Serialize(kal::platform::Archive& ar) override;
    void OnLButtonDblClk(unsigned flags) override;
    void mf_CreatePins() override;
    void mf_Copy(const CZNTBlockItem* other) override;
    void mf_CopyFromMid(const CMidBlockItem* item, int keep) override;

    QByteArray mfC_GetEMail() const { return mC_EMail; }
    void mf_SetEMail(const QByteArray& email) { mC_EMail = email; }
    int mfi_GetCheckedItem() const { return mi_CheckedItem; }
    void mf_SetCheckedItem(int index) { mi_CheckedItem = index; }
    QByteArray mfC_GetDestPhone() const { return mC_DestPhone; }
    void mf_SetDestPhone(const QByteArray& number) { mC_DestPhone = number; }
    int mfi_CalculateMailIDLen() const;
    unsigned mfui_GetValidValForge() const;
    // The destination number 1..3 the code record carries.
    int mfi_ForgeCheckedItem() const;
    void mf_SelectDestination(int number);
    // After the destination list changed: the checked row follows the number.
    void mf_FollowDestination();
    // The five address fields: SMS centre, gateway, destinations 1..3.
    const std::array<kal::display::ZNTAddressField, 5>& mfC_GetAddresses() const { return mB_Address; }
    void mf_EncodeAddresses();
    // Applies changed settings to every GSM SMS block of the document.
    void mf_UpdateAllSMSBlocks();

    // The program's settings (File New values without a document).
    ZNTSmsSettings mfC_GetSettings() const;
    static void mf_ResetSettings(ZNTSmsSettings& settings);
    // The five address fields of the settings, as the controller takes them;
    // mf_TakeDecoded reads them back.
    static std::array<kal::display::ZNTAddressField, 5> mfs_EncodedAddresses(const ZNTSmsSettings& settings);
    // The numbers, kinds and validity of settings decoded from a controller.
    static void mf_TakeDecoded(ZNTSmsSettings& settings, const std::array<kal::display::ZNTAddressField, 5>& fields,
                               unsigned validity);
    // The validity code a loaded program's period stands for.
    static void mf_DeriveValidity(ZNTSmsSettings& settings);

    // The sending status the controller last reported while monitoring (0..31).
    unsigned mfui_GetCurStatus() const { return mui_CurStatus; }
    void mf_SetCurStatus(unsigned status) { mui_CurStatus = quint16(status); }

private:
    ZNTSmsSettings* mfp_Settings() const;
    void mf_SerializeSettings(kal::platform::Archive& ar);

    std::array<kal::display::ZNTAddressField, 5> mB_Address{};
    QByteArray mC_DestPhone;
    qint32 mi_CheckedItem = 0;
    QByteArray mC_EMail;
    quint16 mui_CurStatus = 0;
};

namespace kal::display {
// The non-empty destination numbers of the settings, in order 1, 2, 3.
QList<QByteArray> DestinationList(const ZNTSmsSettings& settings);
// The destination number 1..3 the code record carries for a block whose
// checked row of that list is `row`.
int DestinationOfRow(const ZNTSmsSettings& settings, int row);
// The row choosing destination `number` checks: its place in the list, or 0
// when its number is empty.
int RowOfDestination(const ZNTSmsSettings& settings, int number);
}
