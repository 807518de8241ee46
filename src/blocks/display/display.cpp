#include "blocks/display/display.h"

#include "blocks/arith/wordsource.h"
#include "blocks/display/decodedmessages.h"
#include "blocks/display/displayblockdialogs.h"
#include "kinds/typecodes.h"
#include "model/displaypasswords.h"
#include "model/charcodeconv.h"
#include "model/comninput.h"
#include "model/dochost.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/labeltext.h"
#include "model/messages.h"
#include "model/pin.h"
#include "model/services.h"
#include "model/timerows.h"
#include "platform/archive.h"
#include "platform/codepage.h"
#include "platform/sharedreference.h"
#include "platform/strings.h"

#include <QPainter>

#include <cstring>

using kal::platform::Archive;
using kal::platform::LoadString;

KAL_IMPLEMENT_SERIAL(CZNTFuncDisplay, CZNTBlockItem, 0)

namespace {

constexpr int kTimeSwitch = TypeCode::RTC;
constexpr int kFlicker = TypeCode::Flicker;
constexpr int kSignal = TypeCode::Sig;

ZNTWordPolicy displayPolicy()
{
    ZNTWordPolicy policy;
    policy.inputs = 1;
    policy.firstInputPin = 1;
    policy.fetchesValues = true;
    return policy;
}

bool hasSource(const _compareInput& input) { return input.mi_SourceType != 0 || input.mi_SourceNo != 0; }

// The layout indexes the LCD's cells with the stored column, row and widths:
// a value outside the widest screen is a damaged file, never a place to write.
void checkStoredPosition(quint32 x, quint32 y)
{
    if (!kal::display::LcdPlaceFits(x, y))
        throw kal::platform::ArchiveError(kal::platform::ArchiveError::BadIndex);
}

void checkStoredWidth(quint32 width)
{
    if (!kal::display::LcdWidthFits(width))
        throw kal::platform::ArchiveError(kal::platform::ArchiveError::BadIndex);
}

bool isTemperatureInput(const CZNTBlockItem* source)
{
    const QByteArray icon = source ? source->mfC_GetIconName() : QByteArray();
    return icon == "ANALOG INPUT PT100" || icon == "ANALOG INPUT TC";
}

} // namespace

CZNTFuncDisplay::CZNTFuncDisplay() : m_Inputs(displayPolicy(), 2)
{
    mC_IconName = "DISPLAY";
    mui_DeviceLetter = 'B';
    mui_DeviceNo = 1;
    mi_OwnerMark = 0;
    mf_ResetDisplayParams();
}

CZNTFuncDisplay::CZNTFuncDisplay(QPoint position, unsigned number, CZNTDoc* doc)
    : CZNTBlockItem(position, 48, QByteArray("DISPLAY"), 36, doc), m_Inputs(displayPolicy(), 2)
{
    mui_DeviceLetter = 'B';
    mui_DeviceNo = number;
    mf_CreatePins();
    mi_OwnerMark = 12;
    mf_ResetDisplayParams();
}

CZNTFuncDisplay::CZNTFuncDisplay(QPoint position, unsigned number, CZNTDoc* doc, unsigned cdp)
    : CZNTBlockItem(position, QByteArray("DISPLAY MANAGER DISPLAY"), doc, 48, 36), m_Inputs(displayPolicy(), 2)
{
    mui_DeviceLetter = 'B';
    mui_DeviceNo = number;
    mb_DisplayItem = 1;
    mi_ConnectionType = 0;
    mui_CDP = cdp;
    mi_OwnerMark = 12;
    mi_WndId = kDispManagerWndId;
    mf_ResetDisplayParams();
}

int CZNTFuncDisplay::mfi_GetSeries() const
{
    return mp_Doc ? mp_Doc->mfi_Series() : 0;
}

CFBDDoc* CZNTFuncDisplay::mfpC_FbdDoc() const
{
    return mfpC_FbdDocOf(mp_Doc);
}

void CZNTFuncDisplay::mf_CreatePins()
{
    mf_DeletePins();
    if (!mfb_IsFbdDoc() || mb_DisplayItem) {
        mf_SetNoOfPins(0);
        return;
    }
    mf_SetNoOfPins(2);
    static const int kPins[2][4] = {{0, 12, 0, PIN_BIT_IN}, {0, 24, 0, PIN_WORD_IN}};
    for (int i = 0; i < 2; ++i) {
        auto* pin = new CZNTPin(mp_Doc);
        pin->mf_SetPinInfo(i, kPins[i][0], kPins[i][1], kPins[i][2], kPins[i][3]);
        mf_SetPinObj(i, pin);
    }
}

void CZNTFuncDisplay::mf_ResetDisplayParams()
{
    mC_WordInput = {};
    mC_Text.clear();
    mui_X = mui_L = mui_PrevL = mui_LG = mui_Y = 1;
    mb_Option = 1;
    mui_Ratio = 1;
    mui_UserOption = 0;
    mui_TextProperty = 0;
    mb_SpecialKey = 1;
    mb_BarGraph = 0;
    mui_SLevel = 0;
    mui_Stime = 1;
    mi_SourceValue = mi_WorkingSourceValue = 0;
    mC_PrevWordInput = {};
    mC_PrevText.clear();
    mC_SourceValueName.clear();
    m_Inputs.mfC_Input(1) = {};
    mb_Wired = mb_Bound = 0;
    mf_PrepareMonitorStr(0);
}

