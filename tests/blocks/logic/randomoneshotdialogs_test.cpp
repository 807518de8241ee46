// The random one-shot timer's online change and its current-value dialog,
// run offscreen and answered as a user answers them.
#include "blocks/logic/timerrig.h"

#include "blocks/logic/randomoneshot.h"

#include <QGroupBox>

using namespace kal::testfakes;

namespace {

// Gives -1 when the dialog has no button of that id, which keeps a missing button apart from one
// without a help number, since an unset property reads as 0.
int RandomDlgHelp(QDialog& d, int id)
{
    auto* b = d.findChild<QAbstractButton*>(QStringLiteral("IDC_%1").arg(id));
    return b ? b->property("helpContext").toInt() : -1;
}

} // namespace

TEST_F(TimerRig, RandomOneShotOnlineAlwaysWritesAndARefusalRestoresTheThresholds)
{
    auto* r = add<CZNTFuncRandomOneShot>(3);
    r->mf_SetParams({{40, 20, 1}, {}});
    online(true);
    // The answer is queued before the double click, because the click is what opens the dialog.
    scripted.next([](QDialog& dlg) { PressOk(dlg); });
    r->OnLButtonDblClk(0);
    EXPECT_EQ(link.sent.size(), 1u) << "sent even when nothing changed";
    // From here the link refuses the parameters, so the block has to fall back to the values it
    // had before the dialog.
    link.paramResult = -2;
    // Cleared after the first, accepted OK, so that the check below speaks for the refused change
    // alone.
    fbd().SetModifiedFlag(false);
    scripted.next([](QDialog& dlg) {
        TypeInto(dlg, 8483, "5");
        TypeInto(dlg, 8484, "9");
        // The comment is edited together with the thresholds to show that a refusal undoes it as
        // well.
        TypeInto(dlg, 8025, "x");
        PressOk(dlg);
    });
    r->OnLButtonDblClk(0);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13122});
    EXPECT_EQ(r->mf_GetParams(), (ZNTBlockParams{{40, 20, 1}, {}}));
    EXPECT_EQ(r->mfC_GetComment(), QByteArray());
    EXPECT_FALSE(fbd().IsModified());
    // Accepted: a lower threshold above the upper one is taken as entered.
    link.paramResult = 0;
    scripted.next([](QDialog& dlg) {
        TypeInto(dlg, 8483, "5");
        TypeInto(dlg, 8484, "9");
        PressOk(dlg);
    });
    r->OnLButtonDblClk(0);
    // Control 8483 fills the first value and 8484 the second, so 5 and 9 replace 40 and 20 while
    // unit 1 stays.
    EXPECT_EQ(r->mf_GetParams(), (ZNTBlockParams{{5, 9, 1}, {}}));
}

TEST_F(TimerRig, RandomOneShotThresholdsStandInOneGroupWithTheirRowLabels)
{
    auto* r = add<CZNTFuncRandomOneShot>(3);
    scripted.next([](QDialog& dlg) {
        QGroupBox* group = nullptr;
        for (auto* g : dlg.findChildren<QGroupBox*>())
            if (g->title() == QString::fromUtf8("Пороговые значения"))
                group = g;
        ASSERT_TRUE(group);
        // Searching from the group instead of the dialog makes a control that stands outside the
        // frame count as missing.
        for (int id : {8483, 8484, 8485, 8486})
            EXPECT_TRUE(group->findChild<QWidget*>(QStringLiteral("IDC_%1").arg(id))) << id;
        QStringList labels;
        for (auto* label : group->findChildren<QLabel*>())
            labels << label->text();
        EXPECT_TRUE(labels.contains(QString::fromUtf8("Верхний"))) << labels.join('|').toStdString();
        EXPECT_TRUE(labels.contains(QString::fromUtf8("Нижний"))) << labels.join('|').toStdString();
        dlg.reject();
    });
    r->OnLButtonDblClk(0);
    // The checks above sit in the scripted answer and run just when a dialog opens; this line
    // fails if none did.
    EXPECT_EQ(scripted.opened, QStringList({"IDD_2063"}));
}

TEST_F(TimerRig, RandomOneShotCurrentValueDialogWritesKind27AndKeepsTheDrawnTime)
{
    auto* r = add<CZNTFuncRandomOneShot>(3);
    online(true);
    struct Case {
        int unit;
        const char* label;
    } cases[] = {{0, "x 10ms"}, {1, "x 100ms"}, {2, "x 1s"}, {5, ""}};
    // Unit 5 has no label of its own, and the dialog must then show an empty text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        r->mf_SetParams({{40, 20, c.unit}, {}});
        // The two values differ so that the drawn time can be told from the current one after the
        // write.
        int cur = 150, drawn = 33;
        r->mf_SetCurrentValues(cur, drawn);
        // Emptied for each unit, so the final check sees the writes of this round alone.
        link.values.clear();
        scripted.next([this, r, &c](QDialog& cv) {
            EXPECT_EQ(cv.objectName(), "IDD_2064");
            EXPECT_EQ(cv.windowTitle(), QString::fromUtf8("Текущее значение произвольного по времени однократного исполнения"));
            EXPECT_EQ(ControlOfId<QLabel>(cv, 8480)->text(), QString(c.label));
            EXPECT_EQ(EditText(cv, 8481), "150");
            // The edit shows 150 as it is, while the slider stands at 100.
            EXPECT_EQ(SliderPos(cv, 8482), 100);
            EXPECT_EQ(ControlOfId<QAbstractButton>(cv, 8404)->text(), QString::fromUtf8("Запись а еонтроллер"));
            EXPECT_EQ(RandomDlgHelp(cv, 8130), 0x20000 + 111);
            TypeInto(cv, 8481, "");
            // An emptied edit counts as 0 for the slider and brings up no message: the exact list
            // checked after the protected write would show one.
            EXPECT_EQ(SliderPos(cv, 8482), 0);
            SlideTo(cv, 8482, 25);
            EXPECT_EQ(EditText(cv, 8481), "25");
            // With write protection on, the click must end in message 13347 and send nothing. It
            // is lifted again for the writes that follow.
            program.mp_Fbd->mfr_ProgramData().mi_PLCWriteProtect = 1;
            ClickControl(cv, 8404);
            EXPECT_EQ(shownIds(), std::vector<unsigned>{13347});
            program.mp_Fbd->mfr_ProgramData().mi_PLCWriteProtect = 0;
            messages.clear();
            // 40000 is refused and must not reach the link, which the single pair expected at the
            // end confirms.
            TypeInto(cv, 8481, "40000");
            ClickControl(cv, 8404);
            EXPECT_EQ(messages.shown().size(), 2u); // as typed and on the write
            messages.clear();
            TypeInto(cv, 8481, "25");
            ClickControl(cv, 8404);
            // A successful write leaves the dialog open; control 1104 closes it below.
            EXPECT_TRUE(cv.isVisible());
            int now = 0;
            r->mf_GetCurrentValues(now);
            EXPECT_EQ(now, 25);
            EXPECT_EQ(r->mfi_GetDrawnTime(), 33);
            ClickControl(cv, 1104);
        });
        // 2063 is the number of the parameter dialog, from which the current-value dialog is
        // reached here.
        paramDialogs.mf_CallCurrValHandler(r, 2063);
        // One pair for the whole round: kind 27 with value 25. The protected click and the 40000
        // left no trace.
        EXPECT_EQ(link.values, (std::vector<std::pair<int, int>>{{27, 25}}));
    }
}
