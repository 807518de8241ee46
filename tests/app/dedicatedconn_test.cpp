// The dedicated-connection dialog over a program's link-device table.
#include "kinds/typecodes.h"
#include "app/dedicatedconndlg.h"
#include "app/fullrowlistctrl.h"
#include "common/scriptedmessages.h"
#include "model/blockitem.h"
#include "model/fbddoc.h"
#include "model/virtualdevice.h"
#include "platform/messageservice.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QRadioButton>
#include <QTabBar>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A block whose type code is chosen by the test: IsA() returns the stored code, so the document
// and the dialog meet it as that kind of block.
class LinkBlock : public CZNTBlockItem {
public:
    LinkBlock(unsigned code, int id, CZNTDoc* doc) : CZNTBlockItem(QPoint(100, 100), 30, 30, doc), code(code)
    {
        // One number serves as block id and as device number, so block 5 is listed as "B5" and is
        // also found under key 5 in the bound tables.
        mf_SetId(id);
        mf_SetDeviceInfo('B', unsigned(id));
        mf_SetIconName("TIMER");
    }
    unsigned IsA() const override { return code; }
    unsigned code;
};

// The document is filled before a dialog opens on it. Each test gets a new document and message
// script, and its dialogs are locals of the test body, so they are gone before the document they
// refer to.
class DedicatedConn : public ::testing::Test {
protected:
    void SetUp() override { addBlocks(doc); }
    // Timers B7, B2 and B5, each with the values T and C, free to link.
    static void addBlocks(CFBDDoc& doc)
    {
        doc.mb_RegisterDevices = 1;
        // The ids are deliberately out of order: the lists must show B2, B5, B7, which proves
        // sorting by number and not by insertion.
        for (int id : {7, 2, 5}) {
            auto* block = new LinkBlock(TypeCode::Delay, id, &doc);
            // T goes in first and so has index 0 in the parameter info, the index the group test
            // reads back after binding the T of B5.
            block->mfC_GetParamInfo().append(_paramInfo{1, "T", 0, 0});
            block->mfC_GetParamInfo().append(_paramInfo{2, "C", 0, 0});
            doc.mf_AddBlockItem(id, block);
        }
    }
    std::unique_ptr<CZNTDedicatedConnDlg> open(int codeSize = 0) { return open(doc, codeSize); }
    // The dialog keeps working on the given document, so the document must outlive it. The code
    // size goes in as a callback that captures its value by copy, so it stays valid after this
    // function returns. The dialog is shown at once because the tests click at real row positions
    // and check visibility.
    static std::unique_ptr<CZNTDedicatedConnDlg> open(CFBDDoc& doc, int codeSize = 0)
    {
        auto dialog = std::make_unique<CZNTDedicatedConnDlg>(doc, [codeSize] { return codeSize; });
        dialog->show();
        return dialog;
    }
    static CZNTFullRowListCtrl* list(QDialog& d, int id)
    {
        return d.findChild<CZNTFullRowListCtrl*>(QStringLiteral("IDC_%1").arg(id));
    }
    static QStringList column(CZNTFullRowListCtrl* l, int c)
    {
        QStringList out;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            out << l->topLevelItem(i)->text(c);
        return out;
    }
    // Makes the row current from code, with no mouse or key event, for tests that are about the
    // bindings and not about how the user's input locks the buttons.
    static void select(CZNTFullRowListCtrl* l, int row) { l->setCurrentItem(l->topLevelItem(row)); }
    // A click on the row, as the user chooses it.
    static void clickRow(CZNTFullRowListCtrl* l, int row)
    {
        // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not
        // to the list itself. The events are then run so that queued work is finished before the
        // caller checks anything.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->topLevelItem(row)).center());
        QCoreApplication::processEvents();
    }
    static QPushButton* button(QDialog& d, int id) { return d.findChild<QPushButton*>(QStringLiteral("IDC_%1").arg(id)); }

    CFBDDoc doc;
    kal::testfakes::ScriptedMessages messages;
};

