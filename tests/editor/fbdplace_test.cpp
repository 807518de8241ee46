// Placing from the palettes on the main sheet of the real window: signals
// into slots, blocks onto the sheet, the refusals, the two dialogs and new
// user functions, and which palette ids a controller series accepts.
#include "kinds/typecodes.h"
#include "editorshell.h"

#include "appstate/commandids.h"
#include "blocks/logic/gates.h"
#include "blocks/factory/blockfactory.h"
#include "common/fbdwiring.h"
#include "editor/undobuffer.h"
#include "model/fbdbaserect.h"
#include "model/sig.h"
#include "model/userfunc.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

// Each test follows one pattern: arm a palette entry, click a point on the sheet, then check the
// slot or block map, the messages shown and the tool left in hand.
class FbdPlace : public EditorShell {
protected:
    // Asks the slot afresh on each call, so a pointer taken before a placement can be compared
    // with what the slot holds afterwards.
    CZNTBlockItem* itemIn(unsigned letter, int number) const { return slotOf(letter, number)->mfpC_GetItem(); }
    // Vacant signals count too: a real signal replacing one leaves the number unchanged, while a
    // gate on the open sheet adds to it.
    int blockCount() const { return fbd()->mf_GetBlockItemsMap()->GetCount(); }
    // Any refusal message or dialog comes up inside the click, so a test that expects a dialog has
    // to queue its answer with whenDialog before calling this.
    void placeAt(int paletteId, QPoint doc)
    {
        arm(paletteId);
        click(doc);
    }
};

TEST_F(FbdPlace, AnInputIconTakesTheSlotOverFromItsVacantSignal)
{
    CZNTBlockItem* vacant = itemIn('I', 1);
    ASSERT_TRUE(vacant && vacant->mfb_IsVacantSig());
    const int count = blockCount();
    placeAt(20201, slotCentre('I', 1));
    CZNTBlockItem* sig = itemIn('I', 1);
    ASSERT_TRUE(sig);
    EXPECT_FALSE(sig->mfb_IsVacantSig());
    EXPECT_EQ(sig->mfC_GetIconName(), QByteArray("BINARY INPUT DC"));
    EXPECT_EQ(sig->mfC_GetRect(), slotOf('I', 1)->mfC_GetItemRect());
    // One item went out of the map and one came in; a higher count would mean the vacant signal
    // had been left behind.
    EXPECT_EQ(blockCount(), count);
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
    // Palette id 0 together with the Select tool means nothing is armed any more, so a further
    // click would not place a second signal.
    EXPECT_EQ(editState().mfi_PaletteId(), 0);
    EXPECT_TRUE(view()->mfC_Selection().empty());
    EXPECT_EQ(view()->mfpC_GetUndoBuffer()->mfi_GetAction(), CZNTUndoBuffer::Add);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(FbdPlace, RefusalsInSlotsPlaceNothing)
{
    // Fills I2 first, so that the row with 20200 below meets a slot already held by a real signal.
    placeAt(20201, slotCentre('I', 2));
    struct Case {
        int paletteId;
        unsigned letter;
        int number;
        unsigned message;
        ZNTEditTool toolAfterRelease;
    };
    constexpr ZNTEditTool kSelect = ZNTEditTool::Select;
    // The same palette id can pass or fail by place: 20201 is accepted in I1 by the test above,
    // but O1 refuses it with 13055. Likewise 20400, which makes a gate on the open sheet, gets
    // 13052 in slot I1. No row changes a slot, so I1 is still vacant each time it is used.
    for (const Case& c : {Case{20100, 'I', 1, 13054, kSelect}, Case{20201, 'O', 1, 13055, kSelect},
                          Case{20200, 'I', 2, 13053, kSelect}, Case{20400, 'I', 1, 13052, kSelect},
                          Case{20216, 'I', 1, 13176, kSelect}}) {
        // The list of shown messages keeps growing until it is cleared; without this, the check
        // for exactly one id would fail from the second row on.
        messages.clear();
        const int count = blockCount();
        CZNTBlockItem* before = itemIn(c.letter, c.number);
        placeAt(c.paletteId, slotCentre(c.letter, c.number));
        EXPECT_EQ(shownIds(), std::vector<unsigned>{c.message}) << c.paletteId;
        EXPECT_EQ(itemIn(c.letter, c.number), before) << c.paletteId;
        EXPECT_EQ(blockCount(), count) << c.paletteId;
        EXPECT_EQ(editState().mfe_Tool(), c.toolAfterRelease) << c.paletteId;
    }
}

TEST_F(FbdPlace, GatesGoOntoTheSheetWithTheNextBlockNumber)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    placeAt(20400, {base.left + 150, base.top + 80});
    placeAt(20401, {base.left + 250, base.top + 80});
    std::vector<unsigned> types;
    // The map also holds the signals in the slots, so only items with device letter B are
    // collected.
    for (const auto& entry : *fbd()->mf_GetBlockItemsMap())
        if (entry.value->mfui_GetDeviceLetter() == 'B')
            types.push_back(entry.value->IsA());
    // The map's order need not be the order of placing. Sorting makes the comparison independent
    // of it, and the expected list relies on the And code being smaller than the Or code.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<unsigned> {TypeCode::And, TypeCode::Or}));
    CZNTBlockItem* andGate = fbd()->mfpC_GetBlockItem('B', 1);
    ASSERT_TRUE(andGate);
    // The bare number pins the type code itself: a changed TypeCode constant would still pass the
    // comparison above but fail here.
    EXPECT_EQ(andGate->IsA(), 316u);
    // Placed on the grid.
    EXPECT_EQ((andGate->mfC_GetIconPos().x() - 54) % 8, 0);
    EXPECT_EQ((andGate->mfC_GetIconPos().y() - 42) % 8, 0);
    EXPECT_TRUE(fbd()->IsModified());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(FbdPlace, AnalogSignalsRefusedWhereTheyCannotStand)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    const int count = blockCount();
    // This point is on the open sheet, not in a slot, and the refusal is 13138; the wide
    // controller's tests below use the same id in slots and get other messages.
    placeAt(20202, {base.left + 200, base.top + 100});
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13138});
    EXPECT_EQ(blockCount(), count);
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
}

