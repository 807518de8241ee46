// The LCD panel picture while a second-series program runs in the
// simulator: the key strip under the LCD, the keys moving between the
// program's screens, and the text of the shown screen on the LCD.
#include "controlscreens.h"
#include "appstate/zntapp.h"
#include "common/savereopen.h"
#include "hmishell.h"

#include "appstate/commandids.h"
#include "forge/blockvalues.h"
#include "model/speclcdimg.h"
#include "linkbox/monitorrecords.h"
#include "online/monitorapply.h"
#include "online/monitorthread.h"

namespace {
constexpr QPoint kDownKey(30, 10); // from the LCD area's bottom left
constexpr QPoint kUpKey(12, 10);
} // namespace

class LcdNavigation : public HmiShell {
protected:
    void SetUp() override
    {
        CZNTMonitorThread::msi_PassPauseMs = 20;
        HmiShell::SetUp();
        ASSERT_EQ(fbd()->mfi_Series(), 1);
    }
    void TearDown() override
    {
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::SimulationStop);
        CZNTMonitorThread::msi_PassPauseMs = 200;
        HmiShell::TearDown();
    }

    CZNTSpecLCDImg* lcd() const { return hmi()->mfpC_GetSpecLCDImg(); }
    void paint()
    {
        QImage image(hport()->size(), QImage::Format_RGB32);
        QPainter painter(&image);
        hview()->mf_Render(painter, image.rect());
    }
    bool lcdShows(const QByteArray& text)
    {
        return QTest::qWaitFor([&] {
            paint();
            return lcd()->mfC_GetLCDText().contains(text);
        }, 5000);
    }
    void pressKey(QPoint offset)
    {
        const DocRect area = lcd()->mfC_GetSavedRect();
        hclick(QPoint(area.left, area.bottom) + offset);
    }
    void simulateWithNavigation()
    {
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::SimulationStart);
        ASSERT_TRUE(RunStateOf(shell).mfb_IsSimulating()) << messages.ids().size();
        // N04 switched on by a click on its signal.
        CZNTSpecLCDImg::mf_OnSignalForced(fbd(), 'N', 4, 1);
    }
};

TEST_F(LcdNavigation, AProgramWithScreensIsSavedReopenedEncodedAndNavigated)
{
    AddScreen(fbd(), 1, "Вниз", "(B02) Sec");
    AddScreen(fbd(), 2, "Вверх", "(B01)");
    AddScreenText(fbd(), 3, 1, "HOME");
    AddScreenText(fbd(), 4, 2, "SECOND");
    command(cmd::InsertLcdImage);
    const QString path = home.path() + "/screens.kal";
    ASSERT_TRUE(SaveCloseAndReopen(shell, path));
    ASSERT_TRUE(lcd());

    // The first screen's record carries the first-screen mark, the other not.
    for (int cdp : {1, 2}) {
        CZNTBlockItem* screen = fbd()->mfpC_GetBlockItem(cdp);
        ASSERT_TRUE(screen);
        kal::forge::EncodeContext ctx{3, 3, 0};
        std::uint8_t record[256] = {};
        ASSERT_EQ(kal::forge::EncodeBlockRecord(*screen, ctx, record), 35) << ctx.error;
        EXPECT_EQ(record[31], cdp == 1 ? 0x81 : 0x01);
    }

    simulateWithNavigation();
    ASSERT_TRUE(lcdShows("HOME"));
    EXPECT_TRUE(lcd()->mfb_ShowsKeyStrip());
    EXPECT_EQ(theApp().mi_SimLCDPage.load(), 1);
    pressKey(kDownKey);
    EXPECT_EQ(theApp().mi_SimLCDPage.load(), 2);
    EXPECT_TRUE(lcdShows("SECOND"));
    // A key the shown screen does not use leaves it.
    pressKey(kDownKey);
    EXPECT_EQ(theApp().mi_SimLCDPage.load(), 2);
    pressKey(kUpKey);
    EXPECT_EQ(theApp().mi_SimLCDPage.load(), 1);
    // Switching on the key signal K06 or an input the screen uses does the same.
    CZNTSpecLCDImg::mf_OnSignalForced(fbd(), 'K', 6, 1);
    EXPECT_EQ(theApp().mi_SimLCDPage.load(), 2);
    auto* second = static_cast<CZNTControlDisplay*>(fbd()->mfpC_GetBlockItem(2));
    second->mf_SetKeysAndTargets({cp("Вверх"), cp("IN2"), cp("Никакой"), cp("Никакой")},
                                 {"(B01)", "(B01)", QByteArray(), QByteArray()});
    CZNTSpecLCDImg::mf_OnSignalForced(fbd(), 'I', 3, 1);
    EXPECT_EQ(theApp().mi_SimLCDPage.load(), 2);
    CZNTSpecLCDImg::mf_OnSignalForced(fbd(), 'I', 2, 1);
    EXPECT_EQ(theApp().mi_SimLCDPage.load(), 1);

    hmi()->SetModifiedFlag(false);
    fbd()->SetModifiedFlag(false);
    paint();
    EXPECT_FALSE(hmi()->IsModified()) << "painting changes nothing of the program";
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::SimulationStop);
    paint();
    EXPECT_EQ(lcd()->mfC_GetRect(), lcd()->mfC_GetSavedRect()) << "the strip goes with the run";
    EXPECT_EQ(theApp().mi_SimLCDPage.load(), 0);
}