void CZNTFuncDisplay::mf_SetWordInput(int letter, int number, int kind)
{
    mC_WordInput = {letter, number, kind};
    if (letter == 0 && number == 0) {
        mC_WordInput.mi_Value = 0;
        mC_Text.clear();
        mb_Wired = 0;
        mi_SourceId = -1;
    }
}

void CZNTFuncDisplay::mf_SetDisplayParams(int kind, unsigned x, unsigned y, const QByteArray& text, bool option,
                                          unsigned ratio, unsigned userOption)
{
    mC_WordInput.mi_Value = kind;
    mui_X = x;
    mui_Y = y;
    mC_Text = text;
    mb_Option = option ? 1 : 0;
    mui_Ratio = ratio;
    mui_UserOption = userOption;
}

void CZNTFuncDisplay::mf_SetTextDisplayParams(int kind, unsigned x, unsigned y, unsigned l, unsigned prevL,
                                              const QByteArray& text, unsigned property, unsigned flicker,
                                              unsigned scroll, unsigned userOption, unsigned level, bool specialKey)
{
    mC_WordInput.mi_Value = kind;
    mui_X = x;
    mui_Y = y;
    mui_L = l;
    mui_PrevL = prevL;
    mC_Text = text;
    mui_TextProperty = property;
    mui_FlickerVal = flicker;
    mui_ScrollVal = scroll;
    mui_UserOption = userOption;
    mui_SLevel = level;
    mb_SpecialKey = specialKey ? 1 : 0;
}

void CZNTFuncDisplay::mf_SetValueDisplayParams(int kind, unsigned x, unsigned y, const QByteArray& text,
                                               bool specialKey, bool barGraph, unsigned ratio, int gmin, int gmax,
                                               unsigned lg, unsigned level, unsigned stime)
{
    mC_WordInput.mi_Value = kind;
    mui_X = x;
    mui_Y = y;
    mC_Text = text;
    mb_SpecialKey = specialKey ? 1 : 0;
    mb_BarGraph = barGraph ? 1 : 0;
    mui_Ratio = ratio;
    mi_Gmin = gmin;
    mi_Gmax = gmax;
    mui_LG = lg;
    mui_SLevel = level;
    mui_Stime = stime;
}

// ---------------------------------------------------------------- record

void CZNTFuncDisplay::mf_SettleWiredFlag()
{
    if (!hasSource(mC_WordInput)) {
        mC_WordInput.mi_Value = 0;
        mb_Wired = 0;
    } else {
        mb_Wired = mi_WndId == kDispManagerWndId ? 0 : 1;
    }
}

void CZNTFuncDisplay::mf_SerializeFirstGroup(Archive& ar)
{
    const int version = ar.version();
    if (ar.IsStoring()) {
        const qint32 kind = hasSource(mC_WordInput) ? mC_WordInput.mi_Value : 0;
        // Older files take 40 characters, and so does the block written in
        // them: the program holds what its file holds.
        if (version < 300)
            mC_Text.truncate(40);
        ar << mC_WordInput.mi_SourceType << mC_WordInput.mi_SourceNo << kind << mui_X << mui_Y << mC_Text << mb_Option
           << mui_Ratio << mui_UserOption;
        return;
    }
    ar >> mC_WordInput.mi_SourceType >> mC_WordInput.mi_SourceNo >> mC_WordInput.mi_Value >> mui_X >> mui_Y >> mC_Text
        >> mb_Option >> mui_Ratio;
    checkStoredPosition(mui_X, mui_Y);
    if (version > 100)
        ar >> mui_UserOption;
    mf_SettleWiredFlag();
}

void CZNTFuncDisplay::mf_SerializePasswords(Archive& ar)
{
    CFBDDoc* fbd = mfpC_FbdDoc();
    if (ar.IsStoring()) {
        for (int level = 1; level <= 3; ++level)
            ar << (fbd ? fbd->mfC_GetDisplayPassword(level) : QByteArray());
        return;
    }
    for (int level = 1; level <= 3; ++level) {
        QByteArray password;
        ar >> password;
        // A relocation copy read back keeps the passwords of the open program.
        if (fbd && !fbd->mb_ReadingBlockMap)
            fbd->mf_SetDisplayPassword(level, password);
    }
}

