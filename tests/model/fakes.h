/*
 * Replaces the model's surroundings with objects that a test scripts through public fields and
 * reads back afterwards. Answers such as zoom, fits or writeResult are set before the model calls
 * in, while counters and lists record what it asked for. FakeDoc owns its items, wires and slots
 * and hands them out by id, so pins and wires find one another through the document. FakeMessages
 * and FakeOnline put themselves in place on construction, so they must be alive before the code
 * under test runs. The byte helpers at the end run a callback against an archive in the test
 * program format, in either direction.
 */
#pragma once
// Scripted stand-ins for what the model asks of the UI: a message service
// that records, a view, a host, online services, and FBD and schematic
// documents with item maps, wires and I/O slots.
#include "appstate/zntapp.h"
#include "common/recordbytes.h"
#include "common/testservices.h"
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/doc.h"
#include "model/dochost.h"
#include "model/iorect.h"
#include "model/messages.h"
#include "model/objectdrag.h"
#include "model/onlineservices.h"
#include "model/pin.h"
#include "model/sig.h"
#include "model/viewservices.h"

#include <QBuffer>
#include <deque>
#include <map>
#include <memory>
#include <vector>

// A block 'B' numbered like its id that answers a chosen type code.
class CodedBlock : public CZNTBlockItem {
public:
    CodedBlock(unsigned code, int id, CZNTDoc* doc) : CZNTBlockItem(QPoint(100, 100), 30, 30, doc), code(code)
    {
        mf_SetId(id);
        mf_SetDeviceInfo('B', unsigned(id));
    }
    // Code that chooses by type code takes this plain block for the given kind, so a test can
    // pick, say, TypeCode::Delay without building the real class.
    unsigned IsA() const override { return code; }
    unsigned code;
};

class FakeMessages : public kal::platform::MessageService {
public:
    FakeMessages()
    {
        // The service is one global pointer, and the destructor sets it to null rather than to an
        // earlier service. Keep one FakeMessages alive at a time.
        kal::platform::setMessageService(this);
    }
    ~FakeMessages() override
    {
        kal::platform::setMessageService(nullptr);
    }

    int show(const kal::platform::Message& message) override
    {
        // Recorded before an answer is chosen, so shown lists every message in order, including
        // those answered by default.
        shown.push_back(message.stringId);
        lastArgs = message.argument.isEmpty() ? QStringList() : QStringList{message.argument};
        last = message;
        // Answers queued by the test are used up front first. With none left the message's own
        // default button decides, or IdOk when defaultButton points to no button.
        if (answers.empty())
            return kal::platform::answersOf(message.buttons).value(message.defaultButton, kal::platform::IdOk);
        const int a = answers.front();
        answers.pop_front();
        return a;
    }

    std::vector<unsigned> shown;
    QStringList lastArgs;
    kal::platform::Message last;
    std::deque<int> answers;
};