TEST_F(DedicatedConn, SettingZeroOffersNoDevicesAndKeysLockTheButtonsUntilAClick)
{
    auto d = open();
    EXPECT_EQ(column(list(*d, 8501), 1), (QStringList{"B2", "B5", "B7"}));
    EXPECT_EQ(list(*d, 8503)->topLevelItemCount(), 0);
    EXPECT_FALSE(button(*d, 8505)->isEnabled());

    d->mf_ChangeSetting(1);
    // Only a source is clicked, yet Set is enabled: after the change to setting 1 the first device
    // row is already selected.
    clickRow(list(*d, 8501), 0);
    ASSERT_TRUE(button(*d, 8505)->isEnabled());
    QTest::keyClick(list(*d, 8501), Qt::Key_Down);
    EXPECT_FALSE(button(*d, 8505)->isEnabled());
    auto* right = list(*d, 8503);
    // The click lands in the other list than the key did, so a click in either list ends the lock.
    QTest::mouseClick(right->viewport(), Qt::LeftButton, {}, right->visualItemRect(right->topLevelItem(2)).center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(button(*d, 8505)->isEnabled());
}

// A key in a list greys Set and Release only until the user's next step:
// a tab change, a setting change or a click gives them back. Tab leaves a
// list without locking it, so a keyboard user keeps Set.
TEST_F(DedicatedConn, KeysLockTheButtonsOnlyUntilTheNextStep)
{
    auto d = open();
    auto* tabs = d->findChild<QTabBar*>(QStringLiteral("IDC_8497"));
    auto radio = [&](int id) { return d->findChild<QRadioButton*>(QStringLiteral("IDC_%1").arg(id)); };
    auto click = [](QWidget* w, QPoint at) { QTest::mouseClick(w, Qt::LeftButton, {}, at); };
    // A radio button reacts only on its indicator and label. The point 6 pixels from the left edge
    // hits the indicator even where the widget is much wider than its text.
    click(radio(1001), QPoint(6, radio(1001)->height() / 2));
    ASSERT_EQ(d->mfi_Setting(), 1);
    // A source chosen on each page.
    click(tabs, tabs->tabRect(1).center());
    clickRow(list(*d, 8510), 0);
    click(tabs, tabs->tabRect(0).center());
    clickRow(list(*d, 8501), 0);
    ASSERT_TRUE(button(*d, 8505)->isEnabled());

    // The steps run in this order and each starts on the page the one before left: the bit page,
    // then the word page, then the bit page again for the setting change.
    const struct {
        const char* step;
        std::function<void()> run;
    } steps[] = {
        {"word tab", [&] { click(tabs, tabs->tabRect(1).center()); }},
        {"bit tab", [&] { click(tabs, tabs->tabRect(0).center()); }},
        {"setting 2", [&] { click(radio(1002), QPoint(6, radio(1002)->height() / 2)); }},
    };
    for (const auto& s : steps) {
        // The list is taken from the page shown before the step runs, since the step itself may
        // change the page.
        CZNTFullRowListCtrl* left = list(*d, tabs->currentIndex() == 0 ? 8501 : 8510);
        left->setFocus();
        QTest::keyClick(left, Qt::Key_Down);
        // This must hold before the step, or the check after it would pass without any lock having
        // been lifted.
        ASSERT_FALSE(button(*d, 8505)->isEnabled()) << s.step;
        s.run();
        QCoreApplication::processEvents();
        EXPECT_TRUE(button(*d, 8505)->isEnabled()) << "after the " << s.step;
    }

    CZNTFullRowListCtrl* left = list(*d, 8501);
    left->setFocus();
    QTest::keyClick(left, Qt::Key_Tab);
    EXPECT_TRUE(button(*d, 8505)->isEnabled()) << "Tab out of a list";
}

// Set and Release act on the rows the lists show selected. After keys in a
// list and a tab change neither list has the focus, yet both rows Set will
// bind are drawn highlighted; a row the user un-selects leaves nothing to set.
TEST_F(DedicatedConn, TheRowsSetActsOnAreShownSelected)
{
    auto d = open();
    // Keyboard focus takes effect only in the active window, so the dialog is made active before
    // setFocus() below.
    QApplication::setActiveWindow(d.get());
    d->mf_ChangeSetting(1);
    auto* tabs = d->findChild<QTabBar*>(QStringLiteral("IDC_8497"));
    auto* left = list(*d, 8501);
    auto* right = list(*d, 8503);
    // Asks the list which rows it draws highlighted instead of reading the current item, because
    // the two can differ: a row may stay current after its selection is taken off.
    const auto shown = [](CZNTFullRowListCtrl* l) {
        QList<int> rows;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->mfb_IsRowHighlighted(l->topLevelItem(i)))
                rows << i;
        return rows;
    };
    left->setFocus();
    QTest::keyClick(left, Qt::Key_Down); // B5
    // The key has locked Set. Going to the word page and back unlocks it and also takes the focus
    // from both lists, the state in which the highlights are checked.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(button(*d, 8505)->isEnabled());
    EXPECT_EQ(shown(left), QList<int>{1});
    EXPECT_EQ(shown(right), QList<int>{0});
    QTest::mouseClick(button(*d, 8505), Qt::LeftButton);
    // Column 2 of the device list names the bound block. Row 1 of the sources was B5, so B5
    // appears at device row 0 and leaves the source list.
    EXPECT_EQ(right->topLevelItem(0)->text(2), QStringLiteral("B5"));
    EXPECT_EQ(column(left, 1), (QStringList{"B2", "B7"}));

    // Ctrl+click takes the selection off the free device row.
    const QPoint device2 = right->visualItemRect(right->topLevelItem(1)).center();
    QTest::mouseClick(right->viewport(), Qt::LeftButton, {}, device2);
    // Ctrl+click toggles a row, so the plain click before it makes sure that there is a selection
    // to take off.
    QTest::mouseClick(right->viewport(), Qt::LeftButton, Qt::ControlModifier, device2);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(right), QList<int>{});
    EXPECT_FALSE(button(*d, 8505)->isEnabled()) << "no device row selected";
}

