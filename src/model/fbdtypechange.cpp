// Moving an open program to another controller type: the fit check for the
// first series, the slots of the main sheet, the blocks that differ between
// the series and the clean-up of a program that leaves the second series.
#include "appstate/zntapp.h"
#include "kinds/blockkinds.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/compareinput.h"
#include "model/connect.h"
#include "model/dispmgrcell.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdservices.h"
#include "model/fbdwnd.h"
#include "model/sig.h"
#include "model/mapvalues.h"
#include "model/pin.h"
#include "model/services.h"
#include "model/viewforget.h"
#include "model/viewservices.h"
#include "model/virtualdevice.h"
#include "platform/messageservice.h"

#include <algorithm>
#include <vector>

using kal::platform::IdNo;
using kal::platform::MessageButtons;
using kal::platform::MessageIcon;
using kal::platform::ShowMessage;

namespace {

constexpr int kFirstSeriesCodeBytes = 1500;
constexpr int kFirstSeriesBlocks = 64;
constexpr int kLcdDisplayType = TypeCode::Display;
constexpr int kUserFuncType = TypeCode::UserFunc;

bool isFirstSeries(int type) { return type >= 0 && type <= 2; }
int seriesOf(int type) { return type > 2 ? 1 : 0; }

// The word inputs of a block, in the order of its input records, as the
// numbers its wire-deleted handling expects.
std::vector<int> wordInputNumbers(unsigned typeCode)
{
    switch (typeCode) {
    case TypeCode::Compare: return {1, 2};
    case TypeCode::Schmitt:
    case TypeCode::ZoneCmp: return {1, 2, 3};
    case TypeCode::Display: return {1};
    case TypeCode::UDCounter: return {4};
    case TypeCode::SpeedDetect:
    case TypeCode::PID: return {3, 4};
    case TypeCode::PWM: return {1};
    case TypeCode::Addition:
    case TypeCode::Subtraction:
    case TypeCode::Multiplication:
    case TypeCode::Division: return {1, 2};
    case TypeCode::Calculation: return {1, 2, 3, 4};
    default: return {};
    }
}

void writeRegistry(const char* name, int value)
{
    CZNTRegistry reg;
    reg.mfb_WriteInt(QString::fromLatin1(name), value);
}

void repaintBoth(CZNTDoc* doc)
{
    doc->UpdateAllViews();
    if (CZNTDoc* partner = doc->mfpC_GetPartnerDoc())
        partner->UpdateAllViews();
}

// The display manager's cells that show the block show nothing.
void freeCellsShowing(CFBDDoc* doc, const CZNTBlockItem* block)
{
    for (CZNTBlockItem* item : valuesOf(*doc->mf_GetBlockItemsMap())) {
        auto* cell = item->mfi_GetWndId() == CZNTDisplayManagerCell::kWndId ? dynamic_cast<CZNTDisplayManagerCell*>(item) : nullptr;
        unsigned letter = 0, number = 0;
        int kind = 0;
        if (cell)
            cell->mf_GetShownDevice(letter, number, kind);
        if (cell && letter == block->mfui_GetDeviceLetter() && number == block->mfui_GetDeviceNo())
            cell->mf_SetConDetailsofDP(0, 0, 0, 0);
    }
}

// A temperature sensor leaves its slot for good: the word inputs it fed
// forget it (the document's word walk follows its wires into user
// functions), the display manager's cells showing it show nothing, a vacant
// signal takes the slot and keeps the wires drawn to it, so the diagram
// shows what its readers lost, and its schematic picture goes.
void removeSensor(CFBDDoc* doc, CZNTBlockItem* sensor)
{
    const int id = sensor->mfi_GetId();
    for (int i = 0; i < sensor->mfi_GetNoOfPins(); ++i) {
        CZNTPin* pin = sensor->mfpC_GetPinObj(i);
        if (!pin || pin->mfb_IsBitPin() || pin->mfb_IsInputPin())
            continue;
        CZNTDiagramRules* rules = doc->mfr_Services().mp_DiagramRules;
        if (CZNTConnect* wire = doc->mfpC_GetConnectObj(pin->mfi_GetRawWireId()); wire && rules)
            rules->mf_WordWireRemoved(*doc, wire);
        freeCellsShowing(doc, sensor);
    }
    for (CZNTViewServices* view : doc->mf_GetViews())
        view->mf_Deselect(sensor);
    doc->mf_RemoveBlockItem(id);
    CFBDWnd* sheet = doc->mfpC_GetFBDWindow(sensor->mfi_GetWndId());
    if (CZNTFbdIoRect* slot = sheet ? sheet->mfpC_GetIoRectById(id) : nullptr)
        if (CZNTSig* vacant = doc->mfpC_CreateVacantSignal(slot))
            if (auto* sig = dynamic_cast<CZNTSig*>(sensor)) {
                // An analog signal keeps its wires when it only changes
                // slots; this one goes, so the slot takes them.
                sig->mf_SetDeviceType(0);
                vacant->mf_TakeOverWires(sig);
            }
    if (CZNTDoc* hmi = doc->mfpC_GetPartnerDoc())
        if (CZNTBlockItem* picture = hmi->mfpC_GetBlockItem(id)) {
            // A paste also comes here, whose step the guard keeps beside
            // this store, which may name the picture.
            if (!hmi->mf_GetViews().empty()) {
                hmi->mf_GetViews().front()->mf_ClearUndoBuffer();
                hmi->mf_GetViews().front()->mf_Deselect(picture);
            }
            hmi->mf_RemoveBlockItem(id);
            hmi->SetModifiedFlag();
            picture->mf_Remove();
        }
    sensor->mf_DeletePins();
    sensor->mf_Remove();
}

} // namespace