void CZNTFuncDisplay::mf_SerializeSecondGroup(Archive& ar)
{
    if (ar.IsStoring()) {
        const qint32 kind = hasSource(mC_WordInput) ? mC_WordInput.mi_Value : 0;
        ar << mC_WordInput.mi_SourceType << mC_WordInput.mi_SourceNo << kind << mui_X << mui_Y << mC_Text
           << mb_SpecialKey << mb_BarGraph << mui_Ratio << mui_UserOption << mui_L << mui_PrevL << mui_LG
           << mui_FlickerVal << mui_ScrollVal << mui_TextProperty << mi_Gmin << mi_Gmax << mui_SLevel << mui_Stime
           << mui_CDP;
        // The source only as a reference to a block of the document written
        // before: the block itself would travel with every copy, drag and
        // undo step of the display, where reading it builds a second source
        // block that nothing keeps.
        CZNTBlockItem* source = mfpC_GetSourceBlock();
        ar.WriteObject(source && ar.IsStored(source) ? source : nullptr);
        ar << mi_OwnerMark;
        mf_SerializePasswords(ar);
        ar << mC_SourceValueName << mi_SourceValue << mi_ConnectionType << mui_BoundNumber << mui_BoundLetter
           << mi_BoundKind << mb_Wired << mb_Bound;
        return;
    }
    ar >> mC_WordInput.mi_SourceType >> mC_WordInput.mi_SourceNo >> mC_WordInput.mi_Value;
    mf_SettleWiredFlag();
    ar >> mui_X >> mui_Y >> mC_Text >> mb_SpecialKey >> mb_BarGraph >> mui_Ratio >> mui_UserOption >> mui_L
        >> mui_PrevL >> mui_LG >> mui_FlickerVal >> mui_ScrollVal >> mui_TextProperty >> mi_Gmin >> mi_Gmax
        >> mui_SLevel >> mui_Stime >> mui_CDP;
    checkStoredPosition(mui_X, mui_Y);
    for (quint32 width : {mui_L, mui_PrevL, mui_LG})
        checkStoredWidth(width);
    // A file may hold the source block itself here when it comes before the
    // block's own entry in the block map, which then refers back to it.
    const auto* source = kal::platform::ReadSharedReferenceAs<CZNTBlockItem>(ar);
    mi_SourceId = source ? source->mfi_GetId() : -1;
    ar >> mi_OwnerMark;
    mf_SerializePasswords(ar);
    ar >> mC_SourceValueName >> mi_SourceValue >> mi_ConnectionType >> mui_BoundNumber >> mui_BoundLetter
        >> mi_BoundKind >> mb_Wired >> mb_Bound;
    mi_WorkingSourceValue = mi_SourceValue;
}

void CZNTFuncDisplay::Serialize(Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    mf_SerializeFirstGroup(ar);
    if (ar.version() >= 300)
        mf_SerializeSecondGroup(ar);
    if (ar.IsLoading()) {
        mf_SettleWiredFlag();
        if (!hasSource(mC_WordInput))
            mb_BarGraph = 0;
        mf_PrepareMonitorStr(0);
    }
}

// ---------------------------------------------------------------- copy, compare, read-back

void CZNTFuncDisplay::mf_Copy(const CZNTBlockItem* other)
{
    CZNTBlockItem::mf_Copy(other);
    const auto* o = dynamic_cast<const CZNTFuncDisplay*>(other);
    if (!o)
        return;
    mC_WordInput = o->mC_WordInput;
    mui_X = o->mui_X;
    mui_Y = o->mui_Y;
    mui_L = o->mui_L;
    mui_PrevL = o->mui_PrevL;
    mui_LG = o->mui_LG;
    mui_FlickerVal = o->mui_FlickerVal;
    mui_ScrollVal = o->mui_ScrollVal;
    mui_SLevel = o->mui_SLevel;
    mi_Gmin = o->mi_Gmin;
    mi_Gmax = o->mi_Gmax;
    mui_Stime = o->mui_Stime;
    mC_Text = o->mC_Text;
    mb_SpecialKey = o->mb_SpecialKey;
    mb_BarGraph = o->mb_BarGraph;
    mb_Option = o->mb_Option;
    mui_Ratio = o->mui_Ratio;
    mui_UserOption = o->mui_UserOption;
    mui_TextProperty = o->mui_TextProperty;
    mb_Wired = o->mb_Wired;
    mi_SourceValue = o->mi_SourceValue;
    mb_Bound = o->mb_Bound;
    mC_SourceValueName = o->mC_SourceValueName;
    mui_BoundNumber = o->mui_BoundNumber;
    mui_BoundLetter = o->mui_BoundLetter;
    mi_BoundKind = o->mi_BoundKind;
    mi_ConnectionType = o->mi_ConnectionType;
}

bool CZNTFuncDisplay::mfb_IsEqual(const CZNTBlockItem* other, int flag) const
{
    const auto* o = dynamic_cast<const CZNTFuncDisplay*>(other);
    return o && CZNTBlockItem::mfb_IsEqual(other, flag) && o->mC_WordInput.mi_Value == mC_WordInput.mi_Value
        && o->mui_X == mui_X && o->mui_Y == mui_Y && o->mC_Text == mC_Text && o->mb_Option == mb_Option
        && o->mui_Ratio == mui_Ratio && o->mui_UserOption == mui_UserOption;
}

void CZNTFuncDisplay::mf_CopyDisplayFields(const ZNTDecodedDisplay& v, bool item)
{
    if (!hasSource(v.word)) {
        mui_UserOption = v.userOption;
        if (v.userOption == 0) {
            mC_Text = v.text;
            mui_L = v.length & 0xFF;
            mui_TextProperty = v.textProperty;
            if (v.textProperty == 1)
                mui_FlickerVal = v.flicker & 0xFF;
            else if (v.textProperty == 2)
                mui_ScrollVal = v.scroll & 0xFF;
        } else {
            mb_SpecialKey = v.specialKey ? 1 : 0;
            if (mb_SpecialKey)
                mui_SLevel = v.level;
            mui_L = v.userOption == 1 ? 10 : 5;
        }
        return;
    }
    const int kind = v.word.mi_Value;
    if (kind == 46) {
        mb_SpecialKey = v.specialKey ? 1 : 0;
        if (mb_SpecialKey)
            mui_SLevel = v.level;
        mui_Stime = v.stime;
    } else {
        if (kind != 8)
            mb_SpecialKey = v.specialKey ? 1 : 0;
        mb_BarGraph = v.barGraph ? 1 : 0;
        if (mb_BarGraph) {
            mi_Gmax = v.gmax;
            mi_Gmin = v.gmin;
            mui_LG = v.lg;
        } else if (kind != 8) {
            mui_Ratio = v.ratio & 0xFFFF;
            if (mb_SpecialKey)
                mui_SLevel = v.level;
        }
    }
    mb_Wired = item ? 0 : 1;
    if (item)
        mb_Bound = 1;
}

