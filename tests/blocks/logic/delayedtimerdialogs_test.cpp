// The delayed alternate and delayed one-shot timers' dialogs, run offscreen
// and answered as a user answers them.
#include "blocks/logic/timerrig.h"

#include "blocks/logic/delayalt.h"
#include "blocks/logic/delayoneshot.h"

using namespace kal::testfakes;

namespace {

// Looks the button up by the object name made from its number, so 8130 is found as "IDC_8130". -1
// means that there is no such button; a button that carries no topic gives 0, because an unset
// property converts to 0.
int DelayedDlgHelp(QDialog& d, int id)
{
    auto* b = d.findChild<QAbstractButton*>(QStringLiteral("IDC_%1").arg(id));
    return b ? b->property("helpContext").toInt() : -1;
}

} // namespace

TEST_F(TimerRig, DelayedTimersOnlineAlwaysSendAndARefusalPutsTheValuesBack)
{
    // The values are set before going online. They are the ones both blocks must show again after
    // the refusal, so every value typed below differs from them.
    auto* alt = add<CZNTFuncDelayAlt>(3);
    alt->mf_SetParams({{10, 1}, {}});
    auto* dos = add<CZNTFuncDelayOneShot>(4);
    dos->mf_SetParams({{5, 6, 1, 0}, {}});
    online(true);
    // Unchanged values are still sent.
    scripted.always = [](QDialog& dlg) { PressOk(dlg); };
    alt->OnLButtonDblClk(0);
    dos->OnLButtonDblClk(0);
    EXPECT_EQ(link.sent.size(), 2u);
    // Refused: everything back, comment kept, not modified.
    link.paramResult = -3;
    // Clears the mark that the steps above may have left, so the check further down speaks only
    // for the two refused edits.
    fbd().SetModifiedFlag(false);
    // The standing script is still installed, so a script given with next has to win over it for
    // its one dialog.
    scripted.next([](QDialog& dlg) {
        TypeInto(dlg, 1069, "99");
        TypeInto(dlg, 8025, "x");
        PressOk(dlg);
    });
    alt->OnLButtonDblClk(0);
    // Edits both times, the delay start and the comment. From {5, 6, 1, 0} an accepted OK would
    // have stored 99, 98 and a start of 1, so a value that is not put back shows up in the
    // comparison.
    scripted.next([](QDialog& dlg) {
        TypeInto(dlg, 1069, "99");
        TypeInto(dlg, 1076, "98");
        ClickControl(dlg, 8478);
        TypeInto(dlg, 8025, "x");
        PressOk(dlg);
    });
    dos->OnLButtonDblClk(0);
    // One message for each dialog: the link's answer -3 is reported as 13144.
    EXPECT_EQ(shownIds(), (std::vector<unsigned>{13144, 13144}));
    EXPECT_EQ(alt->mf_GetParams(), (ZNTBlockParams{{10, 1}, {}}));
    EXPECT_EQ(dos->mf_GetParams(), (ZNTBlockParams{{5, 6, 1, 0}, {}}));
    EXPECT_EQ(alt->mfC_GetComment(), QByteArray());
    EXPECT_EQ(dos->mfC_GetComment(), QByteArray());
    EXPECT_FALSE(fbd().IsModified());
    // Accepted online: the delay start is taken.
    link.paramResult = 0;
    // Only the delay start is clicked here. The block held 0 after the refusal, so the 1 read
    // below can come only from this accepted change.
    scripted.next([](QDialog& dlg) {
        ClickControl(dlg, 8478);
        PressOk(dlg);
    });
    dos->OnLButtonDblClk(0);
    EXPECT_EQ(dos->mfi_GetDelayStart(), 1);
}