// ---------------------------------------------------------------- fit check

bool CFBDDoc::CheckMemAndBlock(int oldType, int newType)
{
    if (isFirstSeries(oldType) || !isFirstSeries(newType))
        return true;
    ZNTCodeSize figures;
    if (CZNTCodeSizeServices* codeSize = mfr_Services().mp_CodeSize) {
        figures = codeSize->mfo_CodeSize(*this);
    } else {
        // Without code generation only the count of 'B' blocks decides.
        for (CZNTBlockItem* block : valuesOf(m_BlockItems))
            if (block->mfui_GetDeviceLetter() == 'B')
                ++figures.mi_Blocks;
    }
    // A display block's code is three bytes shorter in the first series.
    for (CZNTBlockItem* block : valuesOf(m_BlockItems))
        if (block->IsA() == kLcdDisplayType)
            figures.mi_Used -= 3;
    return figures.mi_Used <= kFirstSeriesCodeBytes && figures.mi_Blocks <= kFirstSeriesBlocks;
}

// ---------------------------------------------------------------- the change

// After a change of type the view shows where the slot columns now end.
static void scrollToFrameBottom(CFBDWnd* sheet)
{
    CZNTViewServices* view = sheet->mfpC_GetView();
    if (view && sheet->mfpC_GetBaseRect()) {
        QPoint scroll = view->mfC_GetScrollPos();
        scroll.ry() = sheet->mfpC_GetBaseRect()->mfC_GetRect().bottom;
        view->mf_SetScrollPos(scroll);
        view->mf_InvalidateAll();
    }
}

