// The source of a Boolean input and of a word input: through user-function
// blocks into their sub-sheets and out of sub-sheets through the user
// function's pins.
#include "blocks/logic/booltrace.h"
#include "blocks/logic/fbdservices.h"
#include "blocks/logic/gates.h"
#include "logicfakes.h"
#include "model/fbdhost.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"
#include "model/sig.h"
#include "model/sourcetrace.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// An FBD document with sheets, with or without the logic blocks' services.
template <class Base>
class SheetDocOf : public Base, public CZNTFbdHost {
public:
    SheetDocOf() : Base() {}
    ~SheetDocOf() override
    {
        this->map.deleteAll();
        sheets.clear();
    }
    bool mfb_IsGeneratingCode() const override { return sheetFlag; }
    bool mfb_IsRestoringLayout() const override { return false; }
    int mfi_GetPasteVersion() const override { return 350; }
    std::vector<CZNTConnect*> mf_GetConnectObjs() const override { return {}; }
    void mf_AddConnectObj(int, CZNTConnect*) override {}
    void mf_RemoveConnectObj(int) override {}
    // The sheet map still holds the wire and frees it at the end.
    void mf_SaveDeletedForUndo(int, std::unique_ptr<CZNTDrawObj> obj) override { (void)obj.release(); }
    void mf_AddToUpdateList(CZNTConnect*) override {}
    CFBDWnd* mfpC_GetFbdWnd(int wndId) const override
    {
        auto it = sheets.find(wndId);
        return it == sheets.end() ? nullptr : it->second.get();
    }
    int mfui_GetTargetPLC() const override { return 3; }
    void mf_CalculateIO(int, int& inputs, int& outputs) const override { inputs = outputs = 0; }
    bool mfb_IsUserFuncBitPin(int, bool, int) const override { return true; }
    bool mfb_GetAskOnce() const override { return false; }
    void mf_SetAskOnce(bool) override {}

    std::map<int, std::unique_ptr<CFBDWnd>> sheets;
    bool sheetFlag = false;
};

class FbdOnlyDoc : public FakeDoc {
public:
    FbdOnlyDoc() : FakeDoc(101) {}
};

using SheetDoc = SheetDocOf<FakeFbdDoc>;

struct TraceFixture : ::testing::Test {
    template <class T>
    T* add(T* item, int id, int sheet = 0)
    {
        item->mf_SetId(id);
        item->mf_SetWndId(sheet);
        doc.mf_AddBlockItem(id, item);
        return item;
    }
    CZNTSig* signal(unsigned letter, unsigned number, int id, int sheet, int kind)
    {
        return add(new CZNTSig(QPoint(0, 0), "INPUT S", letter, number, 0, kind, &doc), id, sheet);
    }

    SheetDoc doc;
    CZNTFuncAnd* target = add(new CZNTFuncAnd(QPoint(300, 0), 1, &doc), 1);
};

} // namespace

TEST_F(TraceFixture, MainSheetSources)
{
    EXPECT_FALSE(kal::logic::TraceBoolInputSource(target, 0)); // no wire
    doc.connect(add(new CZNTFuncOr(QPoint(0, 0), 2, &doc), 2), 4, target, 0);
    EXPECT_TRUE(kal::logic::TraceBoolInputSource(target, 0));
    doc.connect(signal('I', 3, 10003, 0, 0), 0, target, 1);
    EXPECT_TRUE(kal::logic::TraceBoolInputSource(target, 1));
}

TEST_F(TraceFixture, OutOfASubSheetThroughTheUserFunctionPin)
{
    // The block lies on sheet 5; its input 'I'02 there is pin 1 of F05.
    target->mf_SetWndId(5);
    CZNTSig* inside = signal('I', 2, 20, 5, 0);
    doc.connect(inside, 0, target, 0);
    EXPECT_FALSE(kal::logic::TraceBoolInputSource(target, 0)); // no F05 yet

    auto* owner = add(new UserFuncBlock(5, &doc), 9905);
    EXPECT_FALSE(kal::logic::TraceBoolInputSource(target, 0)); // F05 pin 1 unwired
    doc.connect(signal('I', 1, 10001, 0, 0), 0, owner, 1);
    EXPECT_TRUE(kal::logic::TraceBoolInputSource(target, 0));
}

TEST_F(TraceFixture, IntoAUserFunctionToTheBlockBehindItsOutputSlot)
{
    auto* func = add(new UserFuncBlock(6, &doc), 9906);
    doc.connect(func, 2, target, 0);
    EXPECT_FALSE(kal::logic::TraceBoolInputSource(target, 0)); // no sheet

    auto sheet = std::make_unique<CFBDWnd>();
    sheet->mf_SetDocument(&doc);
    auto* slot = new CZNTFbdIoRect(DocRect(400, 100, 424, 124), &doc, 'O', 1);
    slot->mf_SetId(30);
    sheet->mf_AddIoRect(slot);
    sheet->mf_SetPinOrderId(2, 30);
    CFBDWnd* sheetPtr = sheet.get();
    doc.sheets[6] = std::move(sheet);
    EXPECT_FALSE(kal::logic::TraceBoolInputSource(target, 0)); // the slot holds no signal

    CZNTSig* output = signal('O', 1, 30, 6, 1);
    slot->mf_SetIconPresent(true);
    EXPECT_FALSE(kal::logic::TraceBoolInputSource(target, 0)); // nothing feeds it
    doc.connect(add(new CZNTFuncNot(QPoint(0, 0), 7, &doc), 7, 6), 1, output, 0);
    EXPECT_TRUE(kal::logic::TraceBoolInputSource(target, 0));
    EXPECT_EQ(sheetPtr->mfi_GetIoRectIdOfPin(2), 30);
}

