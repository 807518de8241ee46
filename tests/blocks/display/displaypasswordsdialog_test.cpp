// The display passwords' dialog opened from the display's dialog: with no
// level chosen the caret waits at the start of level 1, and while the
// program runs only Cancel is offered.
#include "blocks/display/display.h"
#include "appstate/zntapp.h"
#include "common/modaldialogs.h"
#include "common/userinput.h"
#include "editor/editorshell.h"
#include "model/fbddoc.h"
#include "appstate/commandids.h"
#include "app/mainframe.h"
#include "online/monitorthread.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using kal::testfakes::Control;

namespace {

// Drives the nested dialogs of a display block placed in a running editor shell. Dialogs are
// answered by handlers given to whenDialog, and a handler has to be registered before the action
// that opens its dialog: the outer one before doubleClick, the inner one before the click on the
// passwords' button. Handlers report back through local flags checked after doubleClick, so a
// dialog that never opened fails the test. Both tests set a password in the document first.
QLineEdit* RunningPwEdit(QDialog* d, int level)
{
    // Indexed by level 1 to 3, and the control numbers do not follow the levels: level 1 is
    // IDC_8504, level 2 is IDC_8500. Another level would read outside the array.
    static const char* names[] = {"IDC_8504", "IDC_8500", "IDC_8501"};
    return Control<QLineEdit>(d, names[level - 1]);
}

void RunningPwClick(QWidget* w)
{
    // Clicks near the left edge at half height; processEvents then lets queued events run before
    // the caller goes on.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
    QApplication::processEvents();
}

// The text page shows the date: the special key and its password apply.
void RunningPwShowDate(QDialog* ext)
{
    auto* date = Control<QRadioButton>(ext, "IDC_8076");
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(date);
    kal::testfakes::Click(date);
    EXPECT_TRUE(date->isChecked());
}

class DisplayPasswordsDialog : public EditorShell {};

} // namespace

TEST_F(DisplayPasswordsDialog, TheDialogOpensWithOkGreyedAndCancelKeepsThem)
{
    CZNTBlockItem* display = placeFromPalette(20314, {200, 200});
    ASSERT_TRUE(display);
    fbd()->mf_SetDisplayPassword(1, "0001");
    // In edit mode: the display shows the date with the special key.
    whenDialog([&](QDialog* ext) {
        RunningPwShowDate(ext);
        auto* key = Control<QCheckBox>(ext, "IDC_8530");
        // A click toggles the box, so it is clicked only when off; otherwise the key would be
        // switched off.
        if (!key->isChecked())
            kal::testfakes::Click(key);
        RunningPwClick(Control<QPushButton>(ext, "IDOK"));
    });
    doubleClick(display);
    // A static shared by the whole process, so it is put back to 200 once the simulation has
    // stopped.
    CZNTMonitorThread::msi_PassPauseMs = 20;
    // Registered before the start command, which brings up this offer.
    whenDialog([](QDialog* offer) { offer->reject(); }); // no LCD picture on the schematic
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::SimulationStart);
    ASSERT_TRUE(RunStateOf(shell).mfb_IsSimulating());
    bool reached = false, passwordOffered = false;
    whenDialog([&](QDialog* ext) {
        reached = true;
        auto* button = ext->findChild<QPushButton*>("IDC_8531");
        passwordOffered = button && button->isEnabled();
        if (passwordOffered) {
            whenDialog([&](QDialog* d) {
                EXPECT_FALSE(Control<QPushButton>(d, "IDOK")->isEnabled());
                RunningPwClick(RunningPwEdit(d, 1));
                // The digit is typed and then cancelled, so the document must still hold "0001" at
                // the end.
                QTest::keyClicks(RunningPwEdit(d, 1), "9");
                RunningPwClick(Control<QPushButton>(d, "IDCANCEL"));
            });
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // Closes the display's dialog whether or not the passwords were offered, so that
        // doubleClick can return.
        ext->reject();
    });
    doubleClick(display);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::SimulationStop);
    CZNTMonitorThread::msi_PassPauseMs = 200;
    EXPECT_TRUE(reached);
    EXPECT_TRUE(passwordOffered);
    EXPECT_EQ(fbd()->mfC_GetDisplayPassword(1), "0001");
}

TEST_F(DisplayPasswordsDialog, WithNoLevelTheCaretWaitsAtTheStartOfLevelOne)
{
    CZNTBlockItem* display = placeFromPalette(20314, {200, 200});
    ASSERT_TRUE(display);
    fbd()->mf_SetDisplayPassword(1, "0123");
    bool reached = false;
    whenDialog([&](QDialog* ext) {
        RunningPwShowDate(ext);
        auto* key = Control<QCheckBox>(ext, "IDC_8530");
        if (!key->isChecked())
            kal::testfakes::Click(key);
        auto* level = Control<QLineEdit>(ext, "IDC_8533");
        QTest::mouseClick(level, Qt::LeftButton, {}, QPoint(4, level->height() / 2));
        // Selecting the text makes the typed 0 replace the old level instead of being added to it.
        level->selectAll();
        QTest::keyClicks(level, "0");
        EXPECT_EQ(level->text(), "0");
        whenDialog([&](QDialog* d) {
            reached = true;
            // Lets pending focus events run before the focus and the caret are looked at.
            QApplication::processEvents();
            auto* l1 = Control<QLineEdit>(d, "IDC_8504");
            EXPECT_EQ(d->focusWidget(), l1);
            EXPECT_EQ(l1->cursorPosition(), 0);
            EXPECT_FALSE(l1->hasSelectedText());
            // The inner dialog is closed first; the outer handler then goes on after its click and
            // rejects its own.
            d->reject();
        });
        QTest::mouseClick(Control<QPushButton>(ext, "IDC_8531"), Qt::LeftButton);
        ext->reject();
    });
    doubleClick(display);
    EXPECT_TRUE(reached);
}
