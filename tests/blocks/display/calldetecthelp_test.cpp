// The call detection block's dialog has its help button with its topic.
#include "common/scripteddialogs.h"
#include "editor/editorshell.h"
#include "model/fbdbaserect.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace call_detect_help {

using kal::testfakes::ScriptedDialogs;

// Places a call detection block in the editor shell, opens its dialog by double click and reads
// the help button while the dialog is up.
class CallDetectHelp : public EditorShell {};

TEST_F(CallDetectHelp, TheDialogsHelpButtonKeepsItsTopic)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    CZNTBlockItem* cd = placeFromPalette(20331, {base.left + 140, base.top + 190});
    ASSERT_TRUE(cd);
    QString text;
    int topic = 0;
    ScriptedDialogs dialogs;
    dialogs.next([&](QDialog& d) {
        // Without the button, text and topic stay empty and 0, and the checks after the double
        // click fail.
        if (auto* help = d.findChild<QPushButton*>(QStringLiteral("IDC_8113"))) {
            text = help->text();
            topic = help->property("helpContext").toInt();
        }
    });
    cd->OnLButtonDblClk(0);
    EXPECT_EQ(dialogs.opened, QStringList{QStringLiteral("IDD_1546")});
    EXPECT_EQ(text, QStringLiteral("Справка"));
    // The topic is 0x20000 plus the dialog's number: 131072 + 1546 = 132618.
    EXPECT_EQ(topic, 0x20000 + 1546);
}

} // namespace call_detect_help