void CZNTFuncDisplay::mf_CopyFromMid(const CMidBlockItem* item, int keep)
{
    CZNTBlockItem::mf_CopyFromMid(item, keep);
    ZNTDecodedDisplay v;
    CZNTDecodedMessageReader* reader = kal::display::DecodedReaderOf(*this);
    if (!item || !reader || !reader->mfb_ReadDisplay(item, v))
        return;
    mC_WordInput = v.word;
    if (!hasSource(mC_WordInput))
        mC_WordInput.mi_Value = 0;
    mui_X = v.x;
    mui_Y = v.y;
    if (v.item) {
        mui_BoundLetter = unsigned(mC_WordInput.mi_SourceType);
        mui_BoundNumber = unsigned(mC_WordInput.mi_SourceNo);
        mi_BoundKind = mC_WordInput.mi_Value;
        const CZNTBlockItem* source = mp_Doc ? mp_Doc->mfpC_GetBlockItem(mui_BoundLetter, mui_BoundNumber) : nullptr;
        mi_ConnectionType = mui_BoundNumber == 0 ? 0 : (source && source->IsA() == kSignal ? 2 : 1);
        mi_WndId = kDispManagerWndId;
        mf_CopyDisplayFields(v, true);
    } else if (mfi_GetSeries() != 1) {
        // A text's record carries its characters, a value's or a date's its
        // option; a block of a stored copy keeps what its record does not.
        const bool text = !hasSource(mC_WordInput) && v.userOption == 0;
        if (text || keep != 1)
            mC_Text = v.text;
        if (!text || keep != 1)
            mb_Option = v.option ? 1 : 0;
        mui_Ratio = v.ratio;
        mui_UserOption = v.userOption;
        mb_Wired = hasSource(mC_WordInput) ? 1 : 0;
    } else {
        mb_Wired = 0;
        mf_CopyDisplayFields(v, false);
    }
    if (CFBDDoc* fbd = mfpC_FbdDoc()) {
        for (int level = 1; level <= 3; ++level)
            fbd->mf_SetDisplayPassword(level, kal::model::DisplayPasswordFromWord(v.passwords[size_t(level - 1)]));
    }
}

// ---------------------------------------------------------------- source and wires

CZNTBlockItem* CZNTFuncDisplay::mfpC_GetSourceBlock() const
{
    if (mi_SourceId < 0 || !mp_Doc)
        return nullptr;
    CZNTBlockItem* block = mp_Doc->mfpC_GetBlockItem(mi_SourceId);
    return block && block != this ? block : nullptr;
}

QByteArray CZNTFuncDisplay::mfC_PlaceholderFor(const CZNTBlockItem* source, unsigned ratio) const
{
    // A temperature input's value takes four digits: the pattern is asked in
    // the temperature display mode.
    CZNTComnInput patterns = m_Inputs.mC_ComnInput;
    patterns.mb_FourDigits = isTemperatureInput(source) ? 1 : 0;
    return kal::platform::toCp1251(patterns.mfC_GetDispFormatStr(mC_WordInput.mi_Value, int(ratio), mfi_Series()));
}

void CZNTFuncDisplay::mf_ResetLayoutForSource()
{
    mui_X = mui_Y = 1;
    mb_Option = 1;
    mui_Ratio = 1;
    mui_UserOption = 0;
    mb_SpecialKey = 1;
    mb_BarGraph = 0;
    mi_Gmin = mi_Gmax = 1;
    mui_LG = 1;
}

