/*
 * Builds one program whose main sheet holds 200 gates in ten rows of twenty, then wires each
 * gate's four inputs to the outputs of other gates. All gates are made before the first wire,
 * because a wire may start at a gate with a higher index than the one it ends at. Wiring remembers
 * the first wire that leaves a gate, so later wires from the same output become branches of it.
 * The two functions at the end read the object counts and the image size back from the finished
 * program.
 */
#include "densesheet.h"

#include "common/sheetbench.h"
#include "blocks/logic/gates.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/pin.h"

#include <QHash>

#include <vector>

namespace {

constexpr int kGates = 200;
constexpr int kColumns = 20;
constexpr int kOutputPin = 4;

CZNTBlockItem* addGate(CFBDDoc& doc, int index)
{
    const int id = doc.mfi_CreateBlockItemsId('B', 0);
    // Fills the rows from left to right: index 21 is column 1 of row 1, at (190, 210), and the
    // last gate, 199, is at (1990, 1330).
    const QPoint at(90 + 100 * (index % kColumns), 70 + 140 * (index / kColumns));
    CZNTBlockItem* gate = nullptr;
    switch (index % 4) {
    case 0: gate = new CZNTFuncAnd(at, unsigned(id), &doc); break;
    case 1: gate = new CZNTFuncOr(at, unsigned(id), &doc); break;
    case 2: gate = new CZNTFuncNand(at, unsigned(id), &doc); break;
    default: gate = new CZNTFuncNor(at, unsigned(id), &doc); break;
    }
    gate->mf_SetId(id);
    gate->mf_SetWndId(0);
    gate->mf_CreatePins();
    gate->mf_SetComment("gate " + QByteArray::number(index));
    doc.mf_AddBlockItem(id, gate);
    return gate;
}

// Wires from one output pin: the first is the trunk, the others branch off it.
class Wiring {
public:
    explicit Wiring(CFBDDoc& doc) : m_Doc(doc) {}

    CZNTConnect* connect(CZNTBlockItem* from, CZNTBlockItem* to, int toPin)
    {
        // -1 means this output has no wire yet; it is also stored as the parent id, which marks
        // the new wire as a trunk.
        const int trunk = m_Trunks.value(from->mfi_GetId(), -1);
        auto* wire = new CZNTConnect(DocRect(), &m_Doc);
        const int id = m_Doc.mfi_CreateConnectObjsId();
        wire->mf_SetId(id);
        wire->mf_SetWndId(0);
        wire->mf_SetFromPin(from->mfui_GetDeviceLetter(), from->mfui_GetDeviceNo(), kOutputPin);
        wire->mf_SetFromPinId(from->mfi_GetId());
        wire->mf_SetToPin(to->mfui_GetDeviceLetter(), to->mfui_GetDeviceNo(), toPin);
        wire->mf_SetToPinId(to->mfi_GetId());
        wire->mf_SetParentWireId(trunk);
        wire->mf_SetWidth(2); // a bit wire, as the editor draws one
        m_Doc.mf_AddConnectObj(id, wire);
        // The output pin records only its trunk. A branch is listed with the trunk instead, so the
        // pin's entry is not overwritten.
        if (trunk >= 0) {
            m_Doc.mfpC_GetConnectObj(trunk)->mf_AddSubWire(id);
        } else {
            from->mfpC_GetPinObj(kOutputPin)->mf_SetPinConnect(id);
            m_Trunks.insert(from->mfi_GetId(), id);
        }
        to->mfpC_GetPinObj(toPin)->mf_SetPinConnect(id);
        // The route is worked out last, when both ends, the parent and the pins' connections are
        // set.
        wire->mf_CalcWires();
        return wire;
    }

private:
    CFBDDoc& m_Doc;
    QHash<int, int> m_Trunks;
};

} // namespace

CZNTProgram makeDenseSheetProgram()
{
    CZNTProgram program = newSecondSeriesProgram();
    // An empty program goes back to the caller before mp_Fbd is dereferenced.
    if (!program)
        return program;
    CFBDDoc& doc = *program.mp_Fbd;
    doc.mfpC_GetFBDWindow(0)->mfpC_GetBaseRect()->mf_SetRect(DocRect(42, 42, 2115, 1447));
    std::vector<CZNTBlockItem*> gates;
    for (int k = 0; k < kGates; ++k)
        gates.push_back(addGate(doc, k));
    Wiring wiring(doc);
    // Each input from a gate a little before or after: short wires along a
    // row, long ones across rows.
    static constexpr int kSourceOffsets[4] = {1, 3, kColumns + 1, 2 * kColumns - 3};
    // Adding kGates keeps the dividend positive for the first gates: gate 0 takes pin 0 from gate
    // 199 and pin 3 from gate 163. The four offsets differ, so each output feeds four inputs,
    // which gives 200 trunks and 600 branches.
    for (int k = 0; k < kGates; ++k)
        for (int pin = 0; pin < 4; ++pin)
            wiring.connect(gates[size_t((k + kGates - kSourceOffsets[pin]) % kGates)], gates[size_t(k)], pin);
    return program;
}

DenseSheetSize sizeOf(const CZNTProgram& program)
{
    DenseSheetSize size;
    size.blocks = program.mp_Fbd->m_BlockItems.GetCount();
    size.wires = program.mp_Fbd->m_ConnectItems.GetCount();
    return size;
}

QSize denseSheetPixels(const CZNTProgram& program)
{
    // The margin of 20 pixels beyond the right and bottom edges turns 2115 x 1447 into 2135 x
    // 1467.
    const DocRect base = program.mp_Fbd->mfpC_GetFBDWindow(0)->mfpC_GetBaseRect()->mfC_GetRect();
    return {base.right + 20, base.bottom + 20};
}
