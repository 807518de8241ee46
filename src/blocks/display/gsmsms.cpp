/*
 * Implements the SMS block, which holds its own mail text and chosen destination, while the phone
 * numbers, gateway marks and validity period live in the document and are shared by its SMS
 * blocks. Each block also keeps values derived from those settings: the encoded address fields,
 * and the choice both as a row among the filled destinations and as a phone number. After the
 * shared settings change, the fields must be encoded again and the row looked up by phone number,
 * which mf_UpdateAllSMSBlocks does for the whole document.
 */
#include "blocks/display/gsmsms.h"

#include "blocks/display/decodedmessages.h"
#include "blocks/display/displayblockdialogs.h"
#include "model/fbddoc.h"
#include "model/pin.h"
#include "model/services.h"
#include "platform/archive.h"

KAL_IMPLEMENT_SERIAL(CZNTFuncGSMSMS, CZNTBlockItem, 0)

using namespace kal::display;

namespace kal::display {

// Empty destinations are left out, so a position in this list is a row as mi_CheckedItem counts
// it, not a destination number.
QList<QByteArray> DestinationList(const ZNTSmsSettings& settings)
{
    QList<QByteArray> list;
    for (const ZNTSmsDestination& d : settings.mC_Dest) {
        if (!d.mC_Phone.trimmed().isEmpty())
            list.append(d.mC_Phone.trimmed());
    }
    return list;
}

} // namespace kal::display

CZNTFuncGSMSMS::CZNTFuncGSMSMS()
{
    mC_IconName = "GSMSMS";
    mui_DeviceLetter = 'B';
    mui_DeviceNo = 1;
    mC_ParamInfo = {_paramInfo{3, "CurStatus", 0, 0}};
    mi_ParamCount = 1;
}

CZNTFuncGSMSMS::CZNTFuncGSMSMS(QPoint position, unsigned number, CZNTDoc* doc)
    : CZNTBlockItem(position, 36, QByteArray("GSMSMS"), 36, doc)
{
    mui_DeviceLetter = 'B';
    mui_DeviceNo = number;
    mf_CreatePins();
    mC_ParamInfo = {_paramInfo{3, "CurStatus", 0, 0}};
    mi_ParamCount = 1;
    mf_EncodeAddresses();
}

// The numbers, unit texts, period text and code all come from the one code, so they agree with
// each other from the start.
void CZNTFuncGSMSMS::mf_ResetSettings(ZNTSmsSettings& s)
{
    s = ZNTSmsSettings{};
    ZNTSmsPeriod period;
    PeriodOfCode(167, period);
    s.mi_HourWeekValue = period.a;
    s.mi_MinDayValue = period.b;
    s.mi_SliderPos = period.slider;
    s.mC_HourWeek = HourWeekText(period.weeks);
    s.mC_MinDay = MinDayText(period.days);
    s.mC_ValidPeriod = PeriodText(period);
    s.mui_ValidVal = 167;
}

// When the two unit texts are not recognised, the code keeps the value it had.
void CZNTFuncGSMSMS::mf_DeriveValidity(ZNTSmsSettings& s)
{
    bool weeks = false, days = false;
    if (PeriodUnits(s.mC_HourWeek, s.mC_MinDay, weeks, days))
        s.mui_ValidVal = unsigned(ValidityCode({s.mi_HourWeekValue, weeks, s.mi_MinDayValue, days, s.mi_SliderPos}));
}

void CZNTFuncGSMSMS::mf_TakeDecoded(ZNTSmsSettings& s, const std::array<ZNTAddressField, 5>& fields, unsigned validity)
{
    // Bit 7 of a length byte is the field's flag, which only a destination
    // takes over (its gateway mark); the SMS centres pass over it. Every
    // length the field holds is read, so that a number the settings would
    // refuse is refused with the read rather than dropped.
    auto take = [](const ZNTAddressField& field, QByteArray& number, qint32* kind) {
        // A first byte of 0x8B gives length 11 with the flag set. A length outside 2 to 15 leaves
        // both the number and the gateway mark as they were.
        const int length = field[0] & 0x7F;
        if (length < 2 || length > 15)
            return;
        bool gateway = false;
        number = DecodeAddress(field, gateway);
        if (kind)
            *kind = gateway ? 1 : 0;
    };
    take(fields[0], s.mC_MobileNo, nullptr);
    take(fields[1], s.mC_Gateway, nullptr);
    for (int i = 0; i < 3; ++i)
        take(fields[size_t(2 + i)], s.mC_Dest[size_t(i)].mC_Phone, &s.mC_Dest[size_t(i)].mi_Gateway);
    // The addresses are already taken at this point; a validity code that gives no period leaves
    // only the period settings unchanged.
    ZNTSmsPeriod period;
    if (!PeriodOfCode(int(validity), period))
        return;
    s.mui_ValidVal = validity;
    s.mi_HourWeekValue = period.a;
    s.mi_MinDayValue = period.b;
    s.mi_SliderPos = period.slider;
    s.mC_HourWeek = HourWeekText(period.weeks);
    s.mC_MinDay = MinDayText(period.days);
    s.mC_ValidPeriod = PeriodText(period);
}