class FakeView : public CZNTViewServices {
public:
    explicit FakeView(CZNTDoc* doc = nullptr) : doc(doc) {}
    CZNTDoc* mfpC_GetViewDocument() const override { return doc; }
    // Qt rounds when it scales a QPoint by a double, while the way back cuts off the fraction. At
    // zoom 1.5 a document x of 5 becomes 8 on the device, and 8 / 1.5 = 5.33 comes back as 5.
    QPoint mfC_DocToDevice(QPoint p) const override { return p * zoom; }
    QPoint mfC_DeviceToDoc(QPoint p) const override { return QPoint(int(p.x() / zoom), int(p.y() / zoom)); }
    void mf_InvalidateDocRect(const DocRect&) override { ++invalidated; }
    void mf_InvalidateAll() override { ++invalidatedAll; }
    void mfi_InvalidateObj(CZNTDrawObj*) override { ++objInvalidated; }
    void mf_HoldPicture(bool hold) override { holding = hold; }
    int mfi_GetSelectedCount() const override { return selected; }
    void mf_Deselect(CZNTDrawObj*) override { ++deselected; }
    void mf_DeselectAll() override { selected = 0; }
    // Step 0 means an empty store, so clearing both counts the call and takes the standing step
    // away. Code that compares steps before and after an edit sees the change.
    void mf_ClearUndoBuffer() override
    {
        ++undoCleared;
        undoStep = 0;
    }
    unsigned mfu_StandingUndoStep() const override { return undoStep; }
    bool mfb_IsUserFuncInUndo() const override { return false; }
    void mf_SetMovingFlag(bool m) override { moving = m; }
    bool mfb_GetMovingFlag() const override { return moving; }
    bool mfb_DropRejected() const override { return dropRejected; }
    void mf_PastedIdChanged(int o, int n) override { pastedIds[o] = n; }
    void mf_WiredItemRemoved(int) override {}
    QPoint mfC_GetScrollPos() const override { return scroll; }
    void mf_SetScrollPos(QPoint p) override { scroll = p; }
    void mf_SetScrollSizes(QSize s) override { scrollSize = s; }
    DocRect mfC_GetClientDocRect() const override { return client; }
    QSize mfC_GetClientDeviceSize() const override { return QSize(client.Width(), client.Height()); }
    void mf_SetCapture() override { capture = true; }
    void mf_ReleaseCapture() override { capture = false; }
    bool mfb_HasCapture() const override { return capture; }
    void mf_SetCursor(ZNTCursor c) override { cursor = c; }
    // The drag stays in the drags member. Callers get a pointer into it and must not delete it.
    ZNTObjectDrag* mfp_BeginDrag(const CZNTDrawObj* obj) override { return &drags.mfr_Begin(obj); }
    ZNTObjectDrag* mfp_DragOf(const CZNTDrawObj* obj) override { return drags.mfp_Find(obj); }

    CZNTDoc* doc;
    // What the test's presses took, as a view's gesture holds it.
    ZNTObjectDrags drags;
    double zoom = 1.0;
    int invalidated = 0, invalidatedAll = 0, objInvalidated = 0, deselected = 0, undoCleared = 0;
    // The step the store holds (0 none): a test records one by giving it a
    // new number.
    unsigned undoStep = 0;
    int selected = 1;
    bool moving = false, dropRejected = false, capture = false, holding = false;
    std::map<int, int> pastedIds;
    QPoint scroll;
    QSize scrollSize;
    DocRect client{0, 0, 800, 600};
    ZNTCursor cursor = ZNTCursor::Arrow;
};

// A document with an item map, wires and slots: FBD (101) or schematic (102).
class FakeDoc : public CZNTDoc {
public:
    explicit FakeDoc(unsigned type) : type(type) {}
    ~FakeDoc() override
    {
        // Items first: their pins tell the wires they are going.
        map.deleteAll();
        for (auto& [id, wire] : wires)
            delete wire;
        for (CZNTFbdIoRect* slot : slots)
            delete slot;
    }

    unsigned IsA() const override { return type; }
    bool mf_AddBlockItem(int id, CZNTBlockItem* item) override
    {
        // Refuses one item under any key but the one it had.
        if (refuseAdds || (item == refuseItem && id != refuseKeepKey))
            return false;
        // Keys are 16 bits wide, here and in the removal, so ids have to stay within 0 to 65535.
        // Unlike CFBDDoc, this document does not refuse an id that another item holds.
        map.SetAt(quint16(id), item);
        return true;
    }
    // Only the key goes; the item is not freed and belongs to the caller from here on, since the
    // destructor frees just what the map still holds.
    void mf_RemoveBlockItem(int id) override { map.RemoveKey(quint16(id)); }
    CZNTBlockMap* mf_GetBlockItemsMap() const override { return const_cast<CZNTBlockMap*>(&map); }
    CZNTConnect* mfpC_GetConnectObj(int id) const override
    {
        auto it = wires.find(id);
        return it == wires.end() ? nullptr : it->second;
    }
    DocRect mfC_GetBaseRect(int) const override { return base; }
    bool mfb_IsRebuilding() const override { return rebuilding; }
    bool mfb_IsPasting() const override { return pasting; }
    bool mfb_IsLoaded() const override { return loaded; }
    std::vector<CZNTFbdIoRect*> mf_GetIoRects(int) const override { return slots; }
    void mf_GetBaseIoCounts(int& in, int& out) const override { in = baseInputs; out = baseOutputs; }
    // Counts the calls as well as answering, so a test can tell how often the model had the size
    // worked out.
    bool mfb_ProgramFits() override { ++fitsComputed; return fits; }
    void mf_UnbindDisplayInputs(unsigned letter, unsigned number) override { unbound.push_back(number); }