void CZNTFuncDisplay::mf_WireConnected(int pin)
{
    if ((pin != 0 && pin != 1) || !mfb_IsFbdDoc() || mb_DisplayItem || !mfpC_GetConnectBlk(1))
        return;
    const ZNTSourceTrace trace = m_Inputs.mf_Trace(this, 1, true);
    CZNTBlockItem* source = trace.source;
    if (!source || source->IsA() == TypeCode::UserFunc)
        return;
    if ((source->mfui_GetDeviceLetter() == 'I' || source->mfui_GetDeviceLetter() == 'J') && source->mfi_GetWndId() != 0)
        return;
    mi_SourceId = source->mfi_GetId();
    if (pin != 1)
        return;
    m_Inputs.mf_ComboStrings(source, 1);
    mi_WorkingSourceValue = m_Inputs.mfC_Input(1).mi_Value;
    mC_SourceValueName = kal::platform::toCp1251(m_Inputs.mfC_Input(1).mC_ValueName);
    mi_SourceValue = mi_WorkingSourceValue;
    const bool keepKind = mp_Doc->mfr_ProgramData().mb_ProgramWritten.load() != 0 || hasSource(mC_WordInput);
    if (!keepKind)
        mC_WordInput.mi_Value = CZNTComnInput::mfi_GetDefaultIVal(source);
    mC_WordInput.mi_SourceType = qint32(trace.letter);
    mC_WordInput.mi_SourceNo = qint32(trace.number);
    const bool pasting = mp_Doc->mfb_IsPasting();
    if (mC_WordInput.mi_SourceType == mC_PrevWordInput.mi_SourceType
        && mC_WordInput.mi_SourceNo == mC_PrevWordInput.mi_SourceNo && hasSource(mC_PrevWordInput)) {
        mC_WordInput.mi_Value = mC_PrevWordInput.mi_Value;
        mC_Text = mC_PrevText;
    } else {
        const bool ownRatio = pasting || source->IsA() == kFlicker;
        mC_Text = mfC_PlaceholderFor(source, ownRatio ? mui_Ratio : 1);
        if (!pasting && !mp_Doc->mfb_IsRebuilding())
            mf_ResetLayoutForSource();
    }
    mui_TextProperty = 0;
    mb_Wired = 1;
    mf_PrepareMonitorStr(0);
    mf_UpdatePartnerItem(0);
    m_Inputs.mf_SetValues(source, 1);
    mi_SourceValue = m_Inputs.mfC_Input(1).mi_Value;
}

void CZNTFuncDisplay::mf_ValueUpdation()
{
    if (!mfb_IsFbdDoc() || mb_DisplayItem || !mfpC_GetConnectBlk(1))
        return;
    const ZNTSourceTrace trace = m_Inputs.mf_Trace(this, 1, true);
    const CZNTBlockItem* source = trace.source;
    if (!source || source->IsA() == TypeCode::UserFunc)
        return;
    if (source->mfui_GetDeviceLetter() == 'I' && source->mfi_GetWndId() != 0)
        return;
    // A kind the source does not offer leaves the value as it was (as
    // loaded, after a file was read).
    m_Inputs.mfC_Input(1).mC_Record = mC_WordInput;
    m_Inputs.mfC_Input(1).mi_Value = mi_WorkingSourceValue;
    m_Inputs.mf_SetValues(source, 1);
    mi_WorkingSourceValue = m_Inputs.mfC_Input(1).mi_Value;
    mi_SourceValue = mi_WorkingSourceValue;
}

void CZNTFuncDisplay::mf_WireDeleted(int pin)
{
    if (!mfb_IsFbdDoc() || (pin != 0 && pin != 1))
        return;
    const bool rebuilding = mp_Doc->mfb_IsRebuilding();
    if (pin == 0) {
        if (!rebuilding)
            m_Inputs.mC_SavedEnable = m_Inputs.mC_Enable;
        return;
    }
    if (rebuilding) {
        mC_PrevWordInput = mC_WordInput;
    } else {
        mC_PrevWordInput = {};
        mui_Stime = 1;
    }
    mC_PrevText = mC_Text;
    const bool hadInput = hasSource(mC_WordInput);
    mC_WordInput = {};
    if (hadInput)
        mC_Text.clear();
    if (!rebuilding) {
        mb_SpecialKey = 1;
        mb_BarGraph = 0;
        mi_Gmin = mi_Gmax = 1;
        mui_LG = 1;
        mui_TextProperty = 0;
        mb_Wired = 0;
        mi_SourceId = -1;
    }
    mf_PrepareMonitorStr(0);
    mf_UpdatePartnerItem(0);
}

void CZNTFuncDisplay::mf_UpdateReNumBlk()
{
    if (!mfb_IsFbdDoc() || mC_WordInput.mi_SourceType == 0)
        return;
    const ZNTSourceTrace trace = m_Inputs.mf_Trace(this, 1, true);
    if (!trace.source || qint32(trace.number) == mC_WordInput.mi_SourceNo)
        return;
    mC_WordInput.mi_SourceNo = qint32(trace.number);
    mf_PrepareMonitorStr(0);
    mf_UpdatePartnerItem(0);
}

void CZNTFuncDisplay::mf_ResetBlkParams()
{
    if (mfpC_GetConnectBlk(1)) {
        if (mp_Doc && mp_Doc->mfb_IsPasting())
            mf_WireConnected(1);
        return;
    }
    mb_BarGraph = 0;
    if (mC_WordInput.mi_SourceType != 0 && mC_WordInput.mi_SourceNo != 0) {
        mC_WordInput = {};
        mC_Text.clear();
        mf_PrepareMonitorStr(0);
    }
}

void CZNTFuncDisplay::mf_ResetAfterPaste()
{
    if (!mfb_IsFbdDoc())
        return;
    if (mC_WordInput.mi_SourceType != 0) {
        mC_Text.clear();
        mb_Wired = 0;
    }
    mC_WordInput = {};
    mb_Option = 1;
    mf_PrepareMonitorStr(0);
    mC_PrevWordInput = {};
    mC_PrevText.clear();
}

// A pasted display whose value came from another block keeps no reference
// to it, nor the placeholder text of that value.
void CZNTFuncDisplay::mf_ResetInputRefs()
{
    if (mC_WordInput.mi_SourceType == 0)
        return;
    mC_WordInput = {};
    mC_Text.clear();
    mb_Wired = 0;
    mf_PrepareMonitorStr(0);
}

