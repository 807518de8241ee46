// The Boolean dialog's row in the real main window, chosen with the mouse
// and the keys as a user does: the head before the "=" is never chosen.
#include "appstate/commandids.h"
#include "blocks/logic/booldialog.h"
#include "blocks/logic/funcbool.h"
#include "common/appstateguard.h"
#include "common/scripteddialogs.h"
#include "common/userinput.h"
#include "editor/editorshell.h"
#include "kinds/blockkinds.h"
#include "model/connect.h"
#include "model/pin.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

class BoolRowHead : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        block = dynamic_cast<CZNTFuncBool*>(placeFromPalette(FindBlockKind(302)->paletteCommand, {300, 200}));
        ASSERT_TRUE(block);
        dragWire(placeInSlot(20201, 'I', 1), 0, block, 0);
        ASSERT_NE(block->mfpC_GetPinObj(0)->mfi_GetWireId(), -1);
    }
    static QListWidget* row(QDialog& d) { return d.findChild<QListWidget*>("IDC_1057"); }
    static void clickItem(QDialog& d, int i) { kal::testfakes::ClickCell(row(d), i); }
    static std::vector<int> chosen(QDialog& d)
    {
        std::vector<int> out;
        for (int i = 0; i < row(d)->count(); ++i)
            if (row(d)->item(i)->isSelected())
                out.push_back(i);
        return out;
    }

    kal::testfakes::ScriptedDialogs dialogs;
    AppStateGuard appGuard;
    CZNTFuncBool* block = nullptr;
};

TEST_F(BoolRowHead, ClickAndHomeChooseTheEqualsSignOnly)
{
    bool ran = false;
    dialogs.next([&](QDialog& d) {
        ran = true;
        for (int i = 0; i < 3; ++i)
            kal::testfakes::ClickControl(d, 1058); // Z=AAA
        auto* del = d.findChild<QPushButton*>("IDC_1099");
        ASSERT_TRUE(del);
        clickItem(d, 0);
        EXPECT_EQ(chosen(d), std::vector<int>{1});
        EXPECT_FALSE(del->isEnabled());
        clickItem(d, 3);
        QTest::keyClick(row(d), Qt::Key_Home);
        EXPECT_EQ(chosen(d), std::vector<int>{1});
        // OFF logic: "!" and "Z" stay unchosen.
        kal::testfakes::ClickControl(d, 1076);
        clickItem(d, 1);
        EXPECT_EQ(chosen(d), std::vector<int>{2});
        clickItem(d, 0);
        EXPECT_EQ(chosen(d), std::vector<int>{2});
        clickItem(d, 4);
        QTest::keyClick(row(d), Qt::Key_Home);
        EXPECT_EQ(chosen(d), std::vector<int>{2});
        // Chosen "=": the next token still comes first.
        kal::testfakes::ClickControl(d, 1071);
        EXPECT_EQ(dynamic_cast<CZNTFuncBoolDlg&>(d).mfC_GetTempFormula(), QByteArray("!Z=!AAA"));
    });
    doubleClick(block);
    EXPECT_TRUE(ran);
}

TEST_F(BoolRowHead, AClickBesideTheTokensChoosesTheEqualsSignInOffLogicOnly)
{
    bool ran = false;
    dialogs.next([&](QDialog& d) {
        ran = true;
        for (int i = 0; i < 2; ++i)
            kal::testfakes::ClickControl(d, 1058); // Z=AA
        QListWidget* r = row(d);
        const auto clickBeside = [&] {
            const QRect last = r->visualItemRect(r->item(r->count() - 1));
            QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, QPoint(last.right() + 60, last.center().y()));
        };
        // ON logic: the focused token is chosen again.
        clickBeside();
        EXPECT_EQ(chosen(d), std::vector<int>{3});
        // OFF logic: no token stays chosen, so the "=" is.
        kal::testfakes::ClickControl(d, 1076);
        clickItem(d, 4);
        clickBeside();
        EXPECT_EQ(chosen(d), std::vector<int>{2});
        kal::testfakes::ClickControl(d, 1071);
        EXPECT_EQ(dynamic_cast<CZNTFuncBoolDlg&>(d).mfC_GetTempFormula(), QByteArray("!Z=!AA"));
    });
    doubleClick(block);
    EXPECT_TRUE(ran);
}

// A block keeps its expression when a wire of one of its inputs is deleted:
// the simulation's formula shows that input by its empty pin text.
TEST_F(BoolRowHead, TheSimulationShowsAnUnwiredInputAsAnEmptyText)
{
    dragWire(placeInSlot(20201, 'I', 2), 0, block, 1);
    dialogs.next([](QDialog& d) {
        for (int id : {1058, 1068, 1059}) // Z=A*B
            kal::testfakes::ClickControl(d, id);
        d.findChild<QPushButton*>("IDOK")->click();
    });
    doubleClick(block);
    ASSERT_EQ(block->mfC_GetLogicalExp(), QByteArray("4=0*1"));

    const int wire = block->mfpC_GetPinObj(1)->mfi_GetWireId();
    for (CZNTConnect* w : fbd()->mf_GetConnectObjs())
        if (w->mfi_GetId() == wire)
            view()->mfi_SelectObj(w, false);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditDelete); // Edit > Delete
    ASSERT_TRUE(block->mfpC_GetPinObj(1)->mfb_IsPinVacant());
    EXPECT_EQ(block->mfC_GetLogicalExp(), QByteArray("4=0*1"));

    QString formula;
    dialogs.next([](QDialog& d) { kal::testfakes::ClickControl(d, 1074); });
    dialogs.next([&](QDialog& d) {
        auto* field = d.findChild<QLineEdit*>("IDC_8180");
        ASSERT_TRUE(field);
        formula = field->text();
    });
    doubleClick(block);
    const QString self = QString::fromLatin1(block->mf_GetDeviceName());
    EXPECT_EQ(formula, self + QStringLiteral(" = I01 *  "));
}

// A wired input's label carries its access key ("Вывод&1 : I02", the digit
// underlined), which takes the focus to the input's first choice.
TEST_F(BoolRowHead, TheSimulationsInputLabelsTakeTheFocusToTheirChoices)
{
    dragWire(placeInSlot(20201, 'I', 2), 0, block, 1);
    dialogs.next([](QDialog& d) {
        for (int id : {1058, 1068, 1059}) // Z=A*B
            kal::testfakes::ClickControl(d, id);
        kal::testfakes::ClickControl(d, 1074);
    });
    bool shown = false;
    dialogs.next([&](QDialog& d) {
        shown = true;
        auto* label = d.findChild<QLabel*>("IDC_8038");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), QStringLiteral("Вывод&1 : I02"));
        ASSERT_TRUE(label->buddy());
        EXPECT_EQ(label->buddy()->objectName(), QStringLiteral("IDC_8090"));
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QTest::keyClick(&d, Qt::Key_1, Qt::AltModifier);
        EXPECT_EQ(d.focusWidget(), label->buddy());
    });
    doubleClick(block);
    EXPECT_TRUE(shown);
}

} // namespace
