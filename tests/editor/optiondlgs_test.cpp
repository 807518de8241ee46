// The second series' option dialogs through the Options menu: the radio
// clock's offset checks, the language's start value and the menu keys.
#include "editorshell.h"

#include "appstate/commandids.h"
#include "app/fontdlg.h"
#include "app/optiondlgs.h"
#include "forge/memoryuse.h"
#include "model/virtualdevice.h"
#include "platform/strings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

class OptionDialogs : public EditorShell {
protected:
    void run(int command, std::function<void(QDialog*)> act)
    {
        whenDialog(std::move(act));
        QAction* action = shell.mfpC_MainFrame()->mfpC_Action(command);
        ASSERT_TRUE(action && action->isEnabled());
        action->trigger();
    }
};

// Spacings outside 2..32 are not taken; the grid keeps its old one.
TEST_F(OptionDialogs, GridSpacingsWithinTwoToThirtyTwo)
{
    struct Case {
        const char* text;
        int spacing;
    };
    for (const Case& c : {Case{"1", 8}, Case{"33", 8}, Case{"2", 2}, Case{"32", 32}}) {
        programGrid().mb_GridChecked = 0;
        programGrid().mi_HorzSpace = 8;
        programGrid().mi_VertSpace = 8;
        run(kal::app::cmd::OptGrid, [&](QDialog* d) {
            ASSERT_EQ(d->objectName(), QStringLiteral("IDD_1382"));
            for (const char* box : {"IDC_8427", "IDC_8080"}) {
                QLineEdit* edit = d->findChild<QSpinBox*>(box)->findChild<QLineEdit*>();
                edit->setText(c.text); // as pasted
            }
            d->findChild<QPushButton*>("IDOK")->click();
            // One outside the range keeps the dialog open (with the range message).
            if (d->isVisible())
                d->reject();
        });
        EXPECT_EQ(programGrid().mi_HorzSpace, c.spacing) << c.text;
        EXPECT_EQ(programGrid().mi_VertSpace, c.spacing) << c.text;
    }
    programGrid().mi_HorzSpace = 8;
    programGrid().mi_VertSpace = 8;
}

// A spacing stored outside 2..32 (a settings file written by hand) is shown
// as it is and refused at OK with the range message, not moved into range.
TEST_F(OptionDialogs, AStoredSpacingOutsideTheRangeIsShownAndRefusedAtOk)
{
    const int checked = programGrid().mb_GridChecked;
    programGrid().mb_GridChecked = 0; // the command asks when it turns the grid on
    programGrid().mi_HorzSpace = 40;
    programGrid().mi_VertSpace = 8;
    run(kal::app::cmd::OptGrid, [&](QDialog* d) {
        EXPECT_EQ(d->findChild<QSpinBox*>("IDC_8427")->value(), 40);
        d->findChild<QPushButton*>("IDOK")->click();
        EXPECT_TRUE(d->isVisible());
        d->reject();
    });
    EXPECT_EQ(shownIds(), std::vector<unsigned>{61713});
    EXPECT_EQ(programGrid().mi_HorzSpace, 40);
    programGrid().mi_HorzSpace = 8;
    programGrid().mb_GridChecked = checked;
}