// Points into the document, so a write through it changes the settings for all its SMS blocks.
// Null when the block is not in an FBD document; callers check for that.
ZNTSmsSettings* CZNTFuncGSMSMS::mfp_Settings() const
{
    CFBDDoc* fbd = mfpC_FbdDocOf(mp_Doc);
    return fbd ? &fbd->mfC_GetSmsSettings() : nullptr;
}

// Returns a copy, with the defaults when there is no FBD document, so callers can read it without
// a check but cannot change the document through it.
ZNTSmsSettings CZNTFuncGSMSMS::mfC_GetSettings() const
{
    if (const ZNTSmsSettings* s = mfp_Settings())
        return *s;
    ZNTSmsSettings s;
    mf_ResetSettings(s);
    return s;
}

void CZNTFuncGSMSMS::mf_CreatePins()
{
    mf_DeletePins();
    if (!mfb_IsFbdDoc()) {
        mf_SetNoOfPins(0);
        return;
    }
    // The index of a row is also the index the pin is stored under, so changing the order of the
    // rows renumbers the pins.
    static const int kPins[3][4] = {{0, 18, 0, PIN_BIT_IN}, {36, 18, 0, PIN_BIT_OUT}, {36, 4, 1, PIN_WORD_OUT}};
    mf_SetNoOfPins(3);
    for (int i = 0; i < 3; ++i) {
        auto* pin = new CZNTPin(mp_Doc);
        pin->mf_SetPinInfo(i, kPins[i][0], kPins[i][1], kPins[i][2], kPins[i][3]);
        mf_SetPinObj(i, pin);
    }
}

void CZNTFuncGSMSMS::mf_EncodeAddresses() { mB_Address = mfs_EncodedAddresses(mfC_GetSettings()); }

// The order is own number, gateway, then the three destinations; mf_TakeDecoded reads the fields
// back by the same positions.
std::array<ZNTAddressField, 5> CZNTFuncGSMSMS::mfs_EncodedAddresses(const ZNTSmsSettings& s)
{
    // Only a destination marks its field as a gateway's.
    std::array<ZNTAddressField, 5> fields;
    fields[0] = EncodeAddress(s.mC_MobileNo, false);
    fields[1] = EncodeAddress(s.mC_Gateway, false);
    for (int i = 0; i < 3; ++i)
        fields[size_t(2 + i)] = EncodeAddress(s.mC_Dest[size_t(i)].mC_Phone, s.mC_Dest[size_t(i)].mi_Gateway == 1);
    return fields;
}

namespace kal::display {

// Turns a row among the filled destinations into a destination number from 1 to 3. With only
// destinations 2 and 3 filled, row 0 gives 2 and row 1 gives 3. Row 2 can only be the third, and
// with nothing filled row 0 gives 1.
int DestinationOfRow(const ZNTSmsSettings& s, int row)
{
    const auto set = [&s](int i) { return !s.mC_Dest[size_t(i)].mC_Phone.trimmed().isEmpty(); };
    if (row == 2)
        return 3;
    if (row == 1)
        return set(0) && set(1) ? 2 : 3;
    for (int i = 0; i < 3; ++i) {
        if (set(i))
            return i + 1;
    }
    return 1;
}

// The way back from DestinationOfRow: counts the filled destinations before this one, so with only
// 2 and 3 filled, number 3 gives row 1. An empty or out-of-range destination gives row 0.
int RowOfDestination(const ZNTSmsSettings& s, int number)
{
    if (number < 1 || number > CZNTFuncGSMSMS::kDestinations || s.mC_Dest[size_t(number - 1)].mC_Phone.trimmed().isEmpty())
        return 0;
    int position = 0;
    for (int i = 0; i < number - 1; ++i)
        position += s.mC_Dest[size_t(i)].mC_Phone.trimmed().isEmpty() ? 0 : 1;
    return position;
}

} // namespace kal::display