// Set binds only a source the user chose: the source lists open with their
// first row focused, not chosen, and a bound source leaves none chosen.
TEST_F(DedicatedConn, SetBindsOnlyTheSourceTheUserChose)
{
    const auto tab = [](QDialog& d, int page) {
        auto* tabs = d.findChild<QTabBar*>(QStringLiteral("IDC_8497"));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    };
    const auto set = [](QDialog& d) { QTest::mouseClick(button(d, 8505), Qt::LeftButton); };
    // The expected numbers are block ids, not rows: row 1 of the bit sources is B5, hence {5}, and
    // row 1 of the values belongs to B2, hence {2}. In the rows with a second Set the result is
    // the same as after the first, as the next source does not become chosen by itself.
    const struct {
        const char* what;
        std::function<void(QDialog&)> act;
        std::vector<quint16> bits, words;
    } rows[] = {
        {"no source chosen, Set", set, {}, {}},
        {"no value chosen, Set", [&](QDialog& d) { tab(d, 1); set(d); }, {}, {}},
        {"a source chosen, Set",
         [&](QDialog& d) {
             clickRow(list(d, 8501), 1);
             set(d);
         },
         {5}, {}},
        {"a source chosen, Set, another device chosen, Set",
         [&](QDialog& d) {
             clickRow(list(d, 8501), 1);
             set(d);
             clickRow(list(d, 8503), 1);
             set(d);
         },
         {5}, {}},
        {"a value chosen, Set, another device chosen, Set",
         [&](QDialog& d) {
             tab(d, 1);
             clickRow(list(d, 8510), 1); // C of B2
             set(d);
             clickRow(list(d, 8511), 1);
             set(d);
         },
         {}, {2}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A new program for each row keeps the bindings of one case out of the next. It is
        // declared before the dialog, so the dialog is destroyed first.
        CFBDDoc program;
        addBlocks(program);
        auto d = open(program);
        auto* setting1 = d->findChild<QRadioButton*>(QStringLiteral("IDC_1001"));
        QTest::mouseClick(setting1, Qt::LeftButton, {}, QPoint(6, setting1->height() / 2));
        ASSERT_EQ(d->mfi_Setting(), 1);
        row.act(*d);
        // The bindings are read from the program's table after OK, because the dialog stores its
        // settings there only when it is accepted.
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("IDOK")), Qt::LeftButton);
        CZNTVirtualDevice* table = program.mfpC_GetVirtualDevice();
        EXPECT_EQ(table->mf_GetBoundBits().keys(), row.bits);
        EXPECT_EQ(table->mf_GetBoundWords().keys(), row.words);
    }
}

