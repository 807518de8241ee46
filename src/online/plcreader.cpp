#include "kinds/typecodes.h"
#include "online/plcreader.h"

#include "blocks/display/gsmsms.h"

#include "online/errormessages.h"
#include "appstate/zntapp.h"
#include "blocks/factory/blockfactory.h"
#include "forge/devicerefs.h"
#include "forge/fbdmidcomp.h"
#include "kinds/blockkinds.h"
#include "kinds/programheader.h"
#include "linkbox/linkbox.h"
#include "model/blockitem.h"
#include "blocks/display/display.h"
#include "model/connect.h"
#include "model/controldisplay.h"
#include "model/fbddoc.h"
#include "model/messages.h"
#include "model/pin.h"
#include "model/sig.h"
#include "online/plcaccess.h"
#include "online/readplacement.h"
#include "routing/layoutprogress.h"
#include "online/relfileinfo.h"
#include "platform/codepage.h"
#include "platform/messageservice.h"
#include "platform/strings.h"
#include "platform/waitcursor.h"

#include <QSet>

#include <algorithm>

namespace {

using kal::platform::LoadString;

// The string of the program files' extension.
constexpr unsigned kProgramExtension = 32530;

// A free signal whose record names nothing that drives it. The controller
// keeps free input signals and free output signals alike, and a free
// output nothing drives only passes on what is forced on it, as a free
// input does: it comes back as an input, with the same two pins.
bool isUndrivenFreeSignal(const CMidSig& sig)
{
    unsigned letter = 0, number = 0;
    const CMidPin* driven = sig.mfpC_GetPinObj(0);
    return sig.mui_DevLetter == 'B' && sig.mb_OutputSignal && driven && !driven->mfb_GetDependDevice(letter, number);
}

// The editor's block for a decoded one (its type code less MidOffset), at the
// origin; null for a kind the editor has no class for.
CZNTBlockItem* createBlock(const CMidBlockItem& mid, CFBDDoc& doc)
{
    const int type = int(mid.IsA()) - TypeCode::MidOffset;
    if (type == TypeCode::Sig) {
        const auto& sig = static_cast<const CMidSig&>(mid);
        if (isUndrivenFreeSignal(sig))
            return new CZNTSig(QPoint(0, 0), "INPUT S", 'B', sig.mui_DevNumber, sig.mi_DevType, 0, &doc);
        return new CZNTSig(QPoint(0, 0), sig.mC_IconName, sig.mui_DevLetter, sig.mui_DevNumber, sig.mi_DevType,
                           sig.mb_OutputSignal, &doc);
    }
    if (type == TypeCode::ControlDisplay)
        return new CZNTControlDisplay(QPoint(0, 0), mid.mui_DevNumber, &doc);
    if (type == TypeCode::Display && CZNTPLCReader::mfb_IsDisplayManagerRecord(mid))
        return new CZNTFuncDisplay(QPoint(0, 0), mid.mui_DevNumber, &doc, 0);
    const BlockKind* kind = FindBlockKind(type);
    if (!kind || kind->paletteCommand == 0 || type == TypeCode::UserFunc || type == TypeCode::RegdUserFunc)
        return nullptr;
    CZNTDrawObj* obj = kal::factory::mfpC_CreatePaletteObject(kind->paletteCommand, QPoint(0, 0), 'B', mid.mui_DevNumber, &doc);
    auto* block = dynamic_cast<CZNTBlockItem*>(obj);
    if (!block)
        delete obj;
    return block;
}

bool isSlotSignal(unsigned letter)
{
    return letter == 'I' || letter == 'J' || letter == 'O' || letter == 'P';
}

} // namespace

CZNTPLCReader::~CZNTPLCReader()
{
    mf_FreeMiddleCode();
}

void CZNTPLCReader::mf_FreeMiddleCode()
{
    mC_MidBlocks.RemoveAll();
    mC_MidWires.RemoveAll();
    mC_Decode.mf_FreeAllMiddleCode();
}