// A controller with more than eight inputs.
class FbdPlaceWide : public FbdPlace {
protected:
    void SetUp() override
    {
        // Has to come before the base SetUp, so that everything built there already sees type 7.
        ms_ControllerType = 7;
        FbdPlace::SetUp();
    }
    // Puts the type back to 3, so that the 7 set above does not carry over into tests run later in
    // the same process.
    void TearDown() override { ms_ControllerType = 3; }
};

// Two separate reasons for refusal are checked: I9 lies beyond the eighth input, and I3 is within
// range but its vacant signal still carries a wire.
TEST_F(FbdPlaceWide, AnalogInputsOnlyInTheFirstEightFreeSlots)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    // Only the first eight inputs read analog values.
    CZNTBlockItem* vacant9 = itemIn('I', 9);
    placeAt(20202, slotCentre('I', 9));
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13271});
    EXPECT_EQ(itemIn('I', 9), vacant9);

    // A vacant signal still holding a bit wire takes no analog input.
    placeAt(20201, slotCentre('I', 3));
    auto* gate = addBlock<CZNTFuncAnd>({base.left + 300, base.top + 200});
    CZNTBlockItem* input = itemIn('I', 3);
    // The wire has to exist before the signal is deleted, because it is what the vacant signal in
    // I3 is left holding.
    kal::testfakes::AddWire(*fbd(), input, 0, gate, 0);
    view()->mfi_SelectObj(input, false);
    view()->OnEditDelete();
    // The slot is asked again because the deletion has put a vacant signal in the place of the one
    // that input points to.
    CZNTBlockItem* vacant3 = itemIn('I', 3);
    ASSERT_TRUE(vacant3 && vacant3->mfb_IsVacantSig());
    // Drops the 13271 from the I9 case, so that the next check sees only the message for I3.
    messages.clear();
    placeAt(20202, slotCentre('I', 3));
    EXPECT_EQ(shownIds(), std::vector<unsigned>{33026});
    EXPECT_EQ(itemIn('I', 3), vacant3);
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
}

TEST_F(FbdPlace, SpecialOutputOnlyOnce)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    placeAt(20115, {base.left + 200, base.top + 100});
    ASSERT_TRUE(fbd()->mfpC_GetBlockItem(11202));
    EXPECT_TRUE(messages.shown().empty());
    // A different spot from the first, so it is the existing item 11202 that causes the refusal
    // and not the position.
    placeAt(20115, {base.left + 300, base.top + 100});
    EXPECT_EQ(shownIds(), std::vector<unsigned>{61708});
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
    // Pressed outside the frame, the second one is still refused for being
    // the second: the frame's room is asked only of what may be placed.
    messages.clear();
    placeAt(20115, {base.right + 40, base.top + 100});
    EXPECT_EQ(shownIds(), std::vector<unsigned>{61708});
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
}

