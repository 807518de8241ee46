/*
 * Holds a program's blocks, wires and sheets in maps keyed by 16-bit ids, hands out wire ids and
 * mirrors linkable blocks into the table behind m_pVirtualDevice. A block enters through
 * mfb_EnterBlockItem and leaves through mf_RemoveBlockItem, which update the map first or last and
 * the link table with it. Flags shared by these paths decide how much happens: mb_RegisterDevices
 * opens the table, while mb_BulkRemove and mb_Preparing hold it still during teardown and code
 * generation. Sheets find their contents by window id, and a user function's device number is the
 * window id of its sub-sheet. Whatever is still in the maps at the end is deleted by the
 * destructor, in a fixed order.
 */
#include "model/fbddoc.h"
#include "model/displaypasswords.h"

#include "kinds/blockkinds.h"
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/dispmgrcell.h"
#include "model/fbdbaserect.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"
#include "model/mapvalues.h"
#include "model/messages.h"
#include "model/pin.h"
#include "model/settingsstore.h"
#include "model/sig.h"
#include "model/viewservices.h"
#include "model/virtualdevice.h"
#include "platform/codepage.h"
#include "platform/strings.h"

#include <algorithm>

using kal::model::CZNTSettings;
using kal::model::ShowError;

KAL_IMPLEMENT_SERIAL(CFBDDoc, CZNTDoc, 0)

namespace {

// Blocks whose word values can be bound to word link points.
bool hasLinkWordValues(unsigned code)
{
    // A code without a kind entry counts as having no word values, so such a block gets no entry
    // in the word maps.
    const BlockKind* kind = FindBlockKind(int(code));
    return kind && kind->linkWordValues;
}

// Blocks that are never entered into the link-device table themselves.
bool isUnlinkable(unsigned code)
{
    // Here a missing kind entry has the opposite effect: an unknown code is not unlinkable, and
    // mf_RegisterBlock goes on to enter it in a bit map.
    const BlockKind* kind = FindBlockKind(int(code));
    return kind && !kind->linkDevice;
}

} // namespace

CFBDDoc* mfpC_FbdDocOf(CZNTDoc* doc)
{
    // Null comes back both for a null document and when the document's FBD part is of another
    // class, so callers have to test the result.
    return doc ? dynamic_cast<CFBDDoc*>(doc->mfpC_GetFbdDoc()) : nullptr;
}

CFBDDoc::CFBDDoc()
{
    mdw_WireOnColor = unsigned(CZNTSettings::mfi_ReadInt("WireOnColor", 255));
    mdw_WireOffColor = unsigned(CZNTSettings::mfi_ReadInt("WireOffColor", 0xFF0000));
    mdw_WireEditColor = unsigned(CZNTSettings::mfi_ReadInt("WireEditColor", 0));
    mb_BoolOperator = CZNTSettings::mfi_ReadInt("BoolOperatorFlag", 1);
    // The colours as read are remembered so that the destructor can compare each one and write
    // back just those that differ.
    mC_ReadColors = {mdw_WireOnColor, mdw_WireOffColor, mdw_WireEditColor};
    m_pVirtualDevice = new CZNTVirtualDevice(this);
    // A new program's messages are kept 24 hours.
    mC_SmsSettings.mC_HourWeek = kal::platform::toCp1251(kal::platform::LoadString(61810));
    mC_SmsSettings.mC_MinDay = kal::platform::toCp1251(kal::platform::LoadString(61811));
    // The period is text made of amount, unit, amount, unit. It is put together from the two unit
    // strings, so they have to be loaded first.
    mC_SmsSettings.mC_ValidPeriod = "24 " + mC_SmsSettings.mC_HourWeek + " 0 " + mC_SmsSettings.mC_MinDay;
    mi_ZoomIndex = 2;
}