void CZNTFuncDisplay::mf_SetConDetailsofDP(int letter, int number, int kind, int linked)
{
    if (linked && number) {
        mb_Bound = 1;
    } else {
        mb_Bound = 0;
        mC_Text.clear();
        mi_ConnectionType = 0;
        if (!mp_Doc || !mp_Doc->mfb_IsRebuilding()) {
            mb_BarGraph = 0;
            mb_SpecialKey = 1;
            mi_Gmin = mi_Gmax = 1;
            mui_LG = 1;
            mui_TextProperty = 0;
        }
    }
    mC_WordInput = {letter, number, kind};
    mui_BoundLetter = unsigned(letter);
    mui_BoundNumber = unsigned(number);
    mi_BoundKind = kind;
    mb_Wired = 0;
    const CZNTBlockItem* source = mp_Doc ? mp_Doc->mfpC_GetBlockItem(unsigned(letter), unsigned(number)) : nullptr;
    if (!source)
        return;
    mC_Text = mfC_PlaceholderFor(source, source->IsA() == kFlicker ? mui_Ratio : 1);
    mf_ResetLayoutForSource();
    mui_Stime = 1;
    mui_TextProperty = 0;
}

void CZNTFuncDisplay::mf_SetDispFormatStr()
{
    if (mC_WordInput.mi_SourceType != 0) {
        const CZNTBlockItem* source = mp_Doc ? mp_Doc->mfpC_GetBlockItem(unsigned(mC_WordInput.mi_SourceType),
                                                                          unsigned(mC_WordInput.mi_SourceNo))
                                             : nullptr;
        if (source)
            mC_Text = mfC_PlaceholderFor(source, mui_Ratio);
        return;
    }
    if (mui_UserOption == 1)
        mC_Text = mfC_GetDateFormatStr(mp_Doc);
    else if (mui_UserOption == 2)
        mC_Text = mfC_GetTimeFormatStr();
}

void CZNTFuncDisplay::mf_ChangeSeries(int oldSeries, int newSeries)
{
    if (oldSeries == 1 && newSeries == 0)
        mf_LeaveSecondSeries();
    else if (oldSeries == 0 && newSeries == 1)
        mf_EnterSecondSeries();
    else
        mf_PrepareMonitorStr(0);
}

// The first series shows a gain block's value with its divisor and any other
// value unscaled, and only the characters space to '}'; a date or time must
// still fit its narrower row. The divisor is kept for the way back.
void CZNTFuncDisplay::mf_LeaveSecondSeries()
{
    if (mC_WordInput.mi_SourceType != 0) {
        const CZNTBlockItem* source = mp_Doc ? mp_Doc->mfpC_GetBlockItem(unsigned(mC_WordInput.mi_SourceType),
                                                                          unsigned(mC_WordInput.mi_SourceNo))
                                             : nullptr;
        if (!source) {
            mf_SetWordInput(0, 0, 0);
        } else if (source->IsA() != TypeCode::Gain) {
            mui_SavedRatio = mui_Ratio;
            mui_Ratio = 0;
            mC_Text = kal::platform::toCp1251(m_Inputs.mC_ComnInput.mfC_GetDispFormatStr(mC_WordInput.mi_Value, 0, mfi_Series(), 1));
        }
    }
    mf_PrepareMonitorStr(0);
    mC_Text = kal::display::FirstSeriesText(mC_Text);
    if (mui_UserOption == 1 && mui_X > 1)
        mui_X = 1;
    else if (mui_UserOption == 2 && mui_X > 6)
        mui_X = 6;
}

// The second series sizes the field by what it shows and scales a value by
// the divisor the block had before it left.
void CZNTFuncDisplay::mf_EnterSecondSeries()
{
    if (mC_WordInput.mi_SourceType == 0) {
        mui_L = mui_UserOption == 1 ? 10 : mui_UserOption == 2 ? 5 : 1;
        return;
    }
    if (mui_SavedRatio < kNoSavedRatio)
        mui_Ratio = mui_SavedRatio;
    mC_Text = kal::platform::toCp1251(m_Inputs.mC_ComnInput.mfC_GetDispFormatStr(mC_WordInput.mi_Value, int(mui_Ratio), mfi_Series(), 1));
    mf_PrepareMonitorStr(0);
}

// ---------------------------------------------------------------- texts and screen

QByteArray CZNTFuncDisplay::mfC_GetWinCodeText() const
{
    QByteArray text = mC_Text;
    return CZNTCharCodeConv().mfb_ConvRKCodeToWinCode(text) ? text : mC_Text;
}

QByteArray CZNTFuncDisplay::mfC_GetDateFormatStr(const CZNTDoc* program)
{
    const CZNTDocHost* host = program ? program->mfp_DocHost() : nullptr;
    const int format = host ? host->mfi_GetDateFormat() : 0;
    static const unsigned kIds[] = {61875, 61873, 61874};
    return kal::platform::toCp1251(LoadString(format >= 0 && format <= 2 ? kIds[format] : 61876));
}

