// The Boolean dialog's row in the real main window, chosen with the mouse
// and the keys as a user does: the head before the "=" is never chosen.
#include "blocks/logic/booldialog.h"
#include "blocks/logic/funcbool.h"
#include "common/appstateguard.h"
#include "common/scripteddialogs.h"
#include "editor/editorshell.h"
#include "kinds/blockkinds.h"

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
    static void clickItem(QDialog& d, int i)
    {
        QListWidget* r = row(d);
        QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->visualItemRect(r->item(i)).center());
    }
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

} // namespace