CFBDDoc::~CFBDDoc()
{
    // Only colours changed since they were read go back to the settings.
    if (mdw_WireOnColor != mC_ReadColors[0])
        CZNTSettings::mf_WriteInt("WireOnColor", int(mdw_WireOnColor));
    if (mdw_WireOffColor != mC_ReadColors[1])
        CZNTSettings::mf_WriteInt("WireOffColor", int(mdw_WireOffColor));
    if (mdw_WireEditColor != mC_ReadColors[2])
        CZNTSettings::mf_WriteInt("WireEditColor", int(mdw_WireEditColor));
    // Nothing is registered or unregistered while the program goes.
    mb_BulkRemove = 1;
    // With both flags set, mf_InsertBlkIntoCommnDevice returns at once and mf_RemoveBlockItem no
    // longer calls mf_RemoveDevice for the item it takes out.
    mb_RegisterDevices = 0;
    // The table's maps point at blocks that are deleted further down, so they are emptied while
    // those blocks still exist.
    m_pVirtualDevice->mf_RemoveAll();
    m_PastedUserFuncs.RemoveAll();
    // The wires go first, all at once: each sheet taking out its own looked
    // through all of the document's wires for every one of them. Nothing
    // deleted later reaches a wire other than through the document.
    m_ConnectItems.deleteAll();
    // The main sheet takes its objects with it; sub-sheets and whatever
    // else is left (display-manager items) follow.
    if (CFBDWnd* main = m_FbdWnds.Lookup(0)) {
        // The key goes before the object, so a lookup made while the sheet is being destroyed no
        // longer finds it. The loops below keep the same order.
        m_FbdWnds.RemoveKey(0);
        delete main;
    }
    // Deleting a sheet or block only ever takes others out, so one list of
    // the keys gives the order of always taking the first one left.
    for (const quint16 key : m_FbdWnds.keys()) {
        // The key list is a snapshot, and deleting an earlier sheet may have taken this one out
        // already. The fresh lookup keeps it from being deleted twice.
        if (CFBDWnd* sheet = m_FbdWnds.Lookup(key)) {
            m_FbdWnds.RemoveKey(key);
            delete sheet;
        }
    }
    for (const quint16 key : m_BlockItems.keys()) {
        if (CZNTBlockItem* item = m_BlockItems.Lookup(key)) {
            m_BlockItems.RemoveKey(key);
            delete item;
        }
    }
    // The table object has to outlive the blocks: mf_RemoveBlockItem on a user function reaches it
    // through mf_RemoveUserFuncFromDedCommn even while mb_BulkRemove is set.
    delete m_pVirtualDevice;
    m_pVirtualDevice = nullptr;
}

bool CFBDDoc::OnNewDocument()
{
    SetTitle(kal::platform::LoadString(13132));
    // The controller type is the one its maker set (type 0 unless set).
    mf_SetSeriesComFormat();
    // The main sheet starts with no slots at all; mf_LayOutNewMainSheet adds them in a separate
    // call, from the target type.
    CFBDWnd* main = mfpC_NewFbdWnd(0, 0, 0, 0, 0);
    if (!main)
        return false;
    mb_CreatedNew = 1;
    mb_Loaded = 1;
    // Cleared last, so that a change mark set while the sheet was being made does not leave a new
    // program looking edited.
    SetModifiedFlag(false);
    return true;
}

void CFBDDoc::mf_LayOutNewMainSheet()
{
    CFBDWnd* main = mfpC_GetFBDWindow(0);
    if (!main)
        return;
    int inputs = 0, outputs = 0, expInputs = 0, expOutputs = 0;
    // For type 4 this gives 8 inputs, 6 outputs, 4 expansion inputs and no expansion outputs. The
    // base slots are added first and the expansion slots after them.
    mf_CalculateIO(int(mui_TargetPLC), inputs, outputs, expInputs, expOutputs);
    main->mf_AddIoRects(inputs, outputs, 0, 0);
    main->mf_CreateExpansionIoRects(expInputs, expOutputs);
}

// ---------------------------------------------------------------- items

bool CFBDDoc::mf_AddBlockItem(int id, CZNTBlockItem* item)
{
    // On success the document holds the item. On failure it is not filed under this id and still
    // belongs to the caller, which must delete or reuse it; mfpC_CreateVacantSignal relies on
    // this.
    if (!mfb_EnterBlockItem(id, item))
        return false;
    // The fit is tested with the item already entered, and a program that has become too large
    // gets it taken out again. Items that are not registered skip the test.
    if (mfb_RegistersDevice(item) && !mfb_ProgramFits()) {
        // The flag makes the message appear once; further refusals are silent until mf_SetAskOnce
        // turns it on again.
        if (mb_MemFullMsg) {
            ShowError(13335);
            mb_MemFullMsg = 0;
        }
        mf_RemoveBlockItem(id);
        // Only a block's own number goes back; a signal's or a function's
        // id is not one of the block numbers.
        if (item->mfui_GetDeviceLetter() == 'B')
            mf_GiveBackBlockId(id);
        return false;
    }
    return true;
}

