// Control displays: the key table, the target texts, the navigation step
// over the display-manager table, and keeping them in the program file.
#include "hmishell.h"

#include "model/controldisplay.h"
#include "model/dispmanagertable.h"
#include "platform/codepage.h"

namespace {
QByteArray cp(const char* utf8)
{
    return kal::platform::toCp1251(QString::fromUtf8(utf8));
}
} // namespace

TEST(ControlDisplayTable, KeyCaptionsGiveTheirCodes)
{
    struct Case {
        const char* text;
        int code;
    };
    for (const Case c : {Case{"Вверх", 154}, Case{"Вниз", 155}, Case{"Влево", 157}, Case{"Вправо", 156}, Case{"+", 152},
                         Case{"-", 153}, Case{"ESC", 151}, Case{"OK", 150}, Case{"IN1", 158}, Case{"IN8", 165},
                         Case{"Никакой", 166}, Case{"ok", 166}, Case{"", 166}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CZNTControlDisplay::mfi_KeyCodeOfText(cp(c.text)), c.code);
        if (c.code != 166)
            EXPECT_EQ(CZNTControlDisplay::mfC_GetKeyText(c.code), cp(c.text));
    }
    EXPECT_EQ(CZNTControlDisplay::mfC_GetKeyText(149), cp("Никакой"));
    EXPECT_EQ(CZNTControlDisplay::mfC_GetKeyText(167), cp("Никакой"));
}

TEST(ControlDisplayTable, TargetTextsGiveTheirScreens)
{
    struct Case {
        const char* text;
        int cdp;
    };
    for (const Case c : {Case{"(B105) abc", 105}, Case{"(B07)", 7}, Case{"(B05) Mai", 5}, Case{"(B00)", 0},
                         Case{"Никакой", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CZNTControlDisplay::mfi_CDPOfTargetText(cp(c.text)), c.cdp);
    }
    EXPECT_EQ(CZNTControlDisplay::mfC_GetCDPText(5), QByteArray("(B05)"));
    EXPECT_EQ(CZNTControlDisplay::mfC_GetCDPText(0), QByteArray("(B00)"));
    EXPECT_EQ(CZNTControlDisplay::mfC_GetCDPText(105), QByteArray("(B105)"));
}

class ControlDisplays : public HmiShell {
protected:
    CZNTControlDisplay* addScreen(int cdp, const char* key, QByteArray target)
    {
        auto* cd = new CZNTControlDisplay(QPoint(0, 0), unsigned(cdp), fbd());
        cd->mf_SetId(cdp);
        cd->mf_SetWndId(CFBDDoc::kDispManagerWndId);
        cd->mf_SetKeysAndTargets({cp(key), cp("Никакой"), cp("Никакой"), cp("Никакой")},
                                 {target, QByteArray(), QByteArray(), QByteArray()});
        EXPECT_TRUE(fbd()->mf_AddBlockItem(cdp, cd));
        ZNTDispManagerRow row;
        row.mi_Used = 1;
        row.mi_CDPNum = cdp;
        fbd()->mf_GetDispManagerTable().mC_Rows.push_back(row);
        return cd;
    }
};

TEST_F(ControlDisplays, NavigationFollowsTheKeyOfTheShownScreen)
{
    CZNTControlDisplay* first = addScreen(1, "Вниз", "(B02) Sec");
    addScreen(2, "Вверх", "(B01)");
    EXPECT_EQ(first->mfi_GetFirstCDP(), 1);
    EXPECT_EQ(first->mfi_GetCDPCount(), 2);
    EXPECT_EQ(first->mfi_GetArrowCombo(1, 2), 154);
    EXPECT_EQ(first->mfi_GetCDPCombo(1, 1), 2);
    EXPECT_EQ(first->mfi_GetArrowCombo(1, 9), 166);
    int target = -1;
    // A screen without display blocks is moved to.
    EXPECT_EQ(first->mfC_GetLeastDP(155, 1, target), nullptr);
    EXPECT_EQ(target, 2);
    // A key the screen does not use leads nowhere.
    first->mfC_GetLeastDP(152, 1, target);
    EXPECT_EQ(target, 0);
    // A target whose row lists only missing display blocks stays put.
    fbd()->mf_GetDispManagerTable().mC_Rows[1].mC_Cells[0] = ZNTDispManagerCell{1, 40, 0};
    first->mfC_GetLeastDP(155, 1, target);
    EXPECT_EQ(target, 1);
}

TEST_F(ControlDisplays, AProgramWithControlDisplaysIsSavedAndReopened)
{
    addScreen(1, "Вниз", "(B02) Sec");
    addScreen(2, "OK", "(B01)");
    const QString path = home.path() + "/screens.kal";
    shell.mfpC_MainFrame()->mfn_AskSavePath = [&](const QString&, const QString&) { return path; };
    ASSERT_TRUE(shell.OnFileSaveAs());
    shell.OnFileClose();
    ASSERT_TRUE(shell.OpenDocumentFile(path));
    auto* read = dynamic_cast<CZNTControlDisplay*>(fbd()->mfpC_GetBlockItem(1));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mfC_GetArrow(1), cp("Вниз"));
    EXPECT_EQ(read->mfC_GetCDP(1), QByteArray("(B02) Sec"));
    EXPECT_EQ(read->mfi_GetArrowCombo(1, 2), 150);
    EXPECT_EQ(read->mfi_GetFirstCDP(), 1);
}