int CZNTFuncGSMSMS::mfi_ForgeCheckedItem() const
{
    return DestinationOfRow(mfC_GetSettings(), mi_CheckedItem);
}

void CZNTFuncGSMSMS::mf_SelectDestination(int k)
{
    if (k < 1 || k > kDestinations)
        return;
    const ZNTSmsSettings s = mfC_GetSettings();
    const QByteArray number = s.mC_Dest[size_t(k - 1)].mC_Phone.trimmed();
    if (!number.isEmpty()) {
        mi_CheckedItem = RowOfDestination(s, k);
        mC_DestPhone = number;
        return;
    }
    // The wanted destination is empty: the row falls back to the first, and the phone number to
    // the first filled destination before k, or to none.
    mi_CheckedItem = 0;
    mC_DestPhone.clear();
    for (int i = 0; i < k - 1; ++i) {
        if (!s.mC_Dest[size_t(i)].mC_Phone.trimmed().isEmpty()) {
            mC_DestPhone = s.mC_Dest[size_t(i)].mC_Phone.trimmed();
            break;
        }
    }
}

// Finds the row again by phone number: if the third of three is chosen and the second is removed,
// the row goes from 2 to 1. A number no longer listed gives row 0 but stays in mC_DestPhone, so it
// is found again if it returns. Of two equal numbers the first is taken.
void CZNTFuncGSMSMS::mf_FollowDestination()
{
    const QList<QByteArray> list = DestinationList(mfC_GetSettings());
    const int position = mC_DestPhone.isEmpty() ? -1 : int(list.indexOf(mC_DestPhone.trimmed()));
    mi_CheckedItem = position < 0 ? 0 : position;
}

// Only blanks at the end are left out of the count; the stored text keeps them.
int CZNTFuncGSMSMS::mfi_CalculateMailIDLen() const
{
    QByteArray text = mC_EMail;
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    return int(text.size());
}

unsigned CZNTFuncGSMSMS::mfui_GetValidValForge() const
{
    return mfC_GetSettings().mui_ValidVal;
}

void CZNTFuncGSMSMS::mf_SerializeSettings(kal::platform::Archive& ar)
{
    ZNTSmsSettings* own = mfp_Settings();
    ZNTSmsSettings scratch = mfC_GetSettings();
    const CFBDDoc* fbd = mfpC_FbdDocOf(mp_Doc);
    // Each block stores the shared settings along with its own, so on loading the block read last
    // sets them for the document. Without an FBD document, or while mb_ReadingBlockMap is set,
    // they go into the scratch copy: the values must still be read to keep the archive in step.
    ZNTSmsSettings& s = ar.IsStoring() || !own || (fbd && fbd->mb_ReadingBlockMap) ? scratch : *own;
    if (ar.IsStoring()) {
        ar << s.mC_MobileNo << s.mC_Gateway << s.mC_ValidPeriod << mC_EMail << s.mC_Dest[0].mC_Name
           << s.mC_Dest[1].mC_Name << s.mC_Dest[2].mC_Name << s.mC_Dest[0].mC_Phone << s.mC_Dest[1].mC_Phone
           << s.mC_Dest[2].mC_Phone << s.mC_Dest[0].mi_Gateway << s.mC_Dest[1].mi_Gateway << s.mC_Dest[2].mi_Gateway
           << s.mi_MinDayValue << s.mi_HourWeekValue << s.mi_SliderPos << s.mC_MinDay << s.mC_HourWeek
           << mi_CheckedItem;
        return;
    }
    // Must read the same fields in the same order as they are stored above.
    ar >> s.mC_MobileNo >> s.mC_Gateway >> s.mC_ValidPeriod >> mC_EMail >> s.mC_Dest[0].mC_Name >> s.mC_Dest[1].mC_Name
        >> s.mC_Dest[2].mC_Name >> s.mC_Dest[0].mC_Phone >> s.mC_Dest[1].mC_Phone >> s.mC_Dest[2].mC_Phone
        >> s.mC_Dest[0].mi_Gateway >> s.mC_Dest[1].mi_Gateway >> s.mC_Dest[2].mi_Gateway >> s.mi_MinDayValue
        >> s.mi_HourWeekValue >> s.mi_SliderPos >> s.mC_MinDay >> s.mC_HourWeek >> mi_CheckedItem;
    // The file holds the period but not its code: the code follows the period.
    mf_DeriveValidity(s);
}

