#pragma once
// A program built by hand as the editor leaves it: blocks numbered as the
// editor numbers them, wires between two pins (both pins hold a wire, it lies
// on the to-block's sheet), input signals and user functions with their
// sheets.
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/doc.h"
#include "model/fbddoc.h"
#include "model/iorect.h"
#include "model/pin.h"
#include "model/sig.h"
#include "model/sourcetrace.h"
#include "model/userfunc.h"

#include <gtest/gtest.h>

namespace kal::testfakes {

// A block made by the test, added to the document as block number `number`
// on sheet `wnd`; returns it.
template <class Block>
Block* AddBlock(CZNTDoc& doc, Block* block, unsigned number, int wnd = 0)
{
    const int id = doc.mfi_CreateBlockItemsId('B', number);
    block->mf_SetId(id);
    block->mf_SetWndId(wnd);
    doc.mf_AddBlockItem(id, block);
    return block;
}

// A block made by the test, added under the next free block number as the
// editor numbers blocks (its number is its id) on sheet `wnd`; the document
// must take it. Returns it.
template <class Block>
Block* AddUnderNextNumber(CZNTDoc& doc, Block* block, int wnd = 0)
{
    const int id = doc.mfi_CreateBlockItemsId('B', 0);
    block->mf_SetId(id);
    block->mf_SetDeviceNum(unsigned(id));
    block->mf_SetWndId(wnd);
    EXPECT_TRUE(doc.mf_AddBlockItem(id, block)) << id;
    return block;
}

// Whether a new block's pins are made once more before it is added, as the
// editor's palette does.
enum class Pins { AsBuilt, Created };

// A new block of class `Block` at `at` on sheet `wnd`, under the next free
// block number (its number is its id); the document must take it. Returns
// it, or null (the test failed) when the document refused it.
template <class Block>
Block* NewBlock(CZNTDoc& doc, QPoint at, int wnd = 0, Pins pins = Pins::AsBuilt)
{
    const int id = doc.mfi_CreateBlockItemsId('B', 0);
    auto* block = new Block(at, unsigned(id), &doc);
    block->mf_SetId(id);
    block->mf_SetWndId(wnd);
    if (pins == Pins::Created)
        block->mf_CreatePins();
    const bool taken = doc.mf_AddBlockItem(id, block);
    EXPECT_TRUE(taken) << id;
    if (taken)
        return block;
    delete block;
    return nullptr;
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

// A signal with picture `icon` in slot <letter><number> of the main sheet,
// in place of the vacant one there; returns it. An input slot's signal has
// one output pin, an output slot's one input pin. Its pin carries a word
// where the palette's signal of that picture does (an analog input, a
// meter), else a bit.
inline CZNTSig* PutSlotSignal(CFBDDoc& doc, unsigned letter, unsigned number, const QByteArray& icon)
{
    const int id = doc.mfi_CreateBlockItemsId(letter, number);
    CZNTBlockItem* vacant = doc.mfpC_GetBlockItem(id);
    doc.mf_RemoveBlockItem(id);
    delete vacant;
    const bool input = letter == 'I';
    auto* sig = new CZNTSig(doc.mfpC_GetIoRect(letter, number, 0)->mfC_GetRect().TopLeft(), icon, letter, number, 0,
                            input ? 0 : 1, &doc);
    if (IsAnalogSignal(sig)) {
        sig->mf_SetDeviceType(1);
        sig->mf_CreatePins();
    }
    sig->mf_SetId(id);
    doc.mf_AddBlockItem(id, sig);
    return sig;
}

inline CZNTSig* PutInputSignal(CFBDDoc& doc, unsigned number, const QByteArray& icon) { return PutSlotSignal(doc, 'I', number, icon); }
inline CZNTSig* PutOutputSignal(CFBDDoc& doc, unsigned number, const QByteArray& icon) { return PutSlotSignal(doc, 'O', number, icon); }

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