TEST_F(FbdPlace, TheLinkDialogPlacesTheChosenNumberOrNothing)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    const int count = blockCount();
    // The answer is queued first because the dialog runs inside the click: placeAt returns only
    // once the dialog has been closed.
    whenDialog([](QDialog* d) { d->reject(); });
    placeAt(20223, {base.left + 200, base.top + 100});
    EXPECT_EQ(blockCount(), count);
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);

    whenDialog([](QDialog* d) {
        d->findChild<QSpinBox*>("IDC_8430")->setValue(3);
        d->findChild<QLineEdit*>("IDC_8025")->setText(QStringLiteral("ВХОД"));
        d->accept();
    });
    placeAt(20223, {base.left + 200, base.top + 100});
    // The link given number 3 in the dialog is looked up by its item id, 10203; the letter and
    // number are then checked on the item itself.
    CZNTBlockItem* link = fbd()->mfpC_GetBlockItem(10203);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->mfui_GetDeviceLetter(), unsigned('E'));
    EXPECT_EQ(link->mfui_GetDeviceNo(), 3u);
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);

    // The number is in use now: the dialog says so and stays.
    whenDialog([this](QDialog* d) {
        d->findChild<QSpinBox*>("IDC_8430")->setValue(3);
        d->accept();
        // A refused accept leaves the dialog open, so the handler must still reject it or placeAt
        // would not return.
        EXPECT_TRUE(d->isVisible());
        // Takes the latest message only, as the list has not been cleared during this test.
        EXPECT_EQ(shownIds().back(), 33056u);
        d->reject();
    });
    placeAt(20223, {base.left + 300, base.top + 100});
}

// A number typed outside its box's range is refused at OK with the range
// message and nothing is placed; the pin counts of a user function are
// first checked against 30 a side.
TEST_F(FbdPlace, ANumberTypedOutsideItsRangeIsRefusedAtOk)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    // The two limits give different messages. 31 outputs exceed 30 a side and give 61462; 30 word
    // inputs plus the one bit input make 31 and give 61461. Zero bit inputs pass the check against
    // 30 and fail on the box's own range, with 61713.
    const struct {
        const char* what;
        int palette;
        const char* box;
        const char* typed;
        unsigned message;
    } cases[] = {
        {"link number 5", 20223, "IDC_8430", "5", 61713},
        {"no bit input", cmd::UserFuncPalette, "IDC_8433", "0", 61713},
        {"31 bit outputs", cmd::UserFuncPalette, "IDC_8436", "31", 61462},
        {"30 word inputs beside a bit input", cmd::UserFuncPalette, "IDC_8443", "30", 61461},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        const int count = blockCount();
        // Filled in by the handler while the dialog is up and checked after placeAt, when the
        // dialog has been closed.
        bool stillOpen = false;
        QString shown;
        whenDialog([&](QDialog* d) {
            auto* box = d->findChild<QSpinBox*>(c.box);
            ASSERT_TRUE(box);
            box->setFocus();
            box->selectAll();
            // The number has to be typed, since QSpinBox::setValue would clamp it to the box's
            // range and the refusal would never be reached.
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
            QTest::mouseClick(d->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
            stillOpen = d->isVisible();
            shown = box->text();
            d->reject();
        });
        placeAt(c.palette, {base.left + 200, base.top + 100});
        EXPECT_TRUE(stillOpen);
        // The refused number is still in the box as typed, not corrected to the nearest allowed
        // value.
        EXPECT_EQ(shown, QString::fromLatin1(c.typed));
        EXPECT_EQ(shownIds(), std::vector<unsigned>{c.message});
        EXPECT_EQ(blockCount(), count);
    }
}

TEST_F(FbdPlace, TheSensorErrorBitFollowsTheChosenInput)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    // What was typed before the input is chosen stays typed.
    whenDialog([](QDialog* d) {
        QTest::keyClicks(d->findChild<QLineEdit*>("IDC_8025"), QStringLiteral("Pump"));
        QTest::mouseClick(d->findChild<QCheckBox*>("IDC_8026"), Qt::LeftButton);
        auto* input = d->findChild<QComboBox*>("IDC_8433");
        input->setFocus();
        // F4 opens the combo box's list, so the keys that follow go to the list's view and not to
        // the box.
        QTest::keyClick(input, Qt::Key_F4);
        // Each Down moves one row, so Return takes the entry four below the starting one, for
        // which the number field shows M21.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(input->view(), Qt::Key_Down);
        QTest::keyClick(input->view(), Qt::Key_Return);
        EXPECT_EQ(d->findChild<QLineEdit*>("IDC_8430")->text(), QStringLiteral("M21"));
        // Choosing the input fills in the number field but must not overwrite the comment text
        // entered before it.
        EXPECT_EQ(d->findChild<QLineEdit*>("IDC_8025")->text(), QStringLiteral("Pump"));
        QTest::mouseClick(d->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
    });
    placeAt(20240, {base.left + 200, base.top + 100});
    CZNTBlockItem* bit = fbd()->mfpC_GetBlockItem('M', 21);
    ASSERT_TRUE(bit);
    EXPECT_EQ(bit->mfC_GetComment(), QByteArray("Pump"));
    EXPECT_EQ(bit->mfb_GetCmntDspFlag(), 0);
}