bool CFBDDoc::mfb_PutBackBlockItem(int id, CZNTBlockItem* item)
{
    // No fit test is made here, so an item that belonged to the program returns even when memory
    // is short. The one reason for refusal is another item under the id.
    return mfb_EnterBlockItem(id, item);
}

bool CFBDDoc::mfb_RegistersDevice(const CZNTBlockItem* item) const
{
    // Vacant signals stay out of the table, as they do in mf_ResetCommunicationManager, and
    // nothing is entered while the diagram is flattened for code generation.
    return mb_RegisterDevices && !item->mfb_IsVacantSig() && !mb_Preparing;
}

// Puts the item into the map and the link-device table and shows the used
// memory; the memory decides nothing here.
bool CFBDDoc::mfb_EnterBlockItem(int id, CZNTBlockItem* item)
{
    // Another item under the id would be lost from the program and never
    // freed: the newcomer is refused and stays with the caller.
    if (CZNTBlockItem* held = m_BlockItems.Lookup(quint16(id)); held && held != item) {
        qWarning("document: id %d is taken by another item", id);
        return false;
    }
    m_BlockItems.SetAt(quint16(id), item);
    if (mfb_RegistersDevice(item)) {
        mf_InsertBlkIntoCommnDevice(item);
        mf_DisplayUsedMemory();
    }
    return true;
}

void CFBDDoc::mf_RemoveBlockItem(int id)
{
    // The item is taken out of the map but not deleted; ownership passes to the caller. An unknown
    // id is harmless for the lookup, since the block is tested before use.
    CZNTBlockItem* block = m_BlockItems.Lookup(quint16(id));
    // A user function has no entry of its own from mf_InsertBlkIntoCommnDevice; the blocks on its
    // sheet have. Those are what must leave the table when the function goes.
    if (block && !mb_Preparing && block->IsA() == TypeCode::UserFunc)
        mf_RemoveUserFuncFromDedCommn(block);
    m_BlockItems.RemoveKey(quint16(id));
    if (!mb_BulkRemove && !mb_Preparing && m_pVirtualDevice)
        m_pVirtualDevice->mf_RemoveDevice(id);
}

CZNTBlockItem* CFBDDoc::mfpC_GetBlockItem(int id) const
{
    // Keys are 16 bits wide. Without this test -1 would wrap to 65535 and 65536 to 0, and the
    // lookup could return an unrelated block.
    if (id < 0 || id > 0xFFFF)
        return nullptr;
    return m_BlockItems.Lookup(quint16(id));
}

CZNTBlockItem* CFBDDoc::mfpC_GetBlockItem(unsigned letter, unsigned number) const
{
    const bool slotLetter = letter == 'I' || letter == 'O' || letter == 'J' || letter == 'P';
    if (mi_CurWndId == 0 && slotLetter)
        return mfpC_GetBlockItem(const_cast<CFBDDoc*>(this)->mfi_CreateBlockItemsId(letter, number));
    // Signals of a sub-sheet have computed ids, 30 per sheet and direction: input 1 of sheet 1 is
    // 40001, input 1 of sheet 2 is 40031, and output 1 of sheet 1 is 50001.
    if (mi_CurWndId != 0 && (letter == 'I' || letter == 'O'))
        return mfpC_GetBlockItem(int(number) + 30 * mi_CurWndId + (letter == 'I' ? 39970 : 49970));
    // Other letters have no computed id here, so the whole map is searched and the first block
    // with this letter and number is taken.
    for (const auto& e : m_BlockItems)
        if (e.value && e.value->mfui_GetDeviceLetter() == letter && e.value->mfui_GetDeviceNo() == number)
            return e.value;
    return nullptr;
}

CZNTConnect* CFBDDoc::mfpC_GetConnectObj(int wireId) const
{
    if (wireId < 0 || wireId > 0xFFFF)
        return nullptr;
    return m_ConnectItems.Lookup(quint16(wireId));
}