QByteArray CZNTFuncDisplay::mfC_GetRTCRowTimeStr(const CZNTBlockItem* timeSwitch) const
{
    const auto* rows = dynamic_cast<const CZNTTimeRows*>(timeSwitch);
    const int count = rows ? rows->mfi_GetRowCount() : 0;
    if (count <= 0)
        return " ";
    const int row = std::clamp(int(mui_Stime), 1, count);
    int hour = 0, minute = 0;
    if (!rows->mfb_GetRowTime(row, hour, minute))
        return " ";
    return QString::asprintf("%02d:%02d", hour, minute).toLatin1();
}

ZNTLcdItem CZNTFuncDisplay::mfC_GetLcdItem() const
{
    ZNTLcdItem item;
    item.series = mfi_GetSeries();
    item.x = mui_X;
    item.y = mui_Y;
    item.l = mui_L;
    item.userOption = mui_UserOption;
    item.textProperty = mui_TextProperty;
    item.wired = mb_Wired != 0;
    item.specialKey = mb_SpecialKey != 0;
    item.barGraph = mb_BarGraph != 0;
    item.lg = mui_LG;
    // The first series shows the controller's codes as they are; the second
    // converts the text, except a date or time cut to its row.
    const bool cut = !item.wired && ((mui_UserOption == 2 && mui_X > 8) || (mui_UserOption == 1 && mui_X > 3));
    item.text = item.series == 1 && !cut ? mfC_GetWinCodeText() : mC_Text;
    if (item.series == 1 && item.wired && item.specialKey && int(mui_X) + int(mC_Text.size()) > 13)
        item.text = mC_Text;
    return item;
}

void CZNTFuncDisplay::mf_PrepareMonitorStr(int)
{
    if (mb_BarGraph) {
        mC_MonitorText = " ";
        return;
    }
    if (mui_UserOption == 1 && !hasSource(mC_WordInput))
        mC_Text = mfC_GetDateFormatStr(mp_Doc);
    if (mC_WordInput.mi_SourceType != 0) {
        const CZNTBlockItem* source = mp_Doc ? mp_Doc->mfpC_GetBlockItem(unsigned(mC_WordInput.mi_SourceType),
                                                                          unsigned(mC_WordInput.mi_SourceNo))
                                             : nullptr;
        if (!source) {
            mC_MonitorText = QByteArray(kal::display::LcdCells(mfi_GetSeries()), ' ');
            return;
        }
        if (source->IsA() == kFlicker)
            mC_Text = mfC_PlaceholderFor(source, mui_Ratio);
        else if (source->IsA() == kTimeSwitch)
            mC_Text = mfC_GetRTCRowTimeStr(source);
    }
    mC_MonitorText = kal::display::LcdCharacters(mfC_GetLcdItem());
}

void CZNTFuncDisplay::mf_Draw(ZNTPaintContext& dc)
{
    CZNTBlockItem::mf_Draw(dc);
    if (mb_ShowMonitor == 1 && !dc.printing && !mb_MonitorUpdated)
        mf_DrawMntrInfo(dc);
}

void CZNTFuncDisplay::mf_DrawMntrInfo(ZNTPaintContext& dc)
{
    if (mC_MonitorText.isEmpty() || !dc.painter)
        return;
    ZNTLcdItem item = mfC_GetLcdItem();
    QByteArray characters = mC_MonitorText;
    if (item.series != 1 && characters == " ")
        characters = (mC_Text + QByteArray(40, ' ')).left(40);
    const std::vector<ZNTLcdCell> cells = kal::display::LcdCellsOf(item, characters);
    QColor background(0xC0, 0xC0, 0xC0);
    if (CFBDDoc* fbd = dynamic_cast<CFBDDoc*>(mp_Doc)) {
        if (CFBDWnd* sheet = fbd->mfpC_GetFBDWindow(mi_WndId)) {
            const unsigned c = sheet->mfui_GetBaseRectColor();
            background = QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        }
    } else if (mp_Doc) {
        const unsigned c = mp_Doc->mfui_GetBaseColor();
        background = QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    }
    QPainter* p = dc.painter;
    p->save();
    p->setFont(CZNTLabelText::mfC_LcdFont(14));
    p->setPen(Qt::black);
    const QPoint origin = mfC_GetMonitorTextPos();
    const int width = kal::display::LcdWidth(item.series);
    for (int i = 0; i < int(cells.size()); ++i) {
        constexpr int cell = kal::display::kLcdPreviewCell;
        const QRect rect(origin.x() + cell * (i % width), origin.y() + cell * (i / width), cell, cell);
        const ZNTLcdFill fill = cells[size_t(i)].fill;
        p->setBrush(fill == ZNTLcdFill::Red ? QColor(255, 0, 0) : fill == ZNTLcdFill::White ? QColor(Qt::white) : background);
        p->drawRect(rect);
        if (cells[size_t(i)].ch != ' ')
            p->drawText(QRect(rect.left() + 4, rect.top() + 1, 12, 15), Qt::AlignLeft | Qt::AlignTop,
                        kal::platform::fromCp1251(QByteArray(1, cells[size_t(i)].ch)));
    }
    p->restore();
}