bool CFBDDoc::mf_ChangeTargetPLC(int newType)
{
    mb_MemFullMsg = 1;
    mi_NewTargetPLC = newType;
    if (newType == int(mui_TargetPLC)) {
        writeRegistry("LastOrlanControllerType", newType);
        writeRegistry("LastControllerSeriesType", mfi_Series());
        return false;
    }
    const int oldType = int(mui_TargetPLC);
    mi_PrevTargetPLC = oldType;
    if (!CheckMemAndBlock(oldType, newType)) {
        ShowMessage(32928, MessageIcon::Question);
        mb_RegisterDevices = 1;
        mf_DisplayUsedMemory();
        return false;
    }
    const bool toFirstSeries = !isFirstSeries(oldType) && isFirstSeries(newType);
    if (toFirstSeries && ShowMessage(32926, MessageIcon::Question, MessageButtons::YesNo) == IdNo)
        return false;

    CFBDWnd* sheet = mfpC_GetFBDWindow(0);
    int oldIo[4] = {}, newIo[4] = {};
    mf_CalculateIO(oldType, oldIo[0], oldIo[1], oldIo[2], oldIo[3]);
    mf_CalculateIO(newType, newIo[0], newIo[1], newIo[2], newIo[3]);
    // A No at any question leaves type, slots and palette as they were.
    const bool carriedOut = sheet && mfb_ConfirmTypeChange(sheet, newIo);
    // The palette follows the requested series only once every question
    // has been answered, so that a refusal leaves it as it was.
    if (carriedOut) {
        if (CZNTFbdDocServices* services = mfr_Services().mp_FbdDoc)
            services->mf_ReloadUserFuncPalette(seriesOf(newType));
        mf_ReshapeMainSheet(sheet, oldIo, newIo);
        scrollToFrameBottom(sheet);

        mui_TargetPLC = unsigned(newType);
        const int oldSeries = seriesOf(oldType), newSeries = seriesOf(newType);
        if (oldSeries != newSeries) {
            mb_MenuRefresh = 1;
            writeRegistry("SecondLastOrlanControllerType", oldType);
            if (newSeries == 0) {
                if (mb_MenuPending) {
                    mb_MenuPending = 0;
                    SetRK1InsertChangeFuncMenu();
                }
                mf_DropDedicatedConnection();
                mi_TempScale = 0;
            }
            for (CZNTBlockItem* block : valuesOf(m_BlockItems))
                block->mf_ChangeSeries(oldSeries, newSeries);
        }
        SetModifiedFlag();
        const bool keepLinks = mfr_ProgramData().mb_ReadOutTableInUse != 0;
        if (toFirstSeries) {
            mf_DeleteRK1Blocks();
            if (!keepLinks)
                for (CZNTBlockItem* block : valuesOf(m_BlockItems))
                    mf_UpdateDeviceStructures(block);
            mf_RenumberForFirstSeries();
        }
        const bool hadExpInputs = oldType == 4 || oldType == 7, hasExpInputs = newType == 4 || newType == 7;
        const bool hadExpOutputs = oldType == 5 || oldType == 8, hasExpOutputs = newType == 5 || newType == 8;
        if (hadExpInputs && !hasExpInputs)
            mf_DeleteExpandedIIO('J');
        else if (hadExpOutputs && !hasExpOutputs)
            mf_DeleteExpandedIIO('P');
        if (!toFirstSeries && !keepLinks)
            for (CZNTBlockItem* block : valuesOf(m_BlockItems))
                mf_UpdateDeviceStructures(block);
    }
    mb_RegisterDevices = 1;
    mf_DisplayUsedMemory();
    mb_MemFullMsg = 1;
    repaintBoth(this);
    return carriedOut;
}

// The first series has no dedicated connection: no link memory, no station
// and no word value bound to a link point. (Reading a program keeps what its
// file or controller holds, so only this move clears them.)
void CFBDDoc::mf_DropDedicatedConnection()
{
    for (CZNTBlockItem* block : valuesOf(m_BlockItems))
        for (qsizetype i = 0; i < block->mfC_GetParamInfo().size(); ++i)
            block->mf_SetValueLinkFlag(int(i), 0);
    m_pVirtualDevice->mf_SetDevice(0);
    m_pVirtualDevice->mf_SetStationNo(0);
    mf_ResetCommunicationManager();
}