void CFBDDoc::mf_ChangeWndIdofUserFuncItems(int oldWnd, int newWnd)
{
    CFBDWnd* sheet = m_FbdWnds.Lookup(quint16(oldWnd));
    if (!sheet)
        return;
    // The map is re-keyed before the sheet is told, so that lookups under the new window id
    // already find it during mf_ChangeWndId. The new id should be free.
    m_FbdWnds.RemoveKey(quint16(oldWnd));
    m_FbdWnds.SetAt(quint16(newWnd), sheet);
    sheet->mf_ChangeWndId(newWnd);
}

int CFBDDoc::mfi_GetBlockItemCount(int wndId) const
{
    int count = 0;
    for (const auto& e : m_BlockItems)
        count += e.value && e.value->mfi_GetWndId() == wndId ? 1 : 0;
    return count;
}

int CFBDDoc::mfi_GetConnectObjCount(int wndId) const
{
    int count = 0;
    for (const auto& e : m_ConnectItems)
        count += e.value && e.value->mfi_GetWndId() == wndId ? 1 : 0;
    return count;
}

void CFBDDoc::mf_UpdateReNumBlk()
{
    // Just the connected word inputs are told of their wire again; outputs, bit pins and vacant
    // pins are passed over.
    for (CZNTBlockItem* block : valuesOf(m_BlockItems)) {
        for (int i = 0; i < block->mfi_GetNoOfPins(); ++i) {
            CZNTPin* pin = block->mfpC_GetPinObj(i);
            if (pin && pin->mfb_IsInputPin() && !pin->mfb_IsBitPin() && !pin->mfb_IsPinVacant())
                block->mf_WireConnected(i);
        }
    }
}

// ---------------------------------------------------------------- wire ids

int CFBDDoc::mfi_CreateConnectObjsId()
{
    // Ids are counted upwards until 998 has been given out. After that the lowest unused id is
    // searched for, and -1 with a message means that 0 to 998 are all in use.
    if (mi_NextConnectId <= kLastWireId) {
        mb_SearchFreeConnectId = 0;
        return mi_NextConnectId++;
    }
    mb_SearchFreeConnectId = 1;
    // An id found by searching is not reserved: a second call before the wire is filed returns the
    // same one.
    for (int id = 0; id <= kLastWireId; ++id)
        if (!m_ConnectItems.Contains(quint16(id)))
            return id;
    ShowError(13079, QStringLiteral("999"));
    return -1;
}

void CFBDDoc::mf_DecreamentConnectObjsId()
{
    // Takes back the last id that came from the counter. An id found by searching did not move the
    // counter, so there is nothing to undo.
    if (!mb_SearchFreeConnectId && mi_NextConnectId > 0)
        --mi_NextConnectId;
}

void CFBDDoc::mf_CalcConObjsIdAfterSerialize()
{
    // The counter is raised past the highest id in use and never lowered: wires 0, 1 and 7 make
    // the next id 8.
    for (const auto& e : m_ConnectItems)
        if (int(e.key) >= mi_NextConnectId)
            mi_NextConnectId = int(e.key) + 1;
}

void CFBDDoc::mf_UpdateIdAfterCreation()
{
    mf_UpdateIdsAfterLoad();
    mf_CalcConObjsIdAfterSerialize();
}

int CFBDDoc::mfi_GetMissingKey(int start) const
{
    // The result is the first unused id from start on; when there is no gap it is mi_NextConnectId
    // or, if start lies beyond that, start itself.
    int id = start;
    while (id < mi_NextConnectId && m_ConnectItems.Contains(quint16(id)))
        ++id;
    return id;
}

void CFBDDoc::mf_RenumberId(int gap)
{
    // While this is set mfb_IsRebuilding answers true, so objects that ask can tell a change of
    // ids from an edit.
    mb_ChangingIds = 1;
    bool moved = false;
    for (int id = gap + 1; id < mi_NextConnectId && !moved; ++id) {
        CZNTConnect* wire = m_ConnectItems.Lookup(quint16(id));
        if (!wire)
            continue;
        m_ConnectItems.RemoveKey(quint16(id));
        wire->mf_SetId(gap);
        m_ConnectItems.SetAt(quint16(gap), wire);
        // Pins name a wire by its id, so they are updated once the wire carries the new id and is
        // filed under it.
        wire->mf_UpdatePinInfo();
        moved = true;
    }
    // No wire lies above the gap, so the ids are closed up and the counter drops to the gap. This
    // is also what ends the loop in mf_RenumberConnectObjs.
    if (!moved)
        mi_NextConnectId = gap;
    mb_ChangingIds = 0;
}

