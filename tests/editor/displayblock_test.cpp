// The LCD display block as a person meets it on a second-series program:
// placed from its palette, double-clicked in the real window, its text and
// position entered in its dialog, the program saved and opened again.
#include "common/scripteddialogs.h"
#include "common/savereopen.h"
#include "editorshell.h"

#include "blocks/display/display.h"
#include "blocks/display/displayextdlg.h"
#include "model/fbdbaserect.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class DisplayBlock : public EditorShell {
protected:
    CZNTFuncDisplay* placeDisplay(QPoint at)
    {
        arm(20314);
        click(at);
        for (const auto& entry : *fbd()->mf_GetBlockItemsMap())
            if (auto* d = dynamic_cast<CZNTFuncDisplay*>(entry.value))
                return d;
        return nullptr;
    }

    kal::testfakes::ScriptedDialogs run;
};

} // namespace

TEST_F(DisplayBlock, TextAndPositionAreSavedAndAByteTheLcdLacksIsRefused)
{
    using D = CZNTFuncDisplayExtDlg;
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    CZNTFuncDisplay* display = placeDisplay({base.left + 120, base.top + 80});
    ASSERT_TRUE(display);
    const unsigned number = display->mfui_GetDeviceNo();
    QString typed;
    run.always = [&typed](QDialog& d) {
        kal::testfakes::TypeInto(d, D::IDC_X, QStringLiteral("3"));
        auto* text = d.findChild<QLineEdit*>(QStringLiteral("IDC_%1").arg(int(D::IDC_TEXT)));
        ASSERT_TRUE(text);
        text->selectAll();
        // "~" (0x7E) has no place on the controller's LCD.
        QTest::keyClicks(text, QStringLiteral("PU~MP"));
        typed = text->text();
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("IDOK")), Qt::LeftButton);
    };
    doubleClick(display);
    EXPECT_EQ(run.opened, QStringList{"IDD_1442"});
    EXPECT_EQ(typed, QStringLiteral("PUMP"));
    EXPECT_EQ(display->mfC_GetText(), QByteArray("PUMP"));
    EXPECT_TRUE(fbd()->IsModified());

    const QString path = home.path() + "/display.kal";
    ASSERT_TRUE(SaveCloseAndReopen(shell, path));
    auto* read = dynamic_cast<CZNTFuncDisplay*>(fbd()->mfpC_GetBlockItem('B', number));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mfC_GetText(), QByteArray("PUMP"));
    EXPECT_EQ(read->mfui_GetPositionX(), 3u);

    // Opened again, the dialog shows what was saved; Cancel keeps it.
    run.always = [](QDialog& d) {
        auto* x = d.findChild<QLineEdit*>(QStringLiteral("IDC_%1").arg(int(D::IDC_X)));
        ASSERT_TRUE(x);
        EXPECT_EQ(x->text(), QStringLiteral("3"));
        kal::testfakes::TypeInto(d, D::IDC_TEXT, QStringLiteral("STOP"));
        QTest::keyClick(&d, Qt::Key_Escape);
    };
    doubleClick(read);
    EXPECT_EQ(read->mfC_GetText(), QByteArray("PUMP"));
    EXPECT_FALSE(fbd()->IsModified());
}