// Every question about the slots and signals that go, before anything changes.
bool CFBDDoc::mfb_ConfirmTypeChange(CFBDWnd* sheet, const int (&newIo)[4])
{
    return sheet->mfb_ConfirmIoRectRemoval('O', newIo[1]) && sheet->mfb_ConfirmIoRectRemoval('J', newIo[2])
           && sheet->mfb_ConfirmIoRectRemoval('P', newIo[3]) && sheet->mfb_ConfirmIoRectRemoval('I', newIo[0])
           && sheet->mfb_ConfirmSpecialSignalRemoval();
}

// The main sheet's slots for the new type: the expansion slots are always
// laid out again after the base inputs and outputs.
void CFBDDoc::mf_ReshapeMainSheet(CFBDWnd* sheet, const int (&oldIo)[4], const int (&newIo)[4])
{
    if (oldIo[2] > 0)
        sheet->mfi_RemoveIoRects('J', 0);
    else if (oldIo[3] > 0)
        sheet->mfi_RemoveIoRects('P', 0);
    int inputs = 0, outputs = 0;
    sheet->mf_GetIoCounts(inputs, outputs);
    if (inputs > newIo[0] && outputs > newIo[1]) {
        sheet->mfi_RemoveIoRects('I', newIo[0]);
        sheet->mfi_RemoveIoRects('O', newIo[1]);
    } else {
        sheet->mf_AddIoRects(newIo[0], newIo[1], 0, 0);
    }
    sheet->mf_CreateExpansionIoRects(newIo[2], newIo[3]);
    // Special signals the user agreed to give up go even where no slot
    // does (from type 9 to type 1 both columns keep their length).
    if (sheet->mfb_GetSpecialSignalRemoval() && mfi_GetNewTargetPLC() <= 1 && mui_TargetPLC >= 2)
        sheet->mf_DeleteSpecialSignals();
}


// Blocks above the first series' limit: the user is told and blocks and
// wires are numbered from 1 (renumbering empties the stores first).
void CFBDDoc::mf_RenumberForFirstSeries()
{
    bool above = false;
    for (CZNTBlockItem* block : valuesOf(m_BlockItems))
        above = above || (block->mfui_GetDeviceLetter() == 'B' && block->mfui_GetDeviceNo() > unsigned(kFirstSeriesBlocks));
    if (!above)
        return;
    ShowMessage(13095, MessageIcon::Information);
    mf_RenumberBlocks(200);
    mf_RenumberConnectObjs();
    mf_UpdateReNumBlk();
    SetModifiedFlag();
}

void CFBDDoc::SetRK1InsertChangeFuncMenu()
{
    CZNTFbdDocServices* services = mfr_Services().mp_FbdDoc;
    if (!services || !services->mfb_RefreshFunctionMenus()) {
        mb_MenuRefresh = 1;
        mb_MenuPending = 1;
    }
}

void CFBDDoc::mf_DeleteExpandedIIO(unsigned letter)
{
    CZNTDoc* hmi = mfpC_GetPartnerDoc();
    CZNTBlockMap* items = hmi ? hmi->mf_GetBlockItemsMap() : nullptr;
    if (!items)
        return;
    std::vector<CZNTBlockItem*> doomed;
    for (CZNTBlockItem* item : valuesOf(*items))
        if (item->mfui_GetDeviceLetter() == letter)
            doomed.push_back(item);
    for (CZNTBlockItem* item : doomed) {
        DeselectInAllViews(hmi, item);
        hmi->mf_RemoveBlockItem(item->mfi_GetId());
        delete item;
    }
}

// ---------------------------------------------------------------- first-series clean-up