void CFBDDoc::mf_RenumberConnectObjs()
{
    // Each pass fills the lowest gap with the next wire above it. With wires 0, 2 and 5 and a
    // counter of 6, wire 2 becomes 1, wire 5 becomes 2, and the third pass finds nothing to move
    // and sets the counter to 3.
    int i = 0;
    for (;;) {
        const int gap = mfi_GetMissingKey(i);
        if (gap >= mi_NextConnectId)
            break;
        mf_RenumberId(gap);
        i = gap + 1;
    }
}

// ---------------------------------------------------------------- sheets

CZNTSig* CFBDDoc::mfpC_CreateVacantSignal(CZNTFbdIoRect* slot)
{
    unsigned letter = 0, number = 0;
    slot->mf_GetDeviceInfo(letter, number);
    const int wndId = slot->mfi_GetWndId();
    QByteArray icon = "VACANT WHITE";
    unsigned sigLetter = letter;
    int word = 0, output = 0;
    if (wndId == 0) {
        if (letter == 'I' || letter == 'J') {
        } else if (letter == 'P') {
            output = 1;
        } else {
            sigLetter = 'O';
            output = 1;
        }
    } else {
        const bool input = letter == 'I';
        const QList<qint32>& kinds = input ? m_UFInputKinds : m_UFOutputKinds;
        const int index = int(number) - 1;
        // Kind 0 means a word pin. A number outside the list counts as kind 1, a bit pin. With the
        // kinds 1, 1, 0, pin 3 reads index 2 and gets the word icon.
        const int kind = index >= 0 && index < kinds.size() ? kinds.at(index) : 1;
        sigLetter = input ? 'I' : 'O';
        output = input ? 0 : 1;
        word = kind == 0 ? 1 : 0;
        icon = word ? "SUBFBD WORD IO PIN" : "SUBFBD IO PIN";
    }
    auto* sig = new CZNTSig(slot->mfC_GetRect().TopLeft(), icon, sigLetter, number, word, output, this);
    sig->mf_SetWndId(wndId);
    sig->mf_SetId(slot->mfi_GetId());
    // A slot whose id another item holds (a damaged file or function file
    // put it there) keeps that item; the signal made for it goes again.
    if (!mf_AddBlockItem(slot->mfi_GetId(), sig)) {
        delete sig;
        return nullptr;
    }
    slot->mf_SetIconPresent(true);
    return sig;
}

CFBDWnd* CFBDDoc::mfpC_NewFbdWnd(int wndId, int bitInputs, int wordInputs, int bitOutputs, int wordOutputs)
{
    // Window ids 0 to 100 are accepted, 0 being the main sheet. The display manager's negative id
    // is refused here like any other out of range.
    if (wndId < 0 || wndId > 100) {
        ShowError(13299);
        return nullptr;
    }
    auto* sheet = new CFBDWnd(this, wndId, bitInputs, wordInputs, bitOutputs, wordOutputs, 0, 0);
    // From here on the sheet belongs to the document, whose destructor deletes it if it is still
    // in the map.
    m_FbdWnds.SetAt(quint16(wndId), sheet);
    return sheet;
}

void CFBDDoc::mf_AddFbdWnd(int wndId, CFBDWnd* sheet) { m_FbdWnds.SetAt(quint16(wndId), sheet); }
// The sheet is not deleted; once out of the map it is beyond the destructor's reach and the caller
// has to look after it.
void CFBDDoc::mf_RemoveFbdWnd(int wndId) { m_FbdWnds.RemoveKey(quint16(wndId)); }

CFBDWnd* CFBDDoc::mfpC_GetFBDWindow(int wndId) const
{
    if (wndId < 0 || wndId > 0xFFFF)
        return nullptr;
    return m_FbdWnds.Lookup(quint16(wndId));
}

std::vector<CZNTFbdIoRect*> CFBDDoc::mf_GetIoRects(int wndId) const
{
    CFBDWnd* sheet = mfpC_GetFBDWindow(wndId);
    if (!sheet)
        return {};
    return valuesOf(sheet->mf_GetIoRectsMap());
}

CZNTFbdIoRect* CFBDDoc::mfpC_GetIoRect(unsigned letter, unsigned number, int wndId) const
{
    CFBDWnd* sheet = mfpC_GetFBDWindow(wndId);
    return sheet ? sheet->mfpC_GetIoRect(letter, int(number)) : nullptr;
}

