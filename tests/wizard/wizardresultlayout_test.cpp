// Where the blocks of a wizard design land on the main sheet when the
// design is applied: cells of 100 x 70 pixels, columns grown from the
// signals that feed them, collisions stepped round.
#include "blocks/logic/funcbool.h"
#include "common/fbdwiring.h"
#include "wizard/model/specialsig.h"
#include "wizard/model/wizbool.h"
#include "wizard/model/wizmap.h"
#include "wizard/model/wizpin.h"
#include "wizard/model/wizsig.h"
#include "wizardprogramtest.h"

#include <memory>
#include <vector>

using namespace kal::testfakes;

namespace {

class WizardResultLayout : public WizardProgramTest {
protected:
    ~WizardResultLayout() override
    {
        items.RemoveAll();
    }

    // A new Boolean item of the design, numbered by the document.
    CWizBool* NewBool()
    {
        auto* item = new CWizBool;
        item->SetIdMap(&items);
        item->InitNewItem(&fbd());
        keep.emplace_back(item);
        items.SetAt(item->GetDeviceCode(), item->GetDeviceNumber(), item);
        return item;
    }
    // The design's item of a signal already on the sheet.
    CWizSig* Imported(CZNTBlockItem* block)
    {
        auto* item = new CWizSig;
        item->ImportBlockItem(block, &fbd());
        keep.emplace_back(item);
        items.SetAt(item->GetDeviceCode(), item->GetDeviceNumber(), item);
        return item;
    }
    // A block outside the design standing with its top-left at `at`.
    CZNTFuncBool* Blocker(QPoint at, unsigned number)
    {
        auto* block = AddBlock(fbd(), new CZNTFuncBool(QPoint(0, 0), number, &fbd()), number);
        const DocRect r = block->mfC_GetRect();
        block->mf_SetRect(DocRect(at.x(), at.y(), at.x() + r.Width(), at.y() + r.Height()));
        return block;
    }
    QPoint TopLeftOf(const CWizBlockItem* item) const
    {
        CZNTBlockItem* block = program.mp_Fbd->mfpC_GetBlockItem(item->GetDeviceCode(), item->GetDeviceNumber());
        return block ? block->mfC_GetRect().TopLeft() : QPoint(-1, -1);
    }