    CZNTSig* mfpC_CreateVacantSignal(CZNTFbdIoRect* slot) override
    {
        const DocRect r = slot->mfC_GetRect();
        const bool input = slot->mfb_IsInputSlot();
        // The signal takes letter and number from the slot but gets a fresh id made from them, set
        // before it is added because the id is also its map key. The second-to-last argument is 0
        // for an input and 1 for an output.
        auto* sig = new CZNTSig(r.TopLeft(), "VACANT WHITE", slot->mfui_GetLetter(), slot->mfui_GetNumber(), 0, input ? 0 : 1, this);
        sig->mf_SetId(mfi_CreateBlockItemsId(slot->mfui_GetLetter(), slot->mfui_GetNumber()));
        sig->mf_SetRect(r.Inflated(15, 15));
        mf_AddBlockItem(sig->mfi_GetId(), sig);
        slot->mf_SetIconPresent(true);
        return sig;
    }

    // A slot at (x, y) with its vacant item.
    CZNTFbdIoRect* addSlot(unsigned letter, unsigned number, int x, int y)
    {
        // The slot is a square of 24 units: at (100, 50) it covers 100 to 124 across and 50 to 74
        // down. The document frees it.
        auto* slot = new CZNTFbdIoRect(DocRect(x, y, x + 24, y + 24), this, letter, number);
        slots.push_back(slot);
        mfpC_CreateVacantSignal(slot);
        return slot;
    }

    // A wire from (block, pin) to (block, pin), registered on both pins.
    CZNTConnect* connect(CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin)
    {
        // Both ends are stored twice, by device letter and number and by item id, so a lookup by
        // either finds the block. The pins hold only the wire's id, which mfpC_GetConnectObj
        // resolves through wires. Both blocks must already have their ids and the named pins, as
        // the pin objects are used without a check.
        auto* wire = new CZNTConnect(DocRect(), this);
        const int id = nextWire++;
        wire->mf_SetId(id);
        wire->mf_SetFromPin(from->mfui_GetDeviceLetter(), from->mfui_GetDeviceNo(), fromPin);
        wire->mf_SetFromPinId(from->mfi_GetId());
        wire->mf_SetToPin(to->mfui_GetDeviceLetter(), to->mfui_GetDeviceNo(), toPin);
        wire->mf_SetToPinId(to->mfi_GetId());
        wires[id] = wire;
        from->mfpC_GetPinObj(fromPin)->mf_SetPinConnect(id);
        to->mfpC_GetPinObj(toPin)->mf_SetPinConnect(id);
        return wire;
    }

    unsigned type;
    CZNTBlockMap map;
    std::map<int, CZNTConnect*> wires;
    std::vector<CZNTFbdIoRect*> slots;
    DocRect base{0, 0, 1000, 800};
    bool rebuilding = false, pasting = false, loaded = false, fits = true, refuseAdds = false;
    int baseInputs = 8, baseOutputs = 6;
    int nextWire = 0;
    CZNTBlockItem* refuseItem = nullptr;
    int refuseKeepKey = -1;
    int fitsComputed = 0;
    std::vector<unsigned> unbound;
};