void CFBDDoc::mf_DeleteBlockWithWires(CZNTBlockItem* block)
{
    const int id = block->mfi_GetId();
    // The word inputs behind each word output, across user functions and
    // their sheets, learn of the loss before any wire goes.
    bool walked = false;
    if (CZNTDiagramRules* rules = mfr_Services().mp_DiagramRules)
        for (int i = 0; i < block->mfi_GetNoOfPins(); ++i) {
            CZNTPin* pin = block->mfpC_GetPinObj(i);
            if (!pin || pin->mfb_IsBitPin() || pin->mfb_IsInputPin())
                continue;
            walked = true;
            if (CZNTConnect* wire = mfpC_GetConnectObj(pin->mfi_GetWireId()))
                rules->mf_WordWireRemoved(*this, wire);
        }
    std::vector<CZNTConnect*> wires;
    for (CZNTConnect* wire : valuesOf(m_ConnectItems))
        if (wire->mfi_GetFromId() == id || wire->mfi_GetToId() == id)
            wires.push_back(wire);
    for (CZNTConnect* wire : wires) {
        const CZNTPin* out = mfpC_GetPinObj(wire->mfi_GetFromId(), wire->mfi_GetFromPinNum());
        const bool toldByWalk = walked && wire->mfi_GetFromId() == id && out && !out->mfb_IsBitPin();
        if (CZNTPin* from = mfpC_GetPinObj(wire->mfi_GetFromId(), wire->mfi_GetFromPinNum()))
            from->mf_ResetPinConnect(wire->mfi_GetId());
        if (CZNTBlockItem* to = mfpC_GetBlockItem(wire->mfi_GetToId()); to && to != block && !toldByWalk)
            to->mf_WireDeleted(wire->mfi_GetToPinNum());
        if (CZNTPin* to = mfpC_GetPinObj(wire->mfi_GetToId(), wire->mfi_GetToPinNum()))
            to->mf_ResetPinConnect(wire->mfi_GetId());
        if (CZNTConnect* parent = mfpC_GetConnectObj(wire->mfi_GetParentWireId()))
            parent->mf_DeleteSubWire(wire->mfi_GetId());
        DeselectInAllViews(this, wire);
        mf_RemoveConnectObj(wire->mfi_GetId());
        delete wire;
    }
    // A paste and a save also come here: the guard would keep the paste's
    // step beside this store, and no guard watches a save on the way out.
    if (CFBDWnd* sheet = mfpC_GetFBDWindow(block->mfi_GetWndId()))
        if (CZNTViewServices* view = sheet->mfpC_GetView())
            view->mf_ClearUndoBuffer();
    DeselectInAllViews(this, block);
    mf_RemoveBlockItem(id);
    block->mf_Remove();
}