DocRect CFBDDoc::mfC_GetBaseRect(int wndId) const
{
    CFBDWnd* sheet = mfpC_GetFBDWindow(wndId);
    if (!sheet || !sheet->mfpC_GetBaseRect())
        return DocRect(0, 0, 0, 0);
    return sheet->mfpC_GetBaseRect()->mfC_GetRect();
}

void CFBDDoc::mf_AdjustIORects(int bitInputs, int wordInputs, int bitOutputs, int wordOutputs, int wndId)
{
    if (CFBDWnd* sheet = mfpC_GetFBDWindow(wndId))
        sheet->mf_AdjustIORects(bitInputs, wordInputs, bitOutputs, wordOutputs);
}

void CFBDDoc::mf_CalculateIO(int type, int& inputs, int& outputs, int& expInputs, int& expOutputs)
{
    struct Counts { int in, out, expIn, expOut; };
    // The index is the controller type and the columns are inputs, outputs, expansion inputs and
    // expansion outputs. Type 7, for example, has 15 inputs, 9 outputs and 4 expansion inputs.
    static constexpr Counts table[10] = {{4, 2, 0, 0}, {6, 4, 0, 0}, {12, 8, 0, 0}, {8, 6, 0, 0}, {8, 6, 4, 0},
                                         {8, 6, 0, 4}, {15, 9, 0, 0}, {15, 9, 4, 0}, {15, 9, 0, 4}, {6, 4, 0, 0}};
    // The results are zeroed before the range test, so an unknown type yields no slots instead of
    // leaving the caller's old values.
    inputs = outputs = expInputs = expOutputs = 0;
    if (type < 0 || type > 9)
        return;
    inputs = table[type].in;
    outputs = table[type].out;
    expInputs = table[type].expIn;
    expOutputs = table[type].expOut;
}

void CFBDDoc::mf_CalculateIO(int type, int& inputs, int& outputs) const
{
    int ei = 0, eo = 0;
    mf_CalculateIO(type, inputs, outputs, ei, eo);
}

void CFBDDoc::mf_GetBaseIoCounts(int& inputs, int& outputs) const { mf_CalculateIO(int(mui_TargetPLC), inputs, outputs); }

bool CFBDDoc::mfb_IsUserFuncBitPin(int wndId, bool input, int pinNumber) const
{
    Q_UNUSED(wndId);
    const QList<qint32>& kinds = input ? m_UFInputKinds : m_UFOutputKinds;
    const int index = pinNumber - 1;
    // A pin outside the list counts as a bit pin, the same default mfpC_CreateVacantSignal uses.
    // The two must agree, or a signal's kind and its pin's kind would differ.
    return !(index >= 0 && index < kinds.size() && kinds.at(index) == 0);
}

// ---------------------------------------------------------------- link-device table

void CFBDDoc::mf_RegisterBlock(CZNTBlockItem* block)
{
    const unsigned code = block->IsA();
    if (isUnlinkable(code) || !mb_RegisterDevices)
        return;
    const quint16 key = quint16(block->mfi_GetId());
    // A gain block gets no entry in the bit maps. Other linkable blocks are entered in exactly one
    // of the two, bound or candidate.
    if (code != TypeCode::Gain) {
        if (block->mfb_GetBitLinkBound())
            m_pVirtualDevice->mf_GetBoundBits().SetAt(key, block);
        else
            m_pVirtualDevice->mf_GetCandidateBits().SetAt(key, block);
    }
    if (hasLinkWordValues(code)) {
        // Words differ from bits: the block stays a candidate even when bound, and one value with
        // link flag 1 is enough to list it as bound as well.
        m_pVirtualDevice->mf_GetCandidateWords().SetAt(key, block);
        for (const _paramInfo& value : block->mfC_GetParamInfo()) {
            if (value.mi_LinkFlag == 1) {
                m_pVirtualDevice->mf_GetBoundWords().SetAt(key, block);
                break;
            }
        }
    }
}