    CWizMapWWToOb items;
    CWizSpecialSigMap specials;
    std::vector<std::unique_ptr<CWizBlockItem>> keep;
};

// A new "CONTINUOUS ON" relay takes column 1 on the next free row, and the
// block it feeds stands beside it in column 2 on that same row.
TEST_F(WizardResultLayout, BlockFedByNewSpecialRelayStandsBesideIt)
{
    CWizBool* fed = NewBool();
    const int relayId = fbd().mfi_CreateBlockItemsId('M', 1);
    auto relay = std::make_unique<CWizSpecialSigInfo>(GetSpecialSigType('M', 1));
    relay->AddConnection(fed, 0);
    ASSERT_TRUE(fed->GetPinObj(0)->SetConnection('M', 1, 0));
    specials[relayId] = std::move(relay);

    ASSERT_TRUE(fbd().mfb_ChangePrograms(items, specials));

    CZNTBlockItem* sig = fbd().mfpC_GetBlockItem(relayId);
    ASSERT_NE(sig, nullptr);
    EXPECT_EQ(sig->mfC_GetIconName(), QByteArray("CONTINUOUS ON"));
    // Nothing came from the inputs, so the next free row is 1 + 1.
    EXPECT_EQ(sig->mfC_GetRect().TopLeft(), QPoint(100, 140));
    EXPECT_EQ(TopLeftOf(fed), QPoint(200, 140));
}

// A collision that pushed a block one column right leaves the search in
// that column: the next block of the same pass is searched from there.
TEST_F(WizardResultLayout, SearchGoesOnFromTheColumnACollisionReached)
{
    CZNTSig* input = PutInputSignal(fbd(), 1, "SWITCH");
    CWizSig* inputItem = Imported(input);
    Blocker(QPoint(100, 70), 50);
    Blocker(QPoint(100, 140), 51);
    CWizBool* first = NewBool();
    CWizBool* second = NewBool();
    inputItem->SetChanged();
    ASSERT_TRUE(first->GetPinObj(0)->SetConnection('I', 1, 0));
    ASSERT_TRUE(second->GetPinObj(0)->SetConnection('I', 1, 0));

    ASSERT_TRUE(fbd().mfb_ChangePrograms(items, specials));

    // (1,1) taken: one row down; (1,2) taken: one column right.
    EXPECT_EQ(TopLeftOf(first), QPoint(200, 140));
    EXPECT_EQ(TopLeftOf(second), QPoint(200, 210));
}

// The inputs' pass counts as the first column's only while it stays there:
// pushed right, it leaves the next free row at the top, and a block without
// inputs starts on row 2 and steps round what stands there.
TEST_F(WizardResultLayout, PassPushedOutOfTheFirstColumnLeavesItsRowsFree)
{
    CZNTSig* input = PutInputSignal(fbd(), 1, "SWITCH");
    CWizSig* inputItem = Imported(input);
    Blocker(QPoint(100, 70), 50);
    Blocker(QPoint(100, 140), 51);
    CWizBool* fed = NewBool();
    CWizBool* root = NewBool();
    inputItem->SetChanged();
    ASSERT_TRUE(fed->GetPinObj(0)->SetConnection('I', 1, 0));

    ASSERT_TRUE(fbd().mfb_ChangePrograms(items, specials));

    EXPECT_EQ(TopLeftOf(fed), QPoint(200, 140));
    // Row 2 of column 1 is taken, row 3 is free.
    EXPECT_EQ(TopLeftOf(root), QPoint(100, 210));
}

// A chain from an input to an output on an empty sheet takes one column a
// block, all on the first row, and no wire runs back round the block it
// leaves: the blocks of the result leave one another their cells, and the
// output slots, which move right of the grown frame, take none. (Where the numbers beside
// the blocks leave a wire no clean way between 100-pixel columns, the cells
// are wider, the same for every block.) On the smallest controller and on
// a second-series one.
TEST_F(WizardResultLayout, ChainOnAnEmptySheetTakesOneRow)
{
    for (const int type : {0, 3}) {
        SCOPED_TRACE(testing::Message() << "controller type " << type);
        items.RemoveAll();
        program = CZNTProgramFile::mfC_NewProgram(&services, type);
        CWizSig* inputItem = Imported(PutInputSignal(fbd(), 1, "SWITCH"));
        inputItem->SetChanged();
        std::vector<CWizBool*> chain;
        for (int n = 0; n < 4; ++n) {
            chain.push_back(NewBool());
            const bool first = n == 0;
            ASSERT_TRUE(chain.back()->GetPinObj(0)->SetConnection(first ? 'I' : 'B', first ? 1 : chain[size_t(n) - 1]->GetDeviceNumber(),
                                                                  first ? 0 : chain[size_t(n) - 1]->GetOutputPinIndex()));
        }
        CWizSig* lamp = Imported(PutOutputSignal(fbd(), 1, "LAMP"));
        lamp->SetChanged();
        ASSERT_TRUE(lamp->GetPinObj(0)->SetConnection('B', chain.back()->GetDeviceNumber(), chain.back()->GetOutputPinIndex()));

        ASSERT_TRUE(fbd().mfb_ChangePrograms(items, specials));

        const QPoint a = TopLeftOf(chain[0]);
        EXPECT_EQ(a.x() - 100, a.y() - 70) << "column 1, row 1";
        for (int n = 1; n < 4; ++n)
            EXPECT_EQ(TopLeftOf(chain[size_t(n)]), QPoint((n + 1) * a.x(), a.y())) << "block " << n + 1;
        // No wire runs back round the block it leaves.
        for (const auto& e : fbd().mf_GetConnectItemsMap()) {
            const QList<QPoint>& points = e.value->mfp_GetPoints();
            for (const QPoint& p : points)
                EXPECT_GE(p.x(), points.first().x()) << "wire " << e.key;
        }
    }
}

} // namespace