void CZNTPLCReader::mf_GetExpansionIO(int& inputs, int& outputs) const
{
    inputs = mC_Decode.mfb_IsExpInPresent() ? 1 : 0;
    outputs = mC_Decode.mfb_IsExpOpPresent() ? 1 : 0;
}

int CZNTPLCReader::mfi_Decode()
{
    mf_FreeMiddleCode();
    m_Info = {};
    m_Info.mi_TargetPLC = mC_Decode.mfi_GetPLCType();
    return mC_Decode.mfi_DecodeToMiddle(m_Info, mC_MidBlocks, mC_MidWires);
}

int CZNTPLCReader::mfi_ReadFromPLC(const QString& portName, CZNTOnlineUi* ui, int controllerType)
{
    // Opening checks the controller's model; a read takes over its series.
    CZNTPLCAccess access(portName, ui, controllerType);
    if (!access.mfb_IsOpened())
        return 0;
    CLinkbox& link = *access.mfpC_GetLink();
    // Opening read the controller's diagnosis; no program holds it yet.
    mi_WriteProtection = link.mfb_WriteProtected() ? 1 : 0;
    if (portName != QLatin1String("SIM1")) {
        const int series = access.mfC_GetModel() == LoadString(32535) ? 1 : 0;
        // The password's range is the controller's series' until the read
        // finds its type.
        if (CZNTApp::seriesOfType(link.mfi_ControllerType()) != series)
            link.mf_SetControllerType(series == 1 ? 3 : 0);
    }
    link.mb_ReadProtected = 0;
    if (link.mfb_SecondSeries()) {
        link.ReadPLCPassword();
        if (link.mb_ReadProtected) {
            access.mf_ShowReadError(-7);
            return 0;
        }
    }
    if (!access.mfb_AskPLCPassword(1))
        return 0;
    kal::platform::WaitCursor wait;
    std::uint8_t stamp[6] = {};
    QByteArray name;
    if (link.ReadProgramUniq(stamp, name) != 0) {
        access.mf_ShowLinkError();
        return 0;
    }
    const QString extension = LoadString(kProgramExtension);
    mC_ProgramName = kal::platform::fromCp1251(name);
    if (mC_ProgramName.compare(extension, Qt::CaseInsensitive) == 0)
        mC_ProgramName = LoadString(13160) + extension;
    mC_RelocationName = RelocationName(stamp);
    int result = link.ReadProgram(0);
    if (result == 0)
        result = link.ClearTouchBit();
    if (result != 0) {
        access.mf_ShowReadError(result);
        return 0;
    }
    mC_Decode.mf_TakeImage(link.mfr_Decode());
    if (const int decoded = mfi_Decode(); decoded != 0) {
        mf_FreeMiddleCode();
        ShowDecodeError(decoded);
        return 0;
    }
    return 1;
}

int CZNTPLCReader::mfi_CopyMidToDoc()
{
    if (!mp_Doc)
        return 0;
    mp_Doc->mf_GenerateMapsForForge();
    const int differs = CFBDMidComp().mfi_CompareFBDMid(*mp_Doc->mf_GetBlockItemsMap(), mp_Doc->mf_GetConnectItemsMap(),
                                                         mC_MidBlocks, mC_MidWires, 0);
    mp_Doc->mf_UpdateAfterForge();
    if (differs == 1)
        return 0;
    // Every decoded block needs its drawn counterpart before any value moves.
    for (const auto& e : mC_MidBlocks) {
        const unsigned letter = e.value->mui_DevLetter;
        if (letter != 'J' && letter != 'K' && letter != 'M' && letter != 'P' && !mp_Doc->mfpC_GetBlockItem(e.value->mi_ObjectId))
            return 0;
    }
    for (const auto& e : mC_MidBlocks)
        if (CZNTBlockItem* block = mp_Doc->mfpC_GetBlockItem(e.value->mi_ObjectId))
            block->mf_CopyFromMid(e.value, 1);
    mf_ApplyProgramInfo(0);
    // The copy's SMS numbers have only now become the controller's: each SMS
    // block chooses its destination again among them.
    for (const auto& e : mC_MidBlocks)
        if (auto* sms = dynamic_cast<CZNTFuncGSMSMS*>(mp_Doc->mfpC_GetBlockItem(e.value->mi_ObjectId)))
            sms->mf_CopyFromMid(e.value, 1);
    mf_RebuildLinkTables();
    mf_RestoreAnalogIcons();
    return 1;
}

