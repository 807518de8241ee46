/*
 * Holds the settings of an SMS command block and moves them between the archive, a decoded program
 * and the parameter dialog. A double click copies them into a ZNTSmrEdit, lets the dialog change
 * that copy and writes it back only after OK. Password and time zone live in the FBD document, so
 * mf_FillEdit reads them there and mf_SetEdit changes them for the whole program. The monitor text
 * is a cached string, so mf_PrepareMonitorStr has to run again after the current output changes.
 */
#include "blocks/display/smr.h"

#include "blocks/display/decodedmessages.h"
#include "blocks/display/displayblockdialogs.h"
#include "model/charcodeconv.h"
#include "model/fbddoc.h"
#include "model/messages.h"
#include "model/pin.h"
#include "model/services.h"
#include "platform/archive.h"
#include "platform/codepage.h"
#include "platform/strings.h"

using kal::platform::LoadString;

KAL_IMPLEMENT_SERIAL(CZNTFnSMR, CZNTBlockItem, 0)

CZNTFnSMR::CZNTFnSMR()
{
    mC_IconName = "SMR";
    mui_DeviceLetter = 'B';
    mui_DeviceNo = 1;
    mC_UnitA = kal::display::HourWeekText(false);
    mC_UnitB = kal::display::MinDayText(false);
}

CZNTFnSMR::CZNTFnSMR(QPoint position, unsigned number, CZNTDoc* doc)
    : CZNTBlockItem(position, 36, QByteArray("SMR"), 36, doc)
{
    mui_DeviceLetter = 'B';
    mui_DeviceNo = number;
    mf_Init();
    mf_CreatePins();
}

void CZNTFnSMR::mf_Init()
{
    mi_CurrentOutput = mi_Retentive = mi_Acknowledge = mi_Maintenance = 0;
    mC_BitOff.clear();
    mC_BitOn.clear();
    mC_WordChange.clear();
    mC_Phone.clear();
    mi_B = 0;
    // With both unit flags false, mi_A counts hours and mi_B minutes, so the default period is 24
    // hours 0 minutes. Numbers, unit texts and slider describe one period and have to change
    // together.
    mi_A = 24;
    mi_Min = -32768;
    mi_Max = 32767;
    mC_UnitA = kal::display::HourWeekText(false);
    mC_UnitB = kal::display::MinDayText(false);
    mi_Slider = 1430;
    mi_OutputKind = 0;
    mC_ParamInfo = {_paramInfo{4, kal::platform::toCp1251(LoadString(61991)), 0, 0}};
    mi_ParamCount = 1;
    mf_PrepareMonitorStr(0);
}

void CZNTFnSMR::mf_CreatePins()
{
    // Old pins go first, so a repeated call replaces them. Outside an FBD document the block ends
    // up with no pins.
    mf_DeletePins();
    if (!mfb_IsFbdDoc()) {
        mf_SetNoOfPins(0);
        return;
    }
    // The row order is the pin numbering: 0 and 1 are the bit inputs at x = 0, 2 is the word
    // output and 3 the bit output at x = 36.
    static const int kPins[4][4] = {
        {0, 8, 0, PIN_BIT_IN}, {0, 28, 0, PIN_BIT_IN}, {36, 24, 1, PIN_WORD_OUT}, {36, 7, 1, PIN_BIT_OUT}};
    mf_SetNoOfPins(4);
    for (int i = 0; i < 4; ++i) {
        auto* pin = new CZNTPin(mp_Doc);
        pin->mf_SetPinInfo(i, kPins[i][0], kPins[i][1], kPins[i][2], kPins[i][3]);
        mf_SetPinObj(i, pin);
    }
}

void CZNTFnSMR::Serialize(kal::platform::Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    if (ar.IsStoring()) {
        // This order is the file format: the load below must read the same sequence with the same
        // types, mi_B before mi_A. The current output is not stored.
        ar << mi_Retentive << mi_Acknowledge << mi_Maintenance << mC_BitOff << mC_BitOn << mi_B << mi_A << mi_Min
           << mi_Max << mC_Phone << mC_WordChange << mC_UnitA << mC_UnitB << mi_Slider << mi_OutputKind;
        return;
    }
    ar >> mi_Retentive >> mi_Acknowledge >> mi_Maintenance >> mC_BitOff >> mC_BitOn >> mi_B >> mi_A >> mi_Min >> mi_Max
        >> mC_Phone >> mC_WordChange >> mC_UnitA >> mC_UnitB >> mi_Slider >> mi_OutputKind;
    // A loaded block starts with output 0, and the monitor text is rebuilt to match.
    mi_CurrentOutput = 0;
    mf_PrepareMonitorStr(0);
}