void CZNTFuncGSMSMS::Serialize(kal::platform::Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    mf_SerializeSettings(ar);
    mf_EncodeAddresses();
    // The phone number is not stored; it is found from the row just read, once the settings are in
    // place.
    mf_SelectDestination(mfi_ForgeCheckedItem());
}

// The numbers and the period are not copied, because they belong to the document of each block.
void CZNTFuncGSMSMS::mf_Copy(const CZNTBlockItem* other)
{
    CZNTBlockItem::mf_Copy(other);
    if (const auto* o = dynamic_cast<const CZNTFuncGSMSMS*>(other)) {
        mC_EMail = o->mC_EMail;
        mi_CheckedItem = o->mi_CheckedItem;
    }
}

void CZNTFuncGSMSMS::mf_CopyFromMid(const CMidBlockItem* item, int keep)
{
    CZNTBlockItem::mf_CopyFromMid(item, keep);
    ZNTDecodedSms v;
    CZNTDecodedMessageReader* reader = kal::display::DecodedReaderOf(*this);
    if (!item || !reader || !reader->mfb_ReadSms(item, v))
        return;
    mC_EMail = v.email;
    mB_Address = v.address;
    if (ZNTSmsSettings* s = mfp_Settings())
        mf_TakeDecoded(*s, v.address, v.validity);
    // Must follow mf_TakeDecoded, since the destination is looked up in the settings it has just
    // filled.
    mf_SelectDestination(v.destination);
}

void CZNTFuncGSMSMS::mf_UpdateAllSMSBlocks()
{
    if (!mp_Doc)
        return;
    CZNTBlockMap* blocks = mp_Doc->mf_GetBlockItemsMap();
    if (!blocks)
        return;
    for (const auto& entry : *blocks) {
        if (auto* sms = dynamic_cast<CZNTFuncGSMSMS*>(entry.value)) {
            sms->mf_EncodeAddresses();
            sms->mf_FollowDestination();
        }
    }
}

static QByteArray SmsWithoutLeadingBlanks(const QByteArray& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    return text.sliced(i);
}

void CZNTFuncGSMSMS::OnLButtonDblClk(unsigned)
{
    CZNTDisplayDialogs* dialogs = mp_Doc ? mp_Doc->mfr_Services().mp_DisplayDialogs : nullptr;
    if (!dialogs)
        return;
    // The program's numbers lose their leading blanks before the block
    // finds its destination among them.
    if (ZNTSmsSettings* s = mfp_Settings())
        for (ZNTSmsDestination& d : s->mC_Dest)
            d.mC_Phone = SmsWithoutLeadingBlanks(d.mC_Phone);
    mf_FollowDestination();
    // The dialog works on a copy, so cancelling leaves the settings as they are, apart from the
    // leading blanks removed above.
    ZNTSmsEdit edit;
    edit.mC_Settings = mfC_GetSettings();
    for (ZNTSmsDestination& d : edit.mC_Settings.mC_Dest)
        d.mC_Phone = d.mC_Phone.trimmed();
    edit.mC_EMail = mC_EMail;
    edit.mi_CheckedItem = mi_CheckedItem;
    edit.mC_Comment = mC_Comment;
    edit.mb_ShowComment = mb_ShowComment;
    edit.mb_ShowSigNum = mb_ShowSigNum;
    if (!dialogs->mfb_EditSms(this, edit))
        return;
    if (ZNTSmsSettings* s = mfp_Settings())
        *s = edit.mC_Settings;
    // Runs after the new settings are stored, because each block encodes from them, and before
    // this block takes its row from the dialog, because the update sets the row by the old phone
    // number.
    mf_UpdateAllSMSBlocks();
    mC_EMail = edit.mC_EMail;
    mi_CheckedItem = edit.mi_CheckedItem;
    const QList<QByteArray> list = DestinationList(edit.mC_Settings);
    // A row beyond the filled destinations, as when none is filled, leaves the phone number empty.
    mC_DestPhone = mi_CheckedItem >= 0 && mi_CheckedItem < list.size() ? list[mi_CheckedItem] : QByteArray();
    mf_SetCommentInfo(edit.mC_Comment, edit.mb_ShowComment, edit.mb_ShowSigNum, mb_ShowMonitor);
    mf_UpdatePartnerItem(0);
    mf_InvalidateAllViews();
    mp_Doc->SetModifiedFlag();
    // User functions wired to the block show its comment at their pins.
    mf_UpdateUserFuncComments();
}