// Setting 1 has 50 devices and setting 2 has 100. With B2 on device 1, B7 on 60 and B5 on 51,
// going back to 50 frees B5 and B7 but leaves B2. They return as B5, B7, although B7 was bound
// first.
TEST_F(DedicatedConn, GrowingKeepsBindingsAndShrinkingFreesTheLastDevicesInBlockOrder)
{
    auto d = open();
    d->mf_ChangeSetting(1);
    clickRow(list(*d, 8501), 0); // B2 to device 1
    clickRow(list(*d, 8503), 0);
    ASSERT_TRUE(button(*d, 8505)->isEnabled());
    d->OnSet();
    d->mf_ChangeSetting(2);
    EXPECT_EQ(list(*d, 8503)->topLevelItemCount(), 100);
    EXPECT_EQ(list(*d, 8503)->topLevelItem(0)->text(2), QStringLiteral("B2"));
    select(list(*d, 8501), 1); // B7 to device 60, B5 to device 51
    select(list(*d, 8503), 59);
    d->OnSet();
    // B7 has left the list with the last Set, so B5 has moved up from row 0 of two to the only
    // row, still row 0.
    select(list(*d, 8501), 0);
    select(list(*d, 8503), 50);
    d->OnSet();
    EXPECT_TRUE(column(list(*d, 8501), 1).isEmpty());

    // Shrinking asks first when bound devices would be lost. No leaves setting 2 in force and Yes
    // carries the change out, so the same message is recorded twice.
    messages.answer(kal::platform::IdNo);
    d->mf_ChangeSetting(1);
    EXPECT_EQ(d->mfi_Setting(), 2);
    messages.answer(kal::platform::IdYes);
    d->mf_ChangeSetting(1);
    EXPECT_EQ(messages.ids(), (QList<unsigned>{13337, 13337}));
    EXPECT_EQ(list(*d, 8503)->topLevelItemCount(), 50);
    EXPECT_EQ(column(list(*d, 8501), 1), (QStringList{"B5", "B7"}));
    EXPECT_EQ(list(*d, 8503)->topLevelItem(0)->text(2), QStringLiteral("B2"));

    d->accept();
    CZNTVirtualDevice* table = doc.mfpC_GetVirtualDevice();
    EXPECT_EQ(table->mui_GetDevice(), 1u);
    EXPECT_EQ(table->mf_GetBoundBits().keys(), (std::vector<quint16>{2}));
    // The slot counts from 0 and the device from 1, so device 1 is slot 0.
    EXPECT_EQ(doc.mfpC_GetBlockItem(2)->mfi_GetBitLinkSlot(), 0);
    EXPECT_EQ(table->mf_GetCandidateBits().GetCount(), 2);
}