TEST_F(FbdPlace, ANewUserFunctionGetsItsHeightAndSheet)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    // Between two input slots, too near the frame's left edge.
    placeAt(cmd::UserFuncPalette, {base.left + 10, slotOf('I', 1)->mfC_GetRect().bottom + 15});
    // The refusal comes before the properties dialog opens, which is why no answer has been queued
    // for one yet.
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13068});

    whenDialog([](QDialog* d) {
        // Three bit inputs and two word inputs, five on the input side; the icon height of 75
        // checked below belongs to these counts.
        d->findChild<QSpinBox*>("IDC_8433")->setValue(3);
        d->findChild<QSpinBox*>("IDC_8443")->setValue(2);
        d->accept();
    });
    placeAt(cmd::UserFuncPalette, {base.left + 150, base.top + 100});
    // The cast gives null both when item 9900 is missing and when it is of another type, so the
    // assertion below covers both.
    auto* uf = dynamic_cast<CZNTUserFunc*>(fbd()->mfpC_GetBlockItem(9900));
    ASSERT_TRUE(uf);
    EXPECT_EQ(uf->mfC_GetIconSize().height(), 75);
    // Placing the function also creates its own sheet, window 1, and opens a frame for it in the
    // shell.
    EXPECT_TRUE(fbd()->mfpC_GetFBDWindow(1));
    EXPECT_TRUE(shell.mfpC_FbdFrame(1));
}

// The new-function button stays down while its function waits to be placed
// and comes up once the properties dialog has been answered either way.
TEST_F(FbdPlace, TheNewFunctionButtonComesUpAfterItsDialog)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    auto* button = shell.mfpC_MainFrame()->findChild<QToolButton*>("IDC_8448");
    ASSERT_TRUE(button);
    // Cancel has to go first: once OK has created item 9900, the check that a Cancel leaves none
    // would fail.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        arm(cmd::NewUserFunc);
        EXPECT_TRUE(button->isChecked());
        whenDialog([ok](QDialog* d) { ok ? d->accept() : d->reject(); });
        click({base.left + 150, base.top + 100});
        EXPECT_FALSE(button->isChecked());
        EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
        EXPECT_EQ(fbd()->mfpC_GetBlockItem(9900) != nullptr, ok);
    }
}

TEST(PaletteArming, TheControllerSeriesDecides)
{
    struct Case {
        int id, series, type;
        unsigned refusal;
    };
    // A refusal of 0 means accepted; otherwise it is a message id. The answer depends on series
    // and type together: 20113 passes for series 0 type 2 and series 1 type 5, but series 0 type 0
    // refuses it with 33055.
    for (const Case& c : {Case{20113, 0, 2, 0}, Case{20114, 0, 2, 0}, Case{20221, 0, 2, 0}, Case{20113, 0, 0, 33055},
                          Case{20223, 0, 1, 33055}, Case{20115, 0, 2, 61504}, Case{20318, 0, 0, 61504},
                          Case{20320, 0, 0, 61504}, Case{20319, 0, 0, 61504}, Case{20321, 0, 0, 61504}, Case{20324, 0, 0, 61504},
                          Case{20330, 0, 0, 61504}, Case{20331, 0, 0, 61504}, Case{20314, 0, 0, 0},
                          Case{20240, 0, 0, 0}, Case{20325, 0, 1, 61504}, Case{20318, 1, 3, 0}, Case{20113, 1, 5, 0}})
        EXPECT_EQ(kal::factory::mfui_SeriesRefusal(c.id, c.series, c.type), c.refusal) << c.id << " " << c.type;
}

TEST(PaletteText, ToolTipsBreakBeforeTheBracketAndStopAt63)
{
    // The line break goes in directly before the bracket and both spaces ahead of it are kept.
    EXPECT_EQ(kal::factory::mfC_ToolTipText(QStringLiteral("Флаг ошибки  (M17 - M24)")),
              QStringLiteral("Флаг ошибки  \r\n(M17 - M24)"));
    // Text without a bracket gets no break and is simply cut, here from 80 characters to 63.
    EXPECT_EQ(kal::factory::mfC_ToolTipText(QString(80, QLatin1Char('x'))).size(), 63);
    EXPECT_EQ(kal::factory::mfC_GetPaletteText(nullptr, 20400), QStringLiteral("И"));
}

} // namespace