void CZNTFnSMR::mf_Copy(const CZNTBlockItem* other)
{
    CZNTBlockItem::mf_Copy(other);
    if (const auto* o = dynamic_cast<const CZNTFnSMR*>(other))
        mi_CurrentOutput = o->mi_CurrentOutput;
}

bool CZNTFnSMR::mfb_IsEqual(const CZNTBlockItem* other, int flag) const
{
    const auto* o = dynamic_cast<const CZNTFnSMR*>(other);
    return o && CZNTBlockItem::mfb_IsEqual(other, flag) && o->mi_CurrentOutput == mi_CurrentOutput;
}

void CZNTFnSMR::mf_CopyFromMid(const CMidBlockItem* item, int keep)
{
    CZNTBlockItem::mf_CopyFromMid(item, keep);
    ZNTDecodedSmr v;
    // Without an item, a reader or a successful read, the block's own settings stay as they were;
    // only the base class part has run.
    CZNTDecodedMessageReader* reader = kal::display::DecodedReaderOf(*this);
    if (!item || !reader || !reader->mfb_ReadSmr(item, v))
        return;
    mC_Phone = v.phone;
    mi_Acknowledge = v.acknowledge;
    mi_Retentive = v.retentive;
    mi_Maintenance = v.maintenance;
    mi_Min = v.minValue;
    mi_Max = v.maxValue;
    mi_OutputKind = v.wordOutput;
    mC_BitOff = v.bitOff;
    mC_BitOn = v.bitOn;
    mC_WordChange = v.wordChange;
    kal::display::ZNTSmsPeriod period;
    // A validity code that PeriodOfCode refuses leaves the previous period whole, instead of
    // mixing new numbers with old units.
    if (kal::display::PeriodOfCode(v.validity, period)) {
        mi_A = period.a;
        mi_B = period.b;
        mC_UnitA = kal::display::HourWeekText(period.weeks);
        mC_UnitB = kal::display::MinDayText(period.days);
        mi_Slider = period.slider;
    }
}

void CZNTFnSMR::mf_PrepareMonitorStr(int)
{
    mC_MonitorText = kal::platform::toCp1251(LoadString(61984)) + ' ' + QByteArray::number(mi_CurrentOutput);
}

QByteArray CZNTFnSMR::mfC_GetParamString() const
{
    return kal::platform::toCp1251(LoadString(61984)) + " :###/" + QByteArray::number(mi_CurrentOutput);
}

QByteArray CZNTFnSMR::mf_GetPassword() const
{
    const CFBDDoc* fbd = mfpC_FbdDocOf(mp_Doc);
    // 0xFFFF marks "no password". A stored 0 is a real password and comes back as "0"; 42 comes
    // back as "42", without leading zeros.
    if (!fbd || fbd->mui_SMSPassword == 0xFFFF)
        return {};
    return QByteArray::number(fbd->mui_SMSPassword);
}

int CZNTFnSMR::mf_GetTimeZone() const
{
    const CFBDDoc* fbd = mfpC_FbdDocOf(mp_Doc);
    return fbd ? fbd->mi_SMSTimeZone : 0;
}

int CZNTFnSMR::mf_MessageToHex() const
{
    return kal::display::RemoteCommandValidityCode(mi_A, mC_UnitA, mi_B, mC_UnitB);
}

bool CZNTFnSMR::mf_CheckRussianCode() const
{
    for (const QByteArray* text : {&mC_BitOff, &mC_BitOn, &mC_WordChange}) {
        if (CZNTCharCodeConv::mfi_CountRussianCodes(text->constData()) > 0)
            return true;
    }
    return false;
}