bool CFBDDoc::mf_InsertBlkIntoCommnDevice(CZNTBlockItem* block)
{
    if (mb_BulkRemove || !block)
        return true;
    if (block->IsA() != TypeCode::UserFunc) {
        mf_RegisterBlock(block);
        return true;
    }
    const int wndId = int(block->mfui_GetDeviceNo());
    if (!mfpC_GetFBDWindow(wndId))
        return true;
    // A user function stands for the blocks on its sheet, so these are entered in its place. A
    // function nested on that sheet comes round through the recursion and is expanded in the same
    // way.
    for (CZNTBlockItem* item : valuesOf(m_BlockItems))
        if (item->mfi_GetWndId() == wndId && item != block)
            mf_InsertBlkIntoCommnDevice(item);
    return true;
}

bool CFBDDoc::mf_RemoveUserFuncFromDedCommn(CZNTBlockItem* block)
{
    const int wndId = int(block->mfui_GetDeviceNo());
    if (!mfpC_GetFBDWindow(wndId))
        return false;
    for (CZNTBlockItem* item : valuesOf(m_BlockItems)) {
        if (item->mfi_GetWndId() != wndId || item == block)
            continue;
        if (item->IsA() == TypeCode::UserFunc || item->IsA() == TypeCode::RegdUserFunc)
            mf_RemoveUserFuncFromDedCommn(item);
        else
            m_pVirtualDevice->mf_RemoveDevice(item->mfi_GetId());
    }
    return true;
}

void CFBDDoc::mf_ResetCommunicationManager()
{
    m_pVirtualDevice->mf_RemoveAll();
    // User functions can be skipped without expanding them, because the blocks of their sheets are
    // in m_BlockItems too and this loop reaches them directly.
    for (CZNTBlockItem* block : valuesOf(m_BlockItems))
        if (!block->mfb_IsVacantSig() && block->IsA() != TypeCode::UserFunc)
            mf_RegisterBlock(block);
}

void CFBDDoc::mf_MoveLinkDeviceKey(int oldId, int newId)
{
    // One block can be in several of the maps, for instance a candidate for both bits and words,
    // so the key is moved in each map that has it.
    for (auto* map : {&m_pVirtualDevice->mf_GetCandidateBits(), &m_pVirtualDevice->mf_GetBoundBits(),
                      &m_pVirtualDevice->mf_GetCandidateWords(), &m_pVirtualDevice->mf_GetBoundWords()}) {
        if (CZNTBlockItem* block = map->Lookup(quint16(oldId))) {
            map->RemoveKey(quint16(oldId));
            map->SetAt(quint16(newId), block);
        }
    }
}

void CFBDDoc::mf_UnbindDisplayInputs(unsigned letter, unsigned number)
{
    // The display manager's display blocks that show the device show nothing.
    for (CZNTBlockItem* block : valuesOf(m_BlockItems)) {
        if (block->mfi_GetWndId() != kDispManagerWndId || block->IsA() != TypeCode::Display)
            continue;
        auto* cell = dynamic_cast<CZNTDisplayManagerCell*>(block);
        if (!cell)
            continue;
        unsigned shownLetter = 0, shownNumber = 0;
        int valueKind = 0;
        cell->mf_GetShownDevice(shownLetter, shownNumber, valueKind);
        if (shownLetter == letter && shownNumber == number)
            cell->mf_SetConDetailsofDP(0, 0, 0, 0);
    }
}

void CFBDDoc::mf_RebindDisplayInputs(unsigned letter, unsigned oldNumber, unsigned newNumber)
{
    // The display manager's cells that show the renumbered block show it
    // under its new number, still the value they were set to show.
    for (CZNTBlockItem* block : valuesOf(m_BlockItems)) {
        // The cell's type is not asked for here, unlike in mf_UnbindDisplayInputs: each
        // display-manager cell that shows the device is rebound.
        auto* cell = block->mfi_GetWndId() == kDispManagerWndId ? dynamic_cast<CZNTDisplayManagerCell*>(block) : nullptr;
        if (!cell)
            continue;
        unsigned shownLetter = 0, shownNumber = 0;
        int valueKind = 0;
        cell->mf_GetShownDevice(shownLetter, shownNumber, valueKind);
        if (shownLetter == letter && shownNumber == oldNumber)
            cell->mf_SetConDetailsofDP(int(letter), int(newNumber), valueKind, 1);
    }
}

// ---------------------------------------------------------------- wires for the objects

int CFBDDoc::mfi_GetPasteVersion() const { return mi_PasteVersion; }