int CZNTPLCReader::mfi_BuildDocument()
{
    if (!mp_Doc)
        return 0;
    mf_ApplyProgramInfo(1);
    const int skipped = mfi_CreateObjects();
    mf_LayOut();
    mp_Doc->mf_UpdateIdAfterCreation();
    for (const auto& e : *mp_Doc->mf_GetBlockItemsMap())
        if (e.value)
            e.value->mf_UpdateIconName();
    mf_RebuildLinkTables();
    mf_RestoreAnalogIcons();
    if (skipped > 0)
        kal::model::ShowError(13206);
    return skipped == 0 ? 1 : 0;
}

int CZNTPLCReader::mfi_CreateObjects()
{
    QSet<int> skipped;
    for (const auto& e : mC_MidBlocks) {
        const CMidBlockItem& mid = *e.value;
        CZNTBlockItem* block = createBlock(mid, *mp_Doc);
        if (!block) {
            skipped.insert(mid.mi_ObjectId);
            continue;
        }
        block->mf_CopyFromMid(&mid, 0);
        const bool screens = mfb_IsDisplayManagerRecord(mid);
        block->mf_SetWndId(screens ? CFBDDoc::kDispManagerWndId : 0);
        if (auto* screen = dynamic_cast<CZNTControlDisplay*>(block))
            mf_CopyControlDisplay(*screen, mid);
        if (auto* display = dynamic_cast<CZNTFuncDisplay*>(block); display && screens)
            mf_AddShownInput(*display);
        // The slot's vacant signal gives way to the read one.
        if (isSlotSignal(mid.mui_DevLetter) && mid.IsA() == TypeCode::Mid(TypeCode::Sig))
            if (CZNTBlockItem* vacant = mp_Doc->mfpC_GetBlockItem(mid.mi_ObjectId)) {
                mp_Doc->mf_RemoveBlockItem(mid.mi_ObjectId);
                delete vacant;
            }
        if (!mp_Doc->mf_AddBlockItem(mid.mi_ObjectId, block))
            delete block;
    }
    mf_CreateWires(skipped);
    mf_AddUnwiredSensors();
    mf_SettleReadBlocks();
    mf_InitializeDPForCDPs();
    mf_RebuildControlDisplays();
    return int(skipped.size());
}

// An analog input that only a screen's display shows has no signal record:
// its slot gets it as an analog input, unless the program's own signal for
// it was read already (a later one takes the slot over as any read signal).
void CZNTPLCReader::mf_AddShownInput(const CZNTFuncDisplay& display)
{
    const _compareInput* word = display.mfs_GetWordInput();
    if (display.mfi_GetConnectionType() != 2 || word->mi_SourceType != 'I' || word->mi_SourceNo <= 0)
        return;
    mf_PutAnalogInput(unsigned(word->mi_SourceNo), "ANALOG INPUT DC");
}

// A thermocouple or PT100 kind in the header comes only from such a sensor
// in its slot: an unwired one goes back there, so that the program read is
// written and verified with the inputs set up as they were.
void CZNTPLCReader::mf_AddUnwiredSensors()
{
    if (!kal::forge::IsSecondSeries(mp_Doc->mfui_GetTargetPLC()))
        return;
    const kal::AnalogInputConfig config = kal::UnpackAnalogInputs(m_Info.mB_AnalogInputType.data());
    for (unsigned n = 1; n <= 8; ++n) {
        const int kind = config.kinds[size_t(n - 1)];
        if (kind == 1 || kind == 2)
            mf_PutAnalogInput(n, kind == 1 ? "ANALOG INPUT TC" : "ANALOG INPUT PT100");
    }
}

