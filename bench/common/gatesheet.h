#pragma once
// Gates and wires put straight onto the main sheet of a program, for the
// editor's benchmarks.
#include "blocks/logic/gates.h"
#include "model/connect.h"
#include "model/fbddoc.h"

#include <QPoint>

inline CZNTFuncAnd* addGate(CFBDDoc* doc, int number, QPoint at)
{
    auto* gate = new CZNTFuncAnd(at, unsigned(number), doc);
    gate->mf_SetId(number);
    gate->mf_SetWndId(0);
    gate->mf_CreatePins();
    doc->m_BlockItems.SetAt(quint16(number), gate);
    return gate;
}

// A wire from an output pin of one gate to an input pin of another.
inline void addWire(CFBDDoc* doc, CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin)
{
    auto* wire = new CZNTConnect(DocRect(0, 0, 0, 0), doc);
    const int id = doc->mfi_CreateConnectObjsId();
    wire->mf_SetId(id);
    wire->mf_SetWndId(0);
    wire->mf_SetFromPin('B', from->mfui_GetDeviceNo(), fromPin);
    wire->mf_SetFromPinId(from->mfi_GetId());
    wire->mf_SetToPin('B', to->mfui_GetDeviceNo(), toPin);
    wire->mf_SetToPinId(to->mfi_GetId());
    wire->mf_SetWidth(2);
    doc->mf_AddConnectObj(id, wire);
    wire->mf_CalcWires();
}