QByteArray CZNTFuncDisplay::mfC_GetParamString() const
{
    const bool second = mfi_GetSeries() == 1;
    const QByteArray position = kal::platform::toCp1251(
        LoadString(61860) + QStringLiteral(" %1  ").arg(mui_X) + LoadString(61832).toLower() + QStringLiteral(" %1 ").arg(mui_Y));
    const QByteArray keyLine = kal::platform::toCp1251(LoadString(mb_SpecialKey ? 61864 : 61865));
    if (mC_WordInput.mi_SourceType != 0) {
        QByteArray text = position + "\n" + kal::platform::toCp1251(LoadString(13275)) + "= ";
        const CZNTBlockItem* source = mp_Doc ? mp_Doc->mfpC_GetBlockItem(unsigned(mC_WordInput.mi_SourceType),
                                                                          unsigned(mC_WordInput.mi_SourceNo))
                                             : nullptr;
        const QByteArray icon = source ? source->mfC_GetIconName() : QByteArray();
        if (icon == "ANALOG INPUT PT100")
            text += kal::platform::toCp1251(LoadString(33024));
        else if (icon == "ANALOG INPUT TC")
            text += kal::platform::toCp1251(LoadString(33025));
        else
            text += kal::platform::toCp1251(m_Inputs.mC_ComnInput.mfC_GetMntrStr(mC_WordInput, mfi_Series()));
        // An expansion input is named by its place after the base unit's inputs.
        int inputs = 0, outputs = 0;
        if (mp_Doc) {
            const CZNTDoc* fbd = mp_Doc->mfpC_GetFbdDoc();
            (fbd ? fbd : mp_Doc)->mf_GetBaseIoCounts(inputs, outputs);
        }
        text += " ("
            + CZNTBlockItem::mf_GetDeviceName(unsigned(mC_WordInput.mi_SourceType), unsigned(mC_WordInput.mi_SourceNo),
                                              inputs, outputs)
            + ")";
        if (!source)
            return text;
        if (source->IsA() == TypeCode::Gain) {
            text += kal::platform::toCp1251(LoadString(61866));
            text += mui_Ratio == 10 ? "1/10" : mui_Ratio == 100 ? "1/100" : mui_Ratio == 1000 ? "1/1000" : "1/1";
        } else if (!second && source->IsA() != kSignal) {
            text += "\n" + kal::platform::toCp1251(LoadString(61758)) + "= "
                + kal::platform::toCp1251(LoadString(mb_Option ? 61867 : 61868));
        }
        if (second) {
            if (source->IsA() != kSignal)
                text += keyLine;
            if (source->IsA() != kTimeSwitch)
                text += kal::platform::toCp1251(LoadString(mb_BarGraph ? 61869 : 61870));
        }
        return text;
    }
    if (mui_UserOption == 1 || mui_UserOption == 2) {
        QByteArray text = position + kal::platform::toCp1251(LoadString(mui_UserOption == 1 ? 61871 : 61872));
        return second ? text + keyLine : text;
    }
    QByteArray text = position;
    if (second)
        text = position.trimmed() + " " + kal::platform::toCp1251(LoadString(61762)) + " " + QByteArray::number(mui_L);
    text += "\nText = " + mfC_GetWinCodeText();
    if (second)
        text += kal::platform::toCp1251(LoadString(61861 + std::min(2u, mui_TextProperty)));
    return text;
}

// ---------------------------------------------------------------- character checks

bool CZNTFuncDisplay::mf_CheckDisplayCode() const
{
    return CZNTCharCodeConv().mfb_CheckDisplayCode(mC_Text);
}

bool CZNTFuncDisplay::mfb_ConfirmDisplayCode() const
{
    return CZNTCharCodeConv::mfi_AskContinueUnsupported() == kal::model::IdYes;
}

bool CZNTFuncDisplay::mf_CheckRussianCode() const
{
    return CZNTCharCodeConv::mfi_CountRussianCodes(mC_Text.left(511).constData()) > 0;
}

bool CZNTFuncDisplay::mfb_CheckLatinCode() const
{
    const QByteArray copy = mC_Text.left(511);
    return CZNTCharCodeConv::mfb_CheckLatinCode(reinterpret_cast<const unsigned char*>(copy.constData()));
}

// ---------------------------------------------------------------- double click

void CZNTFuncDisplay::OnLButtonDblClk(unsigned)
{
    if (!mp_Doc)
        return;
    if (mp_Doc->IsA() == TypeCode::HmiDoc) {
        kal::platform::ShowMessage(13189, kal::platform::MessageIcon::Information, kal::platform::MessageButtons::Ok);
        return;
    }
    if (mi_SourceId >= 0) {
        CZNTBlockItem* far = mfpC_GetConnectBlk(1);
        mi_SourceId = far ? far->mfi_GetId() : -1;
    }
    if (!mf_CheckDisplayCode() && !mfb_ConfirmDisplayCode())
        return;
    CZNTDisplayDialogs* dialogs = mp_Doc->mfr_Services().mp_DisplayDialogs;
    if (!dialogs)
        return;
    if (mfi_GetSeries() == 1) {
        if (dialogs->mfb_EditExtendedDisplay(this))
            mp_Doc->SetModifiedFlag();
        return;
    }
    // The first series shows only space to '}': the block drops the rest
    // before its dialog opens, whether the dialog is then confirmed or not.
    mC_Text = kal::display::FirstSeriesText(mC_Text);
    if (dialogs->mfb_EditDisplay(this))
        mp_Doc->SetModifiedFlag();
    mf_UpdateUserFuncComments();
}