void CZNTPLCReader::mf_PutAnalogInput(unsigned number, const QByteArray& icon)
{
    const int id = mp_Doc->mfi_CreateBlockItemsId('I', number);
    CZNTBlockItem* present = mp_Doc->mfpC_GetBlockItem(id);
    if (present && !present->mfb_IsVacantSig())
        return;
    if (present) {
        mp_Doc->mf_RemoveBlockItem(id);
        delete present;
    }
    auto* input = new CZNTSig(QPoint(0, 0), icon, 'I', number, 1, 0, mp_Doc);
    input->mf_SetId(id);
    input->mf_SetWndId(0);
    if (!mp_Doc->mf_AddBlockItem(id, input))
        delete input;
}

void CZNTPLCReader::mf_CreateWires(const QSet<int>& skipped)
{
    for (const auto& e : mC_MidWires) {
        const CMidConnect& mid = *e.value;
        if (skipped.contains(mid.mi_FromBlockId) || skipped.contains(mid.mi_ToBlockId))
            continue;
        CZNTPin* from = mp_Doc->mfpC_GetPinObj(mid.mi_FromBlockId, mid.mi_FromPin);
        CZNTPin* to = mp_Doc->mfpC_GetPinObj(mid.mi_ToBlockId, mid.mi_ToPin);
        // A wire the pins cannot carry is left out without a word: the
        // editor's refusal messages are for the user's own wiring.
        if (!from || !to || CZNTPin::mfui_ConnectionRule(from->mfi_GetPinType(), to->mfi_GetPinType()) != 0)
            continue;
        auto* wire = new CZNTConnect(DocRect(), mp_Doc);
        wire->mf_SetId(mid.mi_ConnectId);
        wire->mf_SetWndId(0);
        wire->mf_SetFromPin(mid.mui_FromLetter, mid.mui_FromNumber, mid.mi_FromPin);
        wire->mf_SetFromPinId(mid.mi_FromBlockId);
        wire->mf_SetToPin(mid.mui_ToLetter, mid.mui_ToNumber, mid.mi_ToPin);
        wire->mf_SetToPinId(mid.mi_ToBlockId);
        mp_Doc->mf_AddConnectObj(mid.mi_ConnectId, wire);
        from->mf_SetPinConnect(mid.mi_ConnectId);
        to->mf_SetPinConnect(mid.mi_ConnectId);
    }
}

// The controller keeps no display texts for values, dates and times: with
// every block in place, each display shows the pattern of what it reads.
// A word input whose wire could not be made names no source any more; the
// display blocks of the screens lie on no sheet and keep theirs unwired.
void CZNTPLCReader::mf_SettleReadBlocks()
{
    for (const auto& e : *mp_Doc->mf_GetBlockItemsMap()) {
        if (!e.value)
            continue;
        if (auto* display = dynamic_cast<CZNTFuncDisplay*>(e.value))
            display->mf_SetDispFormatStr();
        if (e.value->mfi_GetWndId() != CFBDDoc::kDispManagerWndId)
            e.value->mf_ResetBlkParams();
    }
}

// The blocks placed and the wires laid, watched: a large program takes
// seconds, and the window shows meanwhile that it is working.
void CZNTPLCReader::mf_LayOut()
{
    ZNTLayoutWatch watch(*mp_Doc);
    CZNTReadPlacement(*mp_Doc).mf_PlaceSignals();
    mf_SetWireWidths();
}

// With every block in place each wire gets its width, and all of them
// their routes together, so that no two outputs' wires seem joined.
void CZNTPLCReader::mf_SetWireWidths()
{
    for (const auto& e : mp_Doc->mf_GetConnectItemsMap()) {
        CZNTConnect* wire = e.value;
        if (const CZNTPin* from = wire ? mp_Doc->mfpC_GetPinObj(wire->mfi_GetFromId(), wire->mfi_GetFromPinNum()) : nullptr)
            wire->mf_SetWidth(from->mfb_IsBitPin() ? 2 : 4);
    }
    CZNTReadPlacement(*mp_Doc).mf_RouteWires();
}
