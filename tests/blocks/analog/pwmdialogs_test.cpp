// What the pulse-width block's dialogs refuse, opened by a double click in
// the real main window: a duty or period out of range, any change while the
// controller's data are write-protected, and an online change the controller
// turns down; and the period slider, which an emptied period leaves in place.
#include "blocks/analog/pwm.h"
#include "blocks/logic/onlinechange.h"
#include "editor/editorshell.h"
#include "model/services.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace {

class PwmScriptedLink : public CZNTOnlineLinkService {
public:
    bool mfb_Open(CZNTBlockItem*) override { return true; }
    int mfi_ChangeParameter(CZNTBlockItem* block) override
    {
        sent.push_back(block);
        return paramResult;
    }
    int mfi_ChangeCurrentValue(CZNTBlockItem*, int kind, int value) override
    {
        values.push_back({kind, value});
        return 0;
    }
    void mf_ShowLinkError() override {}
    void mf_Close() override {}
    bool mfb_WriteRadioClockToCntr(const CFBDDoc&) override { return false; }

    int paramResult = 0;
    std::vector<CZNTBlockItem*> sent;
    std::vector<std::pair<int, int>> values;
};

template <class W>
W* PwmCtl(QWidget* d, int id)
{
    return d->findChild<W*>(QString("IDC_%1").arg(id));
}

void PwmType(QWidget* d, int id, const QString& text)
{
    auto* e = PwmCtl<QLineEdit>(d, id);
    ASSERT_TRUE(e) << id;
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

void PwmPress(QPushButton* b)
{
    ASSERT_TRUE(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

class PwmDialogs : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        pwm = static_cast<CZNTFuncPWM*>(placeFromPalette(20317, QPoint(300, 200)));
        ASSERT_TRUE(pwm);
        ASSERT_EQ(pwm->IsA(), 330u);
        shell.mfr_Services().mp_OnlineLink = &link;
    }
    void TearDown() override
    {
        theApp().mb_SimulationRunning = 0;
        theApp().mb_MonitoringRunning = 0;
        theApp().mi_PLCWriteProtect = 0;
        shell.mfr_Services().mp_OnlineLink = nullptr;
        EditorShell::TearDown();
    }
    bool openDialog(std::function<void(QDialog*)> act)
    {
        bool stillOpen = false;
        whenDialog([&](QDialog* d) {
            act(d);
            if (d->isVisible()) {
                stillOpen = true;
                d->reject();
            }
        });
        doubleClick(pwm);
        return stillOpen;
    }

    CZNTFuncPWM* pwm = nullptr;
    PwmScriptedLink link;
};

TEST_F(PwmDialogs, OutOfRangeDutyOrPeriodKeepsTheDialogOpen)
{
    struct Case {
        int edit;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{8454, "101"}, {8457, "0"}, {8457, "32768"}}) {
        SCOPED_TRACE(c.text);
        messages.clear();
        const bool stayed = openDialog([&](QDialog* d) {
            PwmType(d, c.edit, c.text);
            PwmPress(d->findChild<QPushButton*>("IDOK"));
        });
        EXPECT_TRUE(stayed);
        EXPECT_FALSE(messages.shown().empty());
        EXPECT_EQ(pwm->mfui_GetPeriod(), 10u);
        EXPECT_EQ(pwm->mfs_GetInputA()->mi_Value, 0);
    }
    // A period out of range is reported while it is typed.
    messages.clear();
    openDialog([&](QDialog* d) {
        PwmType(d, 8457, "0");
        EXPECT_FALSE(messages.shown().empty());
    });
}

TEST_F(PwmDialogs, WriteProtectionAndRefusedOnlineChangeKeepTheBlock)
{
    theApp().mb_MonitoringRunning = 1;
    theApp().mi_PLCWriteProtect = 1;
    pwm->mf_SetCurrentPeriod(4);
    bool curOpened = false;
    const bool stayed = openDialog([&](QDialog* d) {
        PwmType(d, 8457, "20");
        PwmPress(d->findChild<QPushButton*>("IDOK"));
        EXPECT_EQ(messages.ids().value(0), 13347u);
        if (!messages.shown().empty()) {
            EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::Error);
        }
        messages.clear();
        EXPECT_TRUE(PwmCtl<QPushButton>(d, 8466)->isEnabled());
        whenDialog([&](QDialog* v) {
            curOpened = true;
            PwmType(v, 8460, "9");
            PwmPress(PwmCtl<QPushButton>(v, 8473));
            EXPECT_TRUE(v->isVisible());
            v->reject();
        });
        PwmPress(PwmCtl<QPushButton>(d, 8466));
    });
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(curOpened);
    EXPECT_EQ(messages.ids().value(0), 13347u);
    EXPECT_EQ(pwm->mfui_GetCurrentPeriod(), 4u);
    EXPECT_TRUE(link.values.empty());
    EXPECT_EQ(pwm->mfui_GetPeriod(), 10u);

    theApp().mi_PLCWriteProtect = 0;
    theApp().mb_MonitoringRunning = 0;
    theApp().mb_SimulationRunning = 1;
    link.paramResult = -1;
    openDialog([&](QDialog* d) {
        PwmType(d, 8457, "20");
        PwmType(d, 8454, "30");
        PwmType(d, 8025, "refused");
        PwmPress(d->findChild<QPushButton*>("IDOK"));
    });
    EXPECT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(pwm->mfui_GetPeriod(), 10u);
    EXPECT_EQ(pwm->mfs_GetInputA()->mi_Value, 0);
    EXPECT_EQ(pwm->mfC_GetComment(), QByteArray());
    link.paramResult = 0;
    openDialog([&](QDialog* d) {
        PwmType(d, 8457, "20");
        PwmType(d, 8454, "30");
        PwmPress(d->findChild<QPushButton*>("IDOK"));
    });
    EXPECT_EQ(pwm->mfui_GetPeriod(), 20u);
    EXPECT_EQ(pwm->mfs_GetInputA()->mi_Value, 30);
}

TEST_F(PwmDialogs, AnEmptiedPeriodLeavesTheSliderAtTheLastPeriod)
{
    openDialog([&](QDialog* d) {
        auto* slider = PwmCtl<QSlider>(d, 8464);
        ASSERT_TRUE(slider);
        PwmType(d, 8457, "30");
        EXPECT_EQ(slider->value(), 30);
        PwmType(d, 8457, "");
        EXPECT_EQ(slider->value(), 30);
        PwmType(d, 8457, "45");
        PwmPress(d->findChild<QPushButton*>("IDOK"));
    });
    EXPECT_EQ(pwm->mfui_GetPeriod(), 45u);
}

TEST_F(PwmDialogs, AnEmptiedCurrentPeriodLeavesTheSliderAtTheLastValue)
{
    theApp().mb_SimulationRunning = 1;
    pwm->mf_SetCurrentPeriod(6);
    bool opened = false;
    openDialog([&](QDialog* d) {
        whenDialog([&](QDialog* v) {
            opened = true;
            auto* slider = PwmCtl<QSlider>(v, 8459);
            ASSERT_TRUE(slider);
            PwmType(v, 8460, "40");
            EXPECT_EQ(slider->value(), 40);
            PwmType(v, 8460, "");
            EXPECT_EQ(slider->value(), 40);
            v->reject();
        });
        PwmPress(PwmCtl<QPushButton>(d, 8466));
    });
    EXPECT_TRUE(opened);
}