// The memory figures of each series, and the temperature scale that only
// the second series offers.
TEST_F(OptionDialogs, MemoryUseAndTemperatureScaleBySeries)
{
    shell.mfpC_MainFrame()->mf_UpdateCommandStates();
    EXPECT_EQ(shell.mfpC_MainFrame()->mfpC_Action(kal::app::cmd::OptUsedMemory)->text(), kal::platform::LoadString(61897));
    fbd()->mfpC_GetVirtualDevice()->mf_SetDevice(2);
    const int capacity = kal::forge::CodeInfoOf(*fbd()).mi_CodeCapacity;
    run(kal::app::cmd::OptUsedMemory, [&](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("IDD_1428"));
        EXPECT_EQ(d->findChild<QLineEdit*>("IDC_8246")->text(), QString::number(capacity - 600));
        EXPECT_EQ(d->findChild<QLineEdit*>("IDC_8524")->text(), QStringLiteral("600"));
        d->accept();
    });
    // A changed scale marks the program modified, so closing it asks;
    // Cancel, or OK on the scale it had, leaves it unmodified.
    struct ScaleCase {
        bool fahrenheitBefore;
        const char* chosen;
        const char* button;
        bool modified;
    };
    for (const ScaleCase& c : {ScaleCase{false, "IDC_8585", "IDOK", true}, ScaleCase{true, "IDC_8584", "IDCANCEL", false},
                               ScaleCase{true, "IDC_8585", "IDOK", false}}) {
        fbd()->SetModifiedFlag(false);
        run(kal::app::cmd::OptAnalogInput, [&](QDialog* d) {
            EXPECT_EQ(d->findChild<QRadioButton*>("IDC_8585")->isChecked(), c.fahrenheitBefore) << "opens on the stored scale";
            d->findChild<QRadioButton*>(c.chosen)->setChecked(true);
            d->findChild<QPushButton*>(c.button)->click();
        });
        EXPECT_EQ(fbd()->mi_TempScale, 1) << c.button << c.chosen;
        EXPECT_EQ(fbd()->IsModified(), c.modified) << c.button << c.chosen;
    }

    fbd()->SetModifiedFlag(false);
    fbd()->mfpC_GetPartnerDoc()->SetModifiedFlag(false);
    ms_ControllerType = 0;
    shell.OnFileNew();
    ms_ControllerType = 3;
    ASSERT_EQ(fbd()->mfui_GetTargetPLC(), 0u);
    shell.mfpC_MainFrame()->mf_UpdateCommandStates();
    for (int id : {kal::app::cmd::OptAnalogInput, kal::app::cmd::OptRadioClock, kal::app::cmd::OptLanguage,
                   kal::app::cmd::OptMenuKeys})
        EXPECT_FALSE(shell.mfpC_MainFrame()->mfpC_Action(id)->isEnabled()) << id;
    EXPECT_EQ(shell.mfpC_MainFrame()->mfpC_Action(kal::app::cmd::OptUsedMemory)->text(), kal::platform::LoadString(61896));
    run(kal::app::cmd::OptUsedMemory, [](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("IDD_1307"));
        EXPECT_FALSE(d->findChild<QLineEdit*>("IDC_8524"));
        d->accept();
    });
}

TEST_F(OptionDialogs, RadioClockOffsets)
{
    struct Case {
        const char* text;
        bool stored;
        QString after;
    };
    for (const Case& c : {Case{"5.5", true, "5.5"}, Case{"5.25", false, "5.25"}, Case{"5.3", false, "5.3"}, Case{"24", false, "23.5"}}) {
        messages.clear();
        fbd()->mb_UseDCF77 = 1;
        fbd()->md_RadioClockOffset = 0;
        fbd()->SetModifiedFlag(false);
        run(kal::app::cmd::OptRadioClock, [&](QDialog* d) {
            auto* dlg = static_cast<CZNTRadioClockDlg*>(d);
            dlg->mp_Offset->setText(c.text);
            dlg->accept();
            EXPECT_EQ(dlg->mp_Offset->text(), c.after) << c.text;
            if (dlg->isVisible())
                dlg->reject();
        });
        EXPECT_EQ(fbd()->md_RadioClockOffset, c.stored ? 5.5 : 0.0) << c.text;
        EXPECT_EQ(fbd()->IsModified(), c.stored) << c.text;
        EXPECT_EQ(messages.ids().contains(61958), !c.stored && QString(c.text) != "24") << c.text;
    }
}

TEST_F(OptionDialogs, RadioClockSpinSwitchAndOff)
{
    fbd()->mb_UseDCF77 = 1;
    fbd()->mi_AntennaInput = 3;
    fbd()->md_RadioClockOffset = 23.5;
    CZNTRadioClockDlg dlg(fbd());
    dlg.OnSpin(1);
    EXPECT_EQ(dlg.mp_Offset->text(), "23.5");
    dlg.mp_Offset->setText("0");
    dlg.OnSpin(-1);
    EXPECT_EQ(dlg.mp_Offset->text(), "-0.5");
    dlg.mp_Offset->setText("7.3");
    dlg.mp_Dcf77->setChecked(false);
    EXPECT_TRUE(dlg.mp_Dcf77->isChecked());
    EXPECT_EQ(messages.ids(), QList<unsigned>{61958});
    dlg.mp_Offset->setText("2.5");
    dlg.mp_Dcf77->setChecked(false);
    EXPECT_FALSE(dlg.mp_Input->isEnabled());
    dlg.accept();
    EXPECT_EQ(fbd()->mb_UseDCF77, 0);
    EXPECT_EQ(fbd()->md_RadioClockOffset, 0.0);
    EXPECT_EQ(fbd()->mi_AntennaInput, 0); // "I01"
}

