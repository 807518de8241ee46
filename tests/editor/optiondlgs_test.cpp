// The second series' option dialogs through the Options menu: the radio
// clock's offset checks, the language's start value and the menu keys.
#include "editorshell.h"

#include "app/commandids.h"
#include "app/fontdlg.h"
#include "app/optiondlgs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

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
        run(kal::app::cmd::OptRadioClock, [&](QDialog* d) {
            auto* dlg = static_cast<CZNTRadioClockDlg*>(d);
            dlg->mp_Offset->setText(c.text);
            dlg->accept();
            EXPECT_EQ(dlg->mp_Offset->text(), c.after) << c.text;
            if (dlg->isVisible())
                dlg->reject();
        });
        EXPECT_EQ(fbd()->md_RadioClockOffset, c.stored ? 5.5 : 0.0) << c.text;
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

TEST_F(OptionDialogs, LanguageAndMenuKeys)
{
    fbd()->mi_DisplayLanguage = 9;
    run(kal::app::cmd::OptLanguage, [](QDialog* d) {
        EXPECT_TRUE(d->findChild<QRadioButton*>("IDC_8587")->isChecked());
        d->findChild<QRadioButton*>("IDC_8594")->setChecked(true);
        d->accept();
    });
    EXPECT_EQ(fbd()->mi_DisplayLanguage, 6);
    fbd()->mi_MenuKeys = 1;
    run(kal::app::cmd::OptMenuKeys, [](QDialog* d) {
        auto* box = d->findChild<QCheckBox*>("IDC_8591");
        EXPECT_TRUE(box->isChecked());
        box->setChecked(false);
        d->accept();
    });
    EXPECT_EQ(fbd()->mi_MenuKeys, 0);
}

} // namespace

TEST_F(OptionDialogs, TheDisplayFontAsksBeforeBecomingTheDefaultAndTheLastAnswerCounts)
{
    const QByteArray before = CZNTDoc::mC_FontName;
    const int weight = CZNTDoc::mi_FontWeight;
    fbd()->SetModifiedFlag(false);
    messages.answer(kal::platform::IdYes);
    messages.answer(kal::platform::IdNo);
    bool asDefault = true;
    unsigned expected = 0;
    run(kal::app::cmd::OptDisplayFont, [&](QDialog* d) {
        auto* dlg = static_cast<CZNTFontDlg*>(d);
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
    CZNTDoc::mC_FontName = before;
    CZNTDoc::mi_FontWeight = weight;
    CZNTDoc::mb_FontItalic = 0;

    // The question follows the face's weight and slant.
    QFont font;
    const struct {
        bool bold, italic;
        unsigned id;
    } cases[] = {{true, true, 61820}, {true, false, 61821}, {false, true, 61822}, {false, false, 61823}};
    for (const auto& c : cases) {
        font.setBold(c.bold);
        font.setItalic(c.italic);
        EXPECT_EQ(CZNTFontDlg::mfui_QuestionOf(font), c.id);
    }
}