TEST_F(LcdNavigation, OneScreenShowsItsTextWithoutKeys)
{
    AddScreen(fbd(), 1, "Никакой", QByteArray());
    AddScreenText(fbd(), 2, 1, "ONLY");
    command(cmd::InsertLcdImage);
    simulateWithNavigation();
    ASSERT_TRUE(lcdShows("ONLY"));
    EXPECT_FALSE(lcd()->mfb_ShowsKeyStrip());
    EXPECT_EQ(lcd()->mfC_GetRect(), lcd()->mfC_GetSavedRect());
    EXPECT_EQ(theApp().mi_SimLCDPage.load(), 1);
    // A click where the strip would be presses nothing.
    pressKey(kDownKey);
    EXPECT_EQ(theApp().mi_SimLCDPage.load(), 1);
}

// The monitoring's records steer the picture: N03 lights it, N04 switches
// the navigation, a control display's record names the start screen, and a
// key pressed on the picture stays pending until the controller reports it.
TEST_F(LcdNavigation, MonitorRecordsSteerThePicture)
{
    command(cmd::InsertLcdImage);
    CZNTSpecLCDImg* picture = lcd();
    ASSERT_TRUE(picture);
    AddScreen(fbd(), 1, "Никакой", QByteArray());
    auto apply = [&](int kind, int letter, int number, int state, int value9 = 0) {
        std::unique_ptr<CMonSignal> record = kal::link::MonitorCreateRecord(kind);
        if (!record)
            record = std::make_unique<CMonSignal>();
        record->mi_Kind = kind;
        record->mi_DeviceLetter = letter;
        record->mi_DeviceNo = number;
        record->mi_State = state;
        if (record->mfi_GetValueCount() >= 9)
            record->mfri_Value(8) = value9;
        kal::online::ApplyMonitorResult(*fbd(), *record);
        return record->mi_State;
    };
    apply(0, 'N', 3, 1);
    EXPECT_EQ(picture->mi_Background, 0);
    apply(0, 'N', 3, 0);
    EXPECT_EQ(picture->mi_Background, 1);
    apply(0, 'N', 4, 1);
    EXPECT_EQ(picture->mb_NavigationOff, 0);
    picture->mi_StartLoaded = 3;
    apply(0, 'N', 4, 0);
    EXPECT_EQ(picture->mb_NavigationOff, 1);
    EXPECT_EQ(picture->mi_StartLoaded, 0);
    apply(35, 'B', 1, 0, 7);
    EXPECT_EQ(picture->mi_StartCDP, 7);

    hmi()->mi_PendingLCDKey = 6;
    EXPECT_EQ(apply(0, 'K', 5, 0), 0) << "another key";
    EXPECT_EQ(apply(0, 'K', 6, 0), 1) << "the pressed key shows pressed";
    EXPECT_EQ(apply(0, 'K', 6, 1), 1);
    EXPECT_EQ(hmi()->mi_PendingLCDKey, 0) << "the controller saw it";
    EXPECT_EQ(apply(0, 'K', 6, 0), 0);
}