// A block's name stands only on the first of its rows. Binding T of B5 (row 2) removes that row,
// so C of B5 becomes the first one and takes over the name, and six rows become five.
TEST_F(DedicatedConn, AGroupsNumberMovesToItsNextRow)
{
    auto d = open();
    d->mf_ChangeSetting(1);
    d->mf_SetTab(1);
    auto* sources = list(*d, 8510);
    EXPECT_EQ(column(sources, 1), (QStringList{"B2", "", "B5", "", "B7", ""}));
    EXPECT_EQ(column(sources, 2), (QStringList{"T", "C", "T", "C", "T", "C"}));
    select(sources, 2);
    select(list(*d, 8511), 3);
    d->OnSet();
    EXPECT_EQ(column(sources, 1), (QStringList{"B2", "", "B5", "B7", ""}));
    EXPECT_EQ(list(*d, 8511)->topLevelItem(3)->text(3), QStringLiteral("T"));
    d->accept();
    EXPECT_EQ(doc.mfpC_GetBlockItem(5)->mfC_GetParamInfo()[0].mi_LinkFlag, 1);
    EXPECT_EQ(doc.mfpC_GetBlockItem(5)->mfC_GetParamInfo()[0].mi_LinkDevice, 3);

    // Releasing the only binding back: reopened, it is the source again.
    auto again = open();
    again->mf_SetTab(1);
    // The reopened dialog has read the binding from the program, so row 3 is still taken.
    // Releasing it puts T back ahead of C, and the name returns to the T row.
    select(list(*again, 8511), 3);
    again->OnRelease();
    EXPECT_EQ(column(list(*again, 8510), 1), (QStringList{"B2", "", "B5", "", "B7", ""}));
}

TEST_F(DedicatedConn, OkMarksTheProgramModifiedAndCancelStoresNothing)
{
    auto cancelled = open();
    cancelled->mf_ChangeSetting(1);
    // The rejected dialog leaves the table at setting 0, so the second dialog starts from the same
    // state as the first.
    cancelled->reject();
    EXPECT_EQ(doc.mfpC_GetVirtualDevice()->mui_GetDevice(), 0u);
    EXPECT_FALSE(doc.IsModified());

    auto d = open();
    d->mf_ChangeSetting(1);
    // No source is bound here: the changed setting alone is enough to mark the program modified.
    d->accept();
    EXPECT_EQ(doc.mfpC_GetVirtualDevice()->mui_GetDevice(), 1u);
    EXPECT_TRUE(doc.IsModified()) << "closing asks before the settings are lost";
}

// A station number read from a file outside 0..15 is shown as it is and
// refused at OK with the range message, not moved into the range unseen.
TEST_F(DedicatedConn, AStoredStationOutsideItsRangeIsShownAndRefusedAtOk)
{
    doc.mfpC_GetVirtualDevice()->mf_SetStationNo(20);
    auto d = open();
    auto* station = d->findChild<QSpinBox*>(QStringLiteral("IDC_8490"));
    ASSERT_TRUE(station);
    EXPECT_EQ(station->value(), 20);
    d->findChild<QPushButton*>(QStringLiteral("IDOK"))->click();
    // A dialog that accepted OK would be hidden, so still being visible shows that the refusal
    // kept it open for a correction.
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(messages.ids(), QList<unsigned>{61713});
    EXPECT_EQ(doc.mfpC_GetVirtualDevice()->mui_GetStationNo(), 20);
}

TEST_F(DedicatedConn, SettingsThatDoNotFitTheCodeAreRefused)
{
    // Each pair sits on both sides of a limit: setting 1 is taken at a code size of 4700 and
    // refused at 4701, setting 2 at 4400 and 4401.
    struct Case {
        int codeSize, setting;
        bool taken;
    } cases[] = {{4701, 1, false}, {4700, 1, true}, {4401, 2, false}, {4400, 2, true}};
    for (const Case& c : cases) {
        // All cases share one message script, so an earlier refusal must not be counted again. No
        // case presses OK, so each new dialog starts from setting 0.
        messages.clear();
        auto d = open(c.codeSize);
        d->mf_ChangeSetting(c.setting);
        EXPECT_EQ(d->mfi_Setting(), c.taken ? c.setting : 0) << c.codeSize;
        EXPECT_EQ(messages.ids(), c.taken ? QList<unsigned>{} : QList<unsigned>{13338}) << c.codeSize;
        // After a refusal the radio of setting 0 must be checked again, so that the buttons agree
        // with the setting the dialog really holds.
        EXPECT_EQ(d->findChild<QRadioButton*>(QStringLiteral("IDC_1000"))->isChecked(), !c.taken);
    }
}

} // namespace
