/*
 * Builds a synthetic program by adding user functions to the main sheet one after another and
 * wiring each as soon as it is placed. Even input pins take input signals; odd ones take the
 * second output of the five functions before, so data runs forward without loops. Wiring remembers
 * the first wire of each output, and addWire hangs later ones below it. The document holds the
 * blocks and wires, and ids link them.
 */
#include "largeprogram.h"

#include "../common/secondseries.h"
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/pin.h"
#include "model/userfunc.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

constexpr int kUserFunctions = 99;
constexpr int kFunctionInputs = 10;
constexpr int kFunctionOutputs = 2;

// Wires from one output pin: the first is the trunk, the others branch off it.
class Wiring {
public:
    explicit Wiring(CFBDDoc& doc) : m_Doc(doc) {}

    void connect(CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin)
    {
        // Block id and pin share one key, the pin in the low eight bits, so it must stay below
        // 256: block 9900, pin 11 gives 9900 * 256 + 11 = 2534411.
        const quint64 source = (quint64(quint32(from->mfi_GetId())) << 8) | quint64(fromPin);
        const int trunk = m_Trunks.value(source, -1);
        CZNTConnect* wire = addWire(m_Doc, from, fromPin, to, toPin, trunk);
        // Only the trunk is stored, so further wires all branch from it and not from each other.
        if (trunk < 0)
            m_Trunks.insert(source, wire->mfi_GetId());
    }

private:
    CFBDDoc& m_Doc;
    QHash<quint64, int> m_Trunks;
};

CZNTUserFunc* addUserFunction(CFBDDoc& doc, int index)
{
    const int id = doc.mfi_CreateBlockItemsId('F', 0);
    // The number also names the function's sub-sheet: id 9900 gives 1, leaving 0 to the main
    // sheet.
    const int number = id - 9899;
    doc.mb_UFKindsFromLists = 0;
    // Eleven columns of nine, so the main sheet is the largest one.
    const QPoint at(200 + 160 * (index % 11), 80 + 140 * (index / 11));
    auto* uf = new CZNTUserFunc(at, unsigned(number), kFunctionInputs, 0, kFunctionOutputs, 0,
                                CZNTUserFunc::mfi_IconHeightFor(kFunctionInputs, kFunctionOutputs), &doc);
    uf->mf_SetWndId(0);
    doc.mfpC_NewFbdWnd(number, kFunctionInputs, 0, kFunctionOutputs, 0);
    doc.mf_AddBlockItem(id, uf);
    return uf;
}

} // namespace

// The parent must be the id of a wire already in the document, or negative for a trunk.
CZNTConnect* addWire(CFBDDoc& doc, CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin, int parent)
{
    auto* wire = new CZNTConnect(DocRect(), &doc);
    const int id = doc.mfi_CreateConnectObjsId();
    wire->mf_SetId(id);
    wire->mf_SetWndId(from->mfi_GetWndId());
    wire->mf_SetFromPin(from->mfui_GetDeviceLetter(), from->mfui_GetDeviceNo(), fromPin);
    wire->mf_SetFromPinId(from->mfi_GetId());
    wire->mf_SetToPin(to->mfui_GetDeviceLetter(), to->mfui_GetDeviceNo(), toPin);
    wire->mf_SetToPinId(to->mfi_GetId());
    wire->mf_SetParentWireId(parent);
    doc.mf_AddConnectObj(id, wire);
    // The output pin records just its trunk; a branch is reached through the parent's list. The
    // input pin records its own wire either way.
    if (parent >= 0)
        doc.mfpC_GetConnectObj(parent)->mf_AddSubWire(id);
    else
        from->mfpC_GetPinObj(fromPin)->mf_SetPinConnect(id);
    to->mfpC_GetPinObj(toPin)->mf_SetPinConnect(id);
    return wire;
}

CZNTProgram makeLargeProgram()
{
    CZNTProgram program = newSecondSeriesProgram();
    if (!program)
        return program;
    CFBDDoc& doc = *program.mp_Fbd;
    // The main sheet's frame widened to hold the functions' eleven columns.
    CZNTFbdBaseRect* frame = doc.mfpC_GetFBDWindow(0)->mfpC_GetBaseRect();
    DocRect area = frame->mfC_GetRect();
    // The last function, index 98, is in column 10, row 8, at (1800, 1200), so this leaves 300 and
    // 250 beyond its position. A larger frame is kept.
    area.right = std::max(area.right, 2100);
    area.bottom = std::max(area.bottom, 1450);
    frame->mf_SetRect(area);
    std::vector<CZNTBlockItem*> inputs;
    for (const auto& e : doc.m_BlockItems)
        if (e.value && e.value->mfi_GetWndId() == 0 && e.value->mfui_GetDeviceLetter() == 'I')
            inputs.push_back(e.value);
    std::vector<CZNTUserFunc*> functions;
    Wiring wiring(doc);
    for (int k = 0; k < kUserFunctions; ++k) {
        CZNTUserFunc* uf = addUserFunction(doc, k);
        // Inputs from the input signals and from the outputs of earlier functions.
        for (int pin = 0; pin < kFunctionInputs; ++pin) {
            // For k = 3, pin 1 takes function 2 and pin 5 function 0; pin 7 gives -1 and falls
            // back to an input signal.
            const int earlier = k - 1 - pin / 2;
            if (earlier >= 0 && pin % 2 == 1)
                wiring.connect(functions[size_t(earlier)], kFunctionInputs + pin % kFunctionOutputs, uf, pin);
            else if (!inputs.empty())
                wiring.connect(inputs[size_t(k + pin) % inputs.size()], 0, uf, pin);
        }
        // Added after its wiring, so the list holds just the functions a later one may draw from.
        functions.push_back(uf);
    }
    return program;
}

// The program must not be empty, since its document is read without a check.
LargeProgramSize sizeOf(const CZNTProgram& program)
{
    LargeProgramSize size;
    const CFBDDoc& doc = *program.mp_Fbd;
    size.sheets = doc.m_FbdWnds.GetCount();
    size.blocks = doc.m_BlockItems.GetCount();
    for (const auto& e : doc.m_BlockItems)
        size.userFunctions += e.value && e.value->mfui_GetDeviceLetter() == 'F' ? 1 : 0;
    size.wires = doc.m_ConnectItems.GetCount();
    return size;
}