TEST_F(TraceFixture, CodeGenerationFlagOfADocumentWithoutLogicServices)
{
    SheetDocOf<FbdOnlyDoc> plain;
    plain.sheetFlag = true;
    EXPECT_TRUE(kal::logic::IsGeneratingCode(&plain));
    plain.sheetFlag = false;
    EXPECT_FALSE(kal::logic::IsGeneratingCode(&plain));
    FakeDoc hmi(102);
    EXPECT_FALSE(kal::logic::IsGeneratingCode(&hmi));
}

// The block base's word-source tracers and the dialogs' step through user
// functions walk the same way; they differ at the main sheet and at the
// start.
TEST_F(TraceFixture, WordSourcesThroughSheetsAndFunctions)
{
    auto analog = [&](unsigned number, int id) {
        auto* sig = signal('I', number, id, 0, 0);
        sig->mf_SetIconName("ANALOG INPUT DC");
        return sig;
    };
    auto sheetWithOutput = [&](int wndId, int slotId) {
        auto sheet = std::make_unique<CFBDWnd>();
        sheet->mf_SetDocument(&doc);
        auto* slot = new CZNTFbdIoRect(DocRect(400, 100, 424, 124), &doc, 'O', 1);
        slot->mf_SetId(slotId);
        sheet->mf_AddIoRect(slot);
        sheet->mf_SetPinOrderId(2, slotId);
        doc.sheets[wndId] = std::move(sheet);
        return slot;
    };
    CZNTSig* digitalI01 = signal('I', 1, 10001, 0, 0);
    CZNTSig* analogI02 = analog(2, 10002);
    // F05: its input signals I01 and I02 inside; pin 0 fed by the analog
    // input, pin 1 unwired.
    auto* f05 = add(new UserFuncBlock(5, &doc), 9905);
    doc.connect(analogI02, 0, f05, 0);
    CZNTSig* inside1 = signal('I', 1, 40001, 5, 0);
    CZNTSig* inside2 = signal('I', 2, 40002, 5, 0);
    // F06: its output slot holds no signal. F07: a NOT gate feeds its output.
    auto* f06 = add(new UserFuncBlock(6, &doc), 9906);
    sheetWithOutput(6, 31);
    auto* f07 = add(new UserFuncBlock(7, &doc), 9907);
    sheetWithOutput(7, 32)->mf_SetIconPresent(true);
    CZNTSig* output = signal('O', 1, 32, 7, 1);
    auto* gate = add(new CZNTFuncNot(QPoint(0, 0), 8, &doc), 8, 7);
    doc.connect(gate, 1, output, 0);
    // F09's input I01 inside comes from F07's output on the main sheet.
    auto* f09 = add(new UserFuncBlock(9, &doc), 9909);
    doc.connect(f07, 2, f09, 0);
    CZNTSig* inside9 = signal('I', 1, 40091, 9, 0);

    enum Tracer { Word, FromBlock, DialogStep };
    struct Case {
        const char* what;
        Tracer tracer;
        CZNTBlockItem* item;
        int pin;
        CZNTBlockItem* source;
    };
    const Case cases[] = {
        {"analog input on the main sheet", Word, analogI02, 0, analogI02},
        {"digital input on the main sheet", Word, digitalI01, 0, nullptr},
        {"the dialogs take any main-sheet signal", DialogStep, digitalI01, 0, digitalI01},
        {"out of a sub-sheet to the analog input", Word, inside1, 0, analogI02},
        {"out of a sub-sheet through an unwired pin", Word, inside2, 0, nullptr},
        {"into a function to the block behind its output", FromBlock, f07, 2, gate},
        {"into a function whose slot holds no signal", FromBlock, f06, 2, f06},
        {"out of one function and into another", Word, inside9, 0, gate},
        {"a block is its own source", Word, gate, 1, gate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CZNTBlockItem* found = nullptr;
        switch (c.tracer) {
        case Word: found = target->mfpC_TraceSourceBlk(c.item, c.item->mfui_GetDeviceLetter(), c.item->mfui_GetDeviceNo(), c.pin); break;
        case FromBlock: found = target->mfpC_TraceSourceBlkEx(c.item, c.pin); break;
        case DialogStep: {
            ZNTSourceWalk walk{DocTraceHost(&doc), c.item, c.item->mfui_GetDeviceLetter(), c.item->mfui_GetDeviceNo(), c.pin};
            found = walk.mfpC_Trace({.analogOnlyOnMain = false});
            break;
        }
        }
        EXPECT_EQ(found, c.source);
    }
}