// The write button must send one pair, kind 29 with the typed value, and store that value in the
// block. Write protection has to stop both.
TEST_F(TimerRig, DelayedAlternateCurrentValueDialogWritesKind29)
{
    auto* alt = add<CZNTFuncDelayAlt>(3);
    alt->mf_SetParams({{10, 2}, {}});
    unsigned cur = 150;
    alt->mf_SetCurrentValues(&cur);
    online(true);
    // Scripts are used in the order in which the dialogs open. This one answers the parameter
    // dialog; its click on 1105 opens the current-value dialog, whose script runs to its end
    // inside that click. The reject then closes the outer dialog without storing parameters.
    scripted.next([](QDialog& dlg) {
        ClickControl(dlg, 1105);
        dlg.reject();
    });
    scripted.next([this, alt](QDialog& cv) {
        EXPECT_EQ(cv.objectName(), "IDD_2074");
        EXPECT_EQ(cv.windowTitle(), QString::fromUtf8("Текущее значение замены с задержкой "));
        EXPECT_EQ(ControlOfId<QLabel>(cv, 8479)->text(), "x 1s");
        EXPECT_EQ(EditText(cv, 1106), "150");
        // The slider ends at 100 while the edit keeps the real value of 150, so the slider's
        // position can't be read back as the value.
        EXPECT_EQ(SliderPos(cv, 1080), 100);
        // Five characters are enough for 32767 but also let 40000 in, so the length limit does not
        // stand in for the range check.
        EXPECT_EQ(ControlOfId<QLineEdit>(cv, 1106)->maxLength(), 5);
        EXPECT_EQ(ControlOfId<QAbstractButton>(cv, 1107)->text(), QString::fromUtf8("Запись а еонтроллер"));
        EXPECT_EQ(DelayedDlgHelp(cv, 8130), 131183);
        TypeInto(cv, 1106, "");
        EXPECT_EQ(SliderPos(cv, 1080), 0);
        // Protection is switched on while the dialog is already open, so it has to be looked up at
        // the moment of the write and not when the dialog is built.
        program.mp_Fbd->mfr_ProgramData().mi_PLCWriteProtect = 1;
        TypeInto(cv, 1106, "33");
        ClickControl(cv, 1107);
        EXPECT_EQ(shownIds(), std::vector<unsigned>{13347});
        program.mp_Fbd->mfr_ProgramData().mi_PLCWriteProtect = 0;
        unsigned c = 0;
        alt->mf_GetCurrentValues(&c);
        EXPECT_EQ(c, 150u) << "a refused write keeps the block";
        // Nothing is typed again: the refusal left 33 in the edit, and the same click now stores
        // and sends it.
        ClickControl(cv, 1107);
        alt->mf_GetCurrentValues(&c);
        EXPECT_EQ(c, 33u);
        EXPECT_TRUE(cv.isVisible());
        ClickControl(cv, 1104);
    });
    alt->OnLButtonDblClk(0);
    // A single pair proves that the refused click sent nothing.
    EXPECT_EQ(link.values, (std::vector<std::pair<int, int>>{{29, 33}}));
}

TEST_F(TimerRig, DelayedOneShotCurrentValueDialogWritesKinds23And25)
{
    auto* dos = add<CZNTFuncDelayOneShot>(3);
    dos->mf_SetParams({{10, 20, 0, 0}, {}});
    unsigned d = 40, s = 50;
    dos->mf_SetCurrentValues(&d, &s);
    online(true);
    // The outer dialog only opens the inner one and is then cancelled; the second script runs
    // during this click.
    scripted.next([](QDialog& dlg) {
        ClickControl(dlg, 1105);
        dlg.reject();
    });
    scripted.next([dos](QDialog& cv) {
        EXPECT_EQ(cv.objectName(), "IDD_2065");
        EXPECT_EQ(cv.windowTitle(), QString::fromUtf8("Текущее значение задержанного однократного исполнения"));
        EXPECT_EQ(ControlOfId<QLabel>(cv, 8244)->text(), "x 10ms");
        EXPECT_EQ(ControlOfId<QLabel>(cv, 8245)->text(), "x 10ms");
        EXPECT_EQ(SliderPos(cv, 8487), 40);
        EXPECT_EQ(SliderPos(cv, 8488), 50);
        EXPECT_EQ(ControlOfId<QAbstractButton>(cv, 8404)->text(), QString::fromUtf8("Запись в контроллер"));
        // Each edit drives its own slider: emptying 8490 takes 8488 to 0, and 8487 stays at 40.
        TypeInto(cv, 8490, "");
        EXPECT_EQ(SliderPos(cv, 8488), 0);
        EXPECT_EQ(SliderPos(cv, 8487), 40);
        TypeInto(cv, 8489, "41");
        TypeInto(cv, 8490, "51");
        // This button sends only the second value, as kind 25, but the block takes over both
        // edits.
        ClickControl(cv, 8405);
        unsigned a = 0, b = 0;
        dos->mf_GetCurrentValues(&a, &b);
        EXPECT_EQ(a, 41u) << "the edited delay is stored too";
        EXPECT_EQ(b, 51u);
        ClickControl(cv, 8404);
        // 40000 brings the range message twice, once for the typing and once for the write. The
        // write is dropped and the dialog stays open, so Escape has to close it.
        TypeInto(cv, 8489, "40000");
        ClickControl(cv, 8404);
        EXPECT_TRUE(cv.isVisible());
        QTest::keyClick(&cv, Qt::Key_Escape);
    });
    dos->OnLButtonDblClk(0);
    // The pairs stand in the order of the clicks, 8405 before 8404, and 40000 is not among them.
    EXPECT_EQ(link.values, (std::vector<std::pair<int, int>>{{25, 51}, {23, 41}}));
    EXPECT_EQ(messages.shown().size(), 2u) << "the range message, as typed and on the write";
}