void CFBDDoc::mf_DeleteRK1Blocks()
{
    CZNTDoc* hmi = mfpC_GetPartnerDoc();
    auto isAnalogSensor = [](const CZNTBlockItem* item) {
        const QByteArray name = item->mfC_GetIconNameV();
        return name == "ANALOG INPUT PT100" || name == "ANALOG INPUT TC";
    };
    // The temperature sensors in the main sheet's input slots go.
    std::vector<CZNTBlockItem*> sensors;
    for (CZNTBlockItem* item : valuesOf(m_BlockItems))
        if (item->mfi_GetWndId() == 0 && item->mfui_GetDeviceLetter() == 'I' && isAnalogSensor(item))
            sensors.push_back(item);
    for (CZNTBlockItem* sensor : sensors)
        removeSensor(this, sensor);

    // Items of one document picked first and removed after the walk.
    auto removeFrom = [](CZNTDoc* doc, auto pick, bool oncePerNumber) {
        if (!doc || !doc->mf_GetBlockItemsMap())
            return;
        std::vector<CZNTBlockItem*> doomed;
        std::vector<unsigned> seen;
        for (CZNTBlockItem* item : valuesOf(*doc->mf_GetBlockItemsMap())) {
            if (!pick(item))
                continue;
            const unsigned n = item->mfui_GetDeviceNo();
            if (oncePerNumber && std::find(seen.begin(), seen.end(), n) != seen.end())
                continue;
            seen.push_back(n);
            doomed.push_back(item);
        }
        for (CZNTBlockItem* item : doomed) {
            DeselectInAllViews(doc, item);
            doc->mf_RemoveBlockItem(item->mfi_GetId());
            delete item;
        }
        if (!doomed.empty())
            doc->SetModifiedFlag();
    };
    removeFrom(hmi, [&](const CZNTBlockItem* i) { return i->mfui_GetDeviceLetter() == 'I' && i->mfui_GetDeviceNo() <= 8 && isAnalogSensor(i); }, false);
    auto specialM = [](const CZNTBlockItem* i) { return i->mfui_GetDeviceLetter() == 'M' && i->mfui_GetDeviceNo() >= 8 && i->mfui_GetDeviceNo() <= 24; };
    auto specialN = [](const CZNTBlockItem* i) { return i->mfui_GetDeviceLetter() == 'N' && i->mfui_GetDeviceNo() >= 2 && i->mfui_GetDeviceNo() <= 4; };
    for (CZNTDoc* doc : {static_cast<CZNTDoc*>(this), hmi}) {
        removeFrom(doc, specialM, false);
        removeFrom(doc, specialN, true);
    }

    std::vector<CZNTBlockItem*> doomed;
    for (CZNTBlockItem* block : valuesOf(m_BlockItems)) {
        const unsigned type = block->IsA();
        const bool displayManaged = type == TypeCode::ControlDisplay || type == TypeCode::DisplayManager
            || type == kLcdDisplayType;
        if (IsSecondSeriesKind(int(type)) || (displayManaged && block->mfi_GetWndId() == kDispManagerWndId))
            doomed.push_back(block);
        else if (type == kUserFuncType) // as above: a paste and a save come here too
            if (CFBDWnd* sheet = mfpC_GetFBDWindow(block->mfi_GetId() - 9899))
                if (CZNTViewServices* view = sheet->mfpC_GetView())
                    view->mf_ClearUndoBuffer();
    }
    if (std::any_of(doomed.begin(), doomed.end(), [](const CZNTBlockItem* b) { return b->mfi_GetWndId() == kDispManagerWndId; })) {
        // The display manager starts again from its empty table; its
        // selection and copy settings stay as they were.
        using T = ZNTDispManagerTable;
        T empty;
        empty.mC_Settings = mC_DispManager.mC_Settings;
        empty.mC_Settings[T::kDPCount] = 0;
        empty.mC_Settings[T::kGridRows] = 4;
        empty.mC_Settings[T::kCDPState] = 1;
        empty.mC_Settings[T::kLastRow] = 0;
        empty.mC_Settings[T::kLastCol] = 0;
        empty.mC_Settings[T::kCurGridRows] = 4;
        mC_DispManager = empty;
    }
    for (CZNTBlockItem* block : doomed)
        mf_DeleteBlockWithWires(block);
    removeFrom(hmi, [](const CZNTBlockItem* i) {
        const unsigned letter = i->mfui_GetDeviceLetter();
        return IsSecondSeriesKind(int(i->IsA())) || letter == 'P' || letter == 'J';
    }, false);

    mf_DisplayUsedMemory();
    SetModifiedFlag();
    repaintBoth(this);
}

void CFBDDoc::mf_UpdateDeviceStructures(CZNTBlockItem* block)
{
    if (!block)
        return;
    CZNTDoc* doc = block->mfpC_GetDocument() ? block->mfpC_GetDocument() : this;
    const std::vector<int> numbers = wordInputNumbers(block->IsA());
    for (size_t k = 0; k < numbers.size(); ++k) {
        const _compareInput* in = block->mfps_GetWordInputRecord(int(k) + 1);
        if (!in || in->mi_SourceType == 0)
            continue;
        if (!doc->mfpC_GetBlockItem(unsigned(in->mi_SourceType), unsigned(in->mi_SourceNo)))
            block->mf_WireDeleted(numbers[k]);
    }
}
