// The one-shot timer's online changes and its current-value dialog, run
// offscreen and answered as a user answers them.
#include "blocks/logic/timerrig.h"

#include "blocks/logic/oneshot.h"

using namespace kal::testfakes;

namespace {

// Gives the helpContext number of the button IDC_<id>. A missing button gives -1, while a button
// without the property gives 0, since toInt turns an invalid variant into 0.
int OneShotDlgHelp(QDialog& d, int id)
{
    auto* b = d.findChild<QAbstractButton*>(QStringLiteral("IDC_%1").arg(id));
    return b ? b->property("helpContext").toInt() : -1;
}

} // namespace

// Runs three double clicks on one block, each starting from what the one before left. The first is
// accepted, the other two are refused by the link.
TEST_F(TimerRig, OnlineOneShotChangesAndRefusals)
{
    auto* os = add<CZNTFuncOneShot>(3);
    os->mf_SetParams({{20, 0, 2}, {}});
    online(true);
    series(0);
    // The answer is queued before the double click because the dialog is run and closed inside
    // OnLButtonDblClk. Queued later, it would find no dialog to answer.
    scripted.next([](QDialog& dlg) {
        EXPECT_TRUE(ControlOfId<QAbstractButton>(dlg, 1111)->isEnabled());
        TypeInto(dlg, 8025, "kept");
        PressOk(dlg);
    });
    os->OnLButtonDblClk(0);
    EXPECT_TRUE(link.sent.empty()) << "unchanged time and option send nothing";
    EXPECT_EQ(os->mfC_GetComment(), QByteArray("kept"));
    // From here on the link refuses each parameter change. The modified flag is cleared so that
    // the later checks see only what a refused change does to it.
    link.paramResult = -1;
    fbd().SetModifiedFlag(false);
    scripted.next([](QDialog& dlg) {
        TypeInto(dlg, 1096, "33");
        TypeInto(dlg, 8025, "new");
        PressOk(dlg);
    });
    os->OnLButtonDblClk(0);
    EXPECT_EQ(link.sent.size(), 1u);
    // The sum lets the refusal be told either by the link's own error or by one message box, but
    // not by both and not by neither.
    EXPECT_EQ(link.linkErrors + int(messages.shown().size()), 1) << "the link's message";
    // The typed 33 is gone again and the block holds 20. The comment "new" is dropped along with
    // it, so a refusal takes nothing from the dialog.
    EXPECT_EQ(os->mf_GetParams(), (ZNTBlockParams{{20, 0, 2}, {}}));
    EXPECT_EQ(os->mfC_GetComment(), QByteArray("kept"));
    EXPECT_FALSE(fbd().IsModified());
    // Second series: always sent; a refusal takes no comment.
    series(1);
    // Only the comment is typed here, yet the count of sent changes rises from 1 to 2.
    scripted.next([](QDialog& dlg) {
        TypeInto(dlg, 8025, "new");
        PressOk(dlg);
    });
    os->OnLButtonDblClk(0);
    EXPECT_EQ(link.sent.size(), 2u);
    EXPECT_EQ(os->mfC_GetComment(), QByteArray("kept"));
    EXPECT_EQ(os->mfb_GetOneShotOpt(), 0);
    EXPECT_FALSE(fbd().IsModified());
}

TEST_F(TimerRig, OneShotCurrentValueDialogWritesKind2)
{
    auto* os = add<CZNTFuncOneShot>(3);
    online(true);
    struct Case {
        int series, unit;
        const char* label;
    } cases[] = {{1, 1, " x 10ms"}, {1, 2, " x 100ms"}, {0, 3, " x 1s"}, {1, 9, "x 100ms"}};
    // Unit 9 lies outside the 1 to 3 of the other rows and still gets a 100ms label, there without
    // the leading space.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        series(c.series);
        os->mf_SetParams({{20, 0, c.unit}, {}});
        os->mf_SetCurrentValues(150);
        link.values.clear();
        scripted.next([this, os, &c](QDialog& cv) {
            EXPECT_EQ(cv.objectName(), "IDD_1352");
            EXPECT_EQ(cv.windowTitle(), QString::fromUtf8("Текущее значение однократного исполнения"));
            EXPECT_EQ(ControlOfId<QLabel>(cv, 8380)->text(), QString(c.label));
            EXPECT_EQ(EditText(cv, 8390), "150");
            // The slider stops at 100 while the edit shows the full 150, so the edit and not the
            // slider holds the value above that.
            EXPECT_EQ(SliderPos(cv, 8376), 100);
            EXPECT_EQ(OneShotDlgHelp(cv, 8130), 0x20000 + 111);
            TypeInto(cv, 8390, "");
            EXPECT_EQ(SliderPos(cv, 8376), 0);
            TypeInto(cv, 8390, "45");
            EXPECT_EQ(SliderPos(cv, 8376), 45);
            // Protection is switched on with the dialog already open, so the check must be made at
            // the click that writes and not just on opening.
            program.mp_Fbd->mfr_ProgramData().mi_PLCWriteProtect = 1;
            ClickControl(cv, 8379);
            EXPECT_EQ(shownIds(), std::vector<unsigned>{13347});
            program.mp_Fbd->mfr_ProgramData().mi_PLCWriteProtect = 0;
            messages.clear();
            // An entry of 40000 is answered with one message. The dialog stays usable, and the
            // next entry goes through.
            TypeInto(cv, 8390, "40000");
            ClickControl(cv, 8379);
            EXPECT_EQ(messages.shown().size(), 1u);
            messages.clear();
            TypeInto(cv, 8390, "45");
            ClickControl(cv, 8379);
            EXPECT_TRUE(cv.isVisible());
            int cur = 0;
            os->mf_GetCurrentValues(cur);
            EXPECT_EQ(cur, 45);
            ClickControl(cv, 1104);
            EXPECT_FALSE(cv.isVisible());
        });
        // The views' command: the plain dialog's handler in both series.
        paramDialogs.mf_CallCurrValHandler(os, 2015);
        // A single pair of kind 2 and value 45 shows that the protected click and the 40000 both
        // stopped before the link.
        EXPECT_EQ(link.values, (std::vector<std::pair<int, int>>{{2, 45}}));
    }
}