// A setting changed in these dialogs travels with the program: it is marked
// modified, so closing it asks first; OK without a change leaves it as it was.
TEST_F(OptionDialogs, LanguageAndMenuKeys)
{
    fbd()->mi_DisplayLanguage = 0;
    fbd()->SetModifiedFlag(false);
    run(kal::app::cmd::OptLanguage, [](QDialog* d) { d->accept(); });
    EXPECT_FALSE(fbd()->IsModified());
    fbd()->mi_DisplayLanguage = 9;
    run(kal::app::cmd::OptLanguage, [](QDialog* d) {
        EXPECT_TRUE(d->findChild<QRadioButton*>("IDC_8587")->isChecked());
        d->findChild<QRadioButton*>("IDC_8594")->setChecked(true);
        d->accept();
    });
    EXPECT_EQ(fbd()->mi_DisplayLanguage, 6);
    EXPECT_TRUE(fbd()->IsModified());
    fbd()->mi_MenuKeys = 1;
    fbd()->SetModifiedFlag(false);
    run(kal::app::cmd::OptMenuKeys, [](QDialog* d) {
        auto* box = d->findChild<QCheckBox*>("IDC_8591");
        EXPECT_TRUE(box->isChecked());
        box->setChecked(false);
        d->accept();
    });
    EXPECT_EQ(fbd()->mi_MenuKeys, 0);
    EXPECT_TRUE(fbd()->IsModified());
}

} // namespace

TEST_F(OptionDialogs, TheDisplayFontAsksBeforeBecomingTheDefaultAndTheLastAnswerCounts)
{
    fbd()->SetModifiedFlag(false);
    messages.answer(kal::platform::IdYes);
    messages.answer(kal::platform::IdNo);
    bool asDefault = true;
    unsigned expected = 0;
    run(kal::app::cmd::OptDisplayFont, [&](QDialog* d) {
        auto* dlg = static_cast<CZNTFontDlg*>(d);
        for (QComboBox* list : dlg->findChildren<QComboBox*>())
            EXPECT_FALSE(list->isVisibleTo(dlg)) << "no script list";
        QFont bold = dlg->currentFont();
        bold.setBold(true);
        bold.setItalic(false);
        dlg->setCurrentFont(bold);
        expected = CZNTFontDlg::mfui_QuestionOf(dlg->currentFont()); // as far as the fonts here have a bold face
        auto* button = dlg->findChild<QPushButton*>("IDC_34479");
        ASSERT_TRUE(button);
        button->click();
        button->click();
        asDefault = dlg->mfb_GetSetAsDefault();
        dlg->accept();
    });
    EXPECT_EQ(messages.ids(), (QList<unsigned>{expected, expected}));
    EXPECT_FALSE(asDefault) << "No after Yes: the default stays";
    EXPECT_TRUE(fbd()->IsModified());

    // The question follows the face's weight and slant: bold from the
    // weight the sheets draw bold, an oblique face slanted as an italic one.
    QFont font;
    const struct {
        QFont::Weight weight;
        QFont::Style style;
        unsigned id;
    } cases[] = {{QFont::Bold, QFont::StyleItalic, 61820},  {QFont::Bold, QFont::StyleNormal, 61821},
                 {QFont::DemiBold, QFont::StyleNormal, 61821}, {QFont::Normal, QFont::StyleOblique, 61822},
                 {QFont::Medium, QFont::StyleNormal, 61823}, {QFont::Normal, QFont::StyleNormal, 61823}};
    for (const auto& c : cases) {
        font.setWeight(c.weight);
        font.setStyle(c.style);
        EXPECT_EQ(CZNTFontDlg::mfui_QuestionOf(font), c.id) << c.weight << " " << c.style;
    }
}