int CFBDDoc::mfi_TranslateBlockId(int id) const
{
    if (!mb_UserFuncRead)
        return id;
    // Entry k of both lists belongs to the same object. With old ids 12, 15 and new ids 40, -1, id
    // 12 becomes 40, while 15 (no new id) and 20 (not listed) stay as they are.
    const qsizetype at = mC_OldIds.indexOf(id);
    return at >= 0 && mC_NewIds.value(at, -1) != -1 ? mC_NewIds.at(at) : id;
}

unsigned CFBDDoc::mfui_TranslateDeviceNo(unsigned number) const
{
    if (!mb_UserFuncRead)
        return number;
    const qsizetype at = mC_OldNumbers.indexOf(qint32(number));
    return at >= 0 && mC_NewNumbers.value(at, -1) != -1 ? unsigned(mC_NewNumbers.at(at)) : number;
}

std::vector<CZNTConnect*> CFBDDoc::mf_GetConnectObjs() const { return valuesOf(m_ConnectItems); }

// A wire filed under an id carries it: pins and undo name a wire by its id.
void CFBDDoc::mf_AddConnectObj(int id, CZNTConnect* wire)
{
    wire->mf_SetId(id);
    m_ConnectItems.SetAt(quint16(id), wire);
}

void CFBDDoc::mf_RemoveConnectObj(int id) { m_ConnectItems.RemoveKey(quint16(id)); }

void CFBDDoc::mf_SaveDeletedForUndo(int wndId, std::unique_ptr<CZNTDrawObj> obj)
{
    // The view of the object's sheet keeps it for an undo (its undo buffer
    // owns it from then on); without one it goes here.
    CFBDWnd* sheet = mfpC_GetFBDWindow(wndId);
    if (CZNTViewServices* view = sheet ? sheet->mfpC_GetView() : nullptr)
        view->mf_SaveDeletedForUndo(obj.release());
}

void CFBDDoc::mf_AddToUpdateList(CZNTConnect* wire) { mf_PutIntoUpdateList(wire); }

// ---------------------------------------------------------------- settings

unsigned CFBDDoc::mfui_GetPinBmpResID(int pinType)
{
    switch (pinType) {
    case 0: case 2: return 1012;
    case 1: case 3: return 1011;
    case 4: return 1013;
    default: return 0;
    }
}

void CFBDDoc::mf_GetWireClrInfo(unsigned& on, unsigned& off, unsigned& edit) const
{
    on = mdw_WireOnColor;
    off = mdw_WireOffColor;
    edit = mdw_WireEditColor;
}

void CFBDDoc::mf_SetWireClrInfo(unsigned on, unsigned off, unsigned edit)
{
    // Changed in the document alone; the settings get the new colours when the document is
    // destroyed.
    mdw_WireOnColor = on;
    mdw_WireOffColor = off;
    mdw_WireEditColor = edit;
}

void CFBDDoc::mf_SetBoolOperator(int n)
{
    // Written to the settings at once, without waiting for the destructor as the wire colours do.
    mb_BoolOperator = n;
    CZNTSettings::mf_WriteInt("BoolOperatorFlag", n);
}

// The buffer must have room for six bytes; mf_SetTimeStamp likewise reads exactly six.
void CFBDDoc::mf_GetTimeStamp(quint8* buf) const { std::copy(m_TimeStamp.begin(), m_TimeStamp.end(), buf); }
void CFBDDoc::mf_SetTimeStamp(const quint8* buf) { std::copy(buf, buf + 6, m_TimeStamp.begin()); }

void CFBDDoc::mf_sPinCode()
{
    // The PIN 1234 is reversed to 4321 and packed low nibble first, giving a length of 4 and then
    // 0x34, 0x12. mf_SetComSettings does not refresh this packed copy, so this has to be called
    // after the PIN changes.
    ConvertPinToBCD(mC_PinCode, mC_PinCodeBCD.data());
}

// ---------------------------------------------------------------- display passwords

QByteArray CFBDDoc::mfC_GetDisplayPassword(int level) const
{
    // A level outside 1 to 3 reads as an empty password, and setting one for such a level does
    // nothing.
    return level >= 1 && level <= 3 ? mC_DisplayPasswords[size_t(level - 1)] : QByteArray();
}

void CFBDDoc::mf_SetDisplayPassword(int level, const QByteArray& password)
{
    if (level >= 1 && level <= 3)
        mC_DisplayPasswords[size_t(level - 1)] = kal::model::NormalizeDisplayPassword(password);
}