// The two documents of a program, linked both ways.
struct FakeProgram {
    FakeProgram() : fbd(101), hmi(102)
    {
        // The link is a plain pointer in both directions, and both documents are members, so the
        // partners live and end together.
        fbd.mf_SetPartnerDoc(&hmi);
        hmi.mf_SetPartnerDoc(&fbd);
    }
    FakeDoc fbd;
    FakeDoc hmi;
};

// The controller operations of a running program and the analog value
// dialog, as the services of the given documents while it lives.
class FakeOnline : public CZNTOnlineServices, public CZNTAnalogValueServices {
public:
    explicit FakeOnline(std::initializer_list<CZNTDoc*> docs) : m_Program(docs)
    {
        // One object serves as both services, so a test scripts writes to the controller and the
        // dialog's answer in one place. The registration is tied to m_Program, whose lifetime is
        // that of this object.
        m_Program.services.mp_Online = this;
        m_Program.services.mp_AnalogValue = this;
    }
    int mfi_WriteOwnDevice(CZNTBlockItem* block, int value) override
    {
        writes.emplace_back(block, value);
        return writeResult;
    }
    bool mfb_AskAnalogValue(CZNTBlockItem* item, int& value) override
    {
        asked = true;
        askedFor = item;
        // The value is handed over even when answerOk is false, so a caller that ignores the
        // result would take a cancelled answer and show it in the test.
        value = answer;
        return answerOk;
    }
    void mf_AnalogValueTaken(CZNTBlockItem* item) override { taken.push_back(item); }
    bool mfb_MonitoringRealController() const override { return realController; }

    std::vector<std::pair<CZNTBlockItem*, int>> writes;
    int writeResult = 0;
    bool asked = false, answerOk = true, realController = false;
    int answer = 0;
    CZNTBlockItem* askedFor = nullptr;
    std::vector<CZNTBlockItem*> taken;

private:
    TestServices m_Program;
};

// Little-endian bytes written down by hand in the tests.
struct Bytes {
    QByteArray data;
    // Keeps the low 8 bits, so 255 and -1 both append FF. The methods return the object, which
    // lets a record be written as one chain.
    Bytes& u8(int v) { data.append(char(v)); return *this; }
    Bytes& u16(int v) { u8(v & 0xFF); return u8((v >> 8) & 0xFF); }
    // The low word goes first: 0x12345678 appends 78 56 34 12. The 64-bit parameter takes both -1
    // and 0xFFFFFFFF, and either gives four FF bytes.
    Bytes& i32(qint64 v) { u16(int(v & 0xFFFF)); return u16(int((v >> 16) & 0xFFFF)); }
    // The length is a single byte, so this form holds up to 255 characters.
    Bytes& str(const QByteArray& s) { u8(int(s.size())); data.append(s); return *this; }
    // The header that introduces a class in an archive: the FFFF tag, a zero word, the name's
    // length in 16 bits and the name. "AB" gives FF FF 00 00 02 00 41 42.
    Bytes& cls(const QByteArray& name) { u16(0xFFFF); u16(0); u16(int(name.size())); data.append(name); return *this; }
};

// Writes with an archive and returns the bytes.
template <class Fn>
QByteArray storeBytes(Fn&& write, kal::platform::Object* document = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the archive before the bytes are read, so whatever it writes out
        // when it is destroyed is in the result.
        kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Store);
        ar.setDocument(document);
        ar.setFormat(kal::test::programFormat());
        write(ar);
    }
    return buffer.data();
}

template <class Fn>
void loadBytes(const QByteArray& bytes, Fn&& read, kal::platform::Object* document = nullptr)
{
    QBuffer buffer;
    // The data has to be set first, as QBuffer ignores setData once it is open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Load);
    ar.setDocument(document);
    ar.setFormat(kal::test::programFormat());
    read(ar);
}
