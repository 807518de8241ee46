// What the PID block's dialogs refuse, opened by a double click in the real
// main window: entries out of their ranges, crossed output limits, and any
// change while the controller's data are write-protected.
#include "blocks/analog/pid.h"
#include "blocks/logic/onlinechange.h"
#include "editor/editorshell.h"
#include "model/services.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The controller link of an online change, answering as scripted.
class PidScriptedLink : public CZNTOnlineLinkService {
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
    void mf_ShowLinkError() override { ++linkErrors; }
    void mf_Close() override {}
    bool mfb_WriteRadioClockToCntr(const CFBDDoc&) override { return false; }

    int paramResult = 0;
    int linkErrors = 0;
    std::vector<CZNTBlockItem*> sent;
    std::vector<std::pair<int, int>> values;
};

QLineEdit* PidEdit(QWidget* d, int id) { return d->findChild<QLineEdit*>(QString("IDC_%1").arg(id)); }
template <class W>
W* PidCtl(QWidget* d, int id)
{
    return d->findChild<W*>(QString("IDC_%1").arg(id));
}

void PidType(QWidget* d, int id, const QString& text)
{
    QLineEdit* e = PidEdit(d, id);
    ASSERT_TRUE(e) << id;
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

void PidClick(QWidget* w)
{
    ASSERT_TRUE(w);
    if (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w))
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
    else
        QTest::mouseClick(w, Qt::LeftButton);
}

void PidButton(QWidget* d, const char* name) { PidClick(d->findChild<QPushButton*>(name)); }

} // namespace

class PidDialogs : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        pid = static_cast<CZNTFuncPID*>(placeFromPalette(20329, QPoint(300, 200)));
        ASSERT_TRUE(pid);
        ASSERT_EQ(pid->IsA(), 338u);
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
    // Opens the parameter dialog with a double click and runs `act` in it;
    // answers whether the dialog was still open afterwards (it is then
    // cancelled).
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
        doubleClick(pid);
        return stillOpen;
    }

    CZNTFuncPID* pid = nullptr;
    PidScriptedLink link;
};

TEST_F(PidDialogs, OutOfRangeEntriesAndCrossedLimitsKeepTheDialogOpen)
{
    struct Case {
        int edit;
        const char* text;
        bool accepted;
    };
    const std::vector<Case> cases{
        {8462, "0", false},     {8471, "0", false},     {8477, "101", false},   {8465, "100", false},
        {8477, "100", true},    {8465, "99", true},     {8481, "4001", false},  {8485, "4001", false},
        {8480, "32768", false}, {8474, "32768", false}, {8468, "32768", false}, {8468, "-32769", false},
        {1100, "32768", false}, {1103, "-32769", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.edit) + " " + c.text);
        messages.clear();
        const ZNTPidParams before = pid->mfC_GetParams();
        const _compareInput svBefore = *pid->mfs_GetInputA();
        const bool stayed = openDialog([&](QDialog* d) {
            PidType(d, c.edit, c.text);
            PidButton(d, "IDOK");
        });
        EXPECT_EQ(stayed, !c.accepted);
        EXPECT_EQ(messages.shown().empty(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(pid->mfC_GetParams(), before);
            EXPECT_EQ(*pid->mfs_GetInputA(), svBefore);
        }
    }

    // Lower limit above the upper: the plain message, focus on the lower limit.
    messages.clear();
    bool focusOnLower = false, allSelected = false;
    const bool stayed = openDialog([&](QDialog* d) {
        PidType(d, 8481, "10");
        PidType(d, 8485, "9");
        PidButton(d, "IDOK");
        focusOnLower = d->focusWidget() == PidEdit(d, 8481);
        allSelected = PidEdit(d, 8481)->selectedText() == "10";
    });
    EXPECT_TRUE(stayed);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, QString("Lower limit should be less than or equal to Upper limit"));
    EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::None);
    EXPECT_TRUE(focusOnLower);
    EXPECT_TRUE(allSelected);
    EXPECT_EQ(pid->mfi_GetUpperLimit(), 4000u);
}

TEST_F(PidDialogs, WriteProtectedControllerRefusesOkAndTheValueWrite)
{
    theApp().mb_MonitoringRunning = 1;
    theApp().mi_PLCWriteProtect = 1;
    pid->mf_SetManipulatedValue(7);
    bool curValOpened = false;
    const bool stayed = openDialog([&](QDialog* d) {
        PidType(d, 8462, "77");
        PidButton(d, "IDOK");
        EXPECT_EQ(messages.ids().value(0), 13347u);
        if (!messages.shown().empty()) {
            EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::Error);
        }
        messages.clear();
        ASSERT_TRUE(PidCtl<QPushButton>(d, 1105)->isEnabled());
        whenDialog([&](QDialog* v) {
            curValOpened = true;
            PidType(v, 8591, "500");
            PidButton(v, "IDC_8473");
            EXPECT_TRUE(v->isVisible());
            v->reject();
        });
        PidClick(PidCtl<QPushButton>(d, 1105));
    });
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(curValOpened);
    EXPECT_EQ(messages.ids().value(0), 13347u);
    EXPECT_EQ(pid->mfi_GetManipulatedValue(), 7);
    EXPECT_TRUE(link.values.empty());
    EXPECT_EQ(pid->mfi_GetSamplingTime(), 50u);
    EXPECT_TRUE(link.sent.empty());
}
