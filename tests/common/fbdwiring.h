#pragma once
// A wire drawn by hand between two pins of an FBD document, as the editor
// leaves it: both pins hold it, it lies on the to-block's sheet.
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/iorect.h"
#include "model/pin.h"
#include "model/sig.h"
#include "model/userfunc.h"

namespace kal::testfakes {

// A new block on the main sheet as block number `number`; returns it.
template <class Block>
Block* AddBlock(CFBDDoc& doc, Block* block, unsigned number)
{
    const int id = doc.mfi_CreateBlockItemsId('B', number);
    block->mf_SetId(id);
    block->mf_SetWndId(0);
    doc.mf_AddBlockItem(id, block);
    return block;
}

inline CZNTConnect* AddWire(CFBDDoc& doc, CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin)
{
    auto* wire = new CZNTConnect(DocRect(), &doc);
    const int id = doc.mfi_CreateConnectObjsId();
    wire->mf_SetId(id);
    wire->mf_SetWndId(to->mfi_GetWndId());
    wire->mf_SetFromPin(from->mfui_GetDeviceLetter(), from->mfui_GetDeviceNo(), fromPin);
    wire->mf_SetFromPinId(from->mfi_GetId());
    wire->mf_SetToPin(to->mfui_GetDeviceLetter(), to->mfui_GetDeviceNo(), toPin);
    wire->mf_SetToPinId(to->mfi_GetId());
    wire->mfp_GetPoints() = {QPoint(10 * id, 20), QPoint(10 * id + 40, 20)};
    doc.mf_AddConnectObj(id, wire);
    from->mfpC_GetPinObj(fromPin)->mf_SetPinConnect(id);
    to->mfpC_GetPinObj(toPin)->mf_SetPinConnect(id);
    return wire;
}

// The `nth` pin of `block` (counted from 0) whose type is `type`, or -1.
inline int PinOfType(const CZNTBlockItem* block, int type, int nth = 0)
{
    for (int i = 0; i < block->mfi_GetNoOfPins(); ++i)
        if (block->mfpC_GetPinObj(i)->mfi_GetPinType() == type && nth-- == 0)
            return i;
    return -1;
}

// An input signal with picture `icon` in slot I<number> of the main sheet,
// in place of the vacant one there; returns it.
inline CZNTSig* PutInputSignal(CFBDDoc& doc, unsigned number, const QByteArray& icon)
{
    const int id = doc.mfi_CreateBlockItemsId('I', number);
    CZNTBlockItem* vacant = doc.mfpC_GetBlockItem(id);
    doc.mf_RemoveBlockItem(id);
    delete vacant;
    auto* sig = new CZNTSig(doc.mfpC_GetIoRect('I', number, 0)->mfC_GetRect().TopLeft(), icon, 'I', number, 1, 0, &doc);
    sig->mf_SetId(id);
    doc.mf_AddBlockItem(id, sig);
    return sig;
}

// A new user function with one bit and one word input and output, on sheet
// `wnd` at `position`, and its own sheet; returns it.
inline CZNTUserFunc* AddUserFunction(CFBDDoc& doc, QPoint position, int wnd = 0)
{
    const int id = doc.mfi_CreateBlockItemsId('F', 0);
    const int number = id - 9899;
    doc.mb_UFKindsFromLists = 0;
    auto* uf = new CZNTUserFunc(position, number, 1, 1, 1, 1, CZNTUserFunc::mfi_IconHeightFor(2, 2), &doc);
    uf->mf_SetId(id);
    uf->mf_SetWndId(wnd);
    doc.mfpC_NewFbdWnd(number, 1, 1, 1, 1);
    doc.mf_AddBlockItem(id, uf);
    return uf;
}

} // namespace kal::testfakes