bool CZNTFnSMR::mf_CheckDisplayCode() const
{
    const CZNTCharCodeConv conv;
    // All three texts are tested whatever the output kind is. The question appears only when one
    // of them fails, and Yes counts as passing.
    if (conv.mfb_CheckDisplayCode(mC_BitOff) && conv.mfb_CheckDisplayCode(mC_BitOn)
        && conv.mfb_CheckDisplayCode(mC_WordChange))
        return true;
    return CZNTCharCodeConv::mfi_AskContinueUnsupported() == kal::model::IdYes;
}

void CZNTFnSMR::mf_FillEdit(ZNTSmrEdit& e) const
{
    e.mi_Retentive = mi_Retentive;
    e.mi_Acknowledge = mi_Acknowledge;
    e.mi_Maintenance = mi_Maintenance;
    e.mC_BitOff = mC_BitOff;
    e.mC_BitOn = mC_BitOn;
    e.mC_WordChange = mC_WordChange;
    e.mi_Min = mi_Min;
    e.mi_Max = mi_Max;
    e.mC_Phone = mC_Phone;
    bool weeks = false, days = false;
    kal::display::PeriodUnits(mC_UnitA, mC_UnitB, weeks, days);
    e.mC_Period = {mi_A, weeks, mi_B, days, mi_Slider};
    e.mi_OutputKind = mi_OutputKind;
    e.mC_Password = mf_GetPassword();
    e.mi_TimeZone = mf_GetTimeZone();
    e.mC_Comment = mC_Comment;
    e.mb_ShowComment = mb_ShowComment;
    e.mb_ShowSigNum = mb_ShowSigNum;
    e.mb_ShowMonitor = mb_ShowMonitor;
}

void CZNTFnSMR::mf_SetEdit(const ZNTSmrEdit& e)
{
    // Comment and display options are not taken here; the caller hands them to mf_SetCommentInfo.
    mi_Retentive = e.mi_Retentive;
    mi_Acknowledge = e.mi_Acknowledge;
    mi_Maintenance = e.mi_Maintenance;
    mC_BitOff = e.mC_BitOff;
    mC_BitOn = e.mC_BitOn;
    mC_WordChange = e.mC_WordChange;
    mi_Min = e.mi_Min;
    mi_Max = e.mi_Max;
    mC_Phone = e.mC_Phone.trimmed();
    mi_A = e.mC_Period.a;
    mi_B = e.mC_Period.b;
    mC_UnitA = kal::display::HourWeekText(e.mC_Period.weeks);
    mC_UnitB = kal::display::MinDayText(e.mC_Period.days);
    mi_Slider = e.mC_Period.slider;
    mi_OutputKind = e.mi_OutputKind;
    if (CFBDDoc* fbd = mfpC_FbdDocOf(mp_Doc)) {
        fbd->mi_SMSTimeZone = e.mi_TimeZone;
        bool ok = false;
        const uint value = e.mC_Password.toUInt(&ok);
        // "0042" is stored as 42, while an empty, non-numeric or larger text such as "12345"
        // becomes 0xFFFF. That marker lies above 9999, so no password can collide with it.
        fbd->mui_SMSPassword = e.mC_Password.isEmpty() || !ok || value > 9999 ? quint16(0xFFFF) : quint16(value);
    }
}

void CZNTFnSMR::OnLButtonDblClk(unsigned)
{
    CZNTDisplayDialogs* dialogs = mp_Doc ? mp_Doc->mfr_Services().mp_DisplayDialogs : nullptr;
    if (!dialogs)
        return;
    // Asked before the dialog opens: answering anything but Yes leaves the block untouched.
    if (!mf_CheckDisplayCode())
        return;
    ZNTSmrEdit edit;
    mf_FillEdit(edit);
    if (!dialogs->mfb_EditSmr(this, edit))
        return;
    // The values must be in the block before the partner item, the views and the user functions
    // are refreshed from it.
    mf_SetEdit(edit);
    mf_SetCommentInfo(edit.mC_Comment, edit.mb_ShowComment, edit.mb_ShowSigNum, edit.mb_ShowMonitor);
    mf_PrepareMonitorStr(0);
    mf_UpdatePartnerItem(0);
    mf_InvalidateAllViews();
    mp_Doc->SetModifiedFlag();
    // User functions wired to the block show its comment at their pins.
    mf_UpdateUserFuncComments();
}
