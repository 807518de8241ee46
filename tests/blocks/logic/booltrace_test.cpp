// The source of a Boolean input: through user-function blocks into their
// sub-sheets and out of sub-sheets through the user function's pins.
#include "blocks/logic/booltrace.h"
#include "blocks/logic/fbdservices.h"
#include "blocks/logic/gates.h"
#include "logicfakes.h"
#include "model/fbdhost.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"
#include "model/sig.h"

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
