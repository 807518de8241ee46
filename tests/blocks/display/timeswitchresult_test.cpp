// What the time switch and the messaging blocks do with their dialogs' OK in
// the real window: the rows taken in edit mode with the displays fed by the
// word output, the partner, the used memory and the pin comments of wired
// user functions; the remote command's texts and its current value written.
#include "timeswitchrows.h"

#include "blocks/display/calldetect.h"
#include "blocks/display/display.h"
#include "blocks/display/gsmsms.h"
#include "blocks/display/rtc.h"
#include "blocks/display/rtcdlg.h"
#include "blocks/display/smr.h"
#include "blocks/logic/onlinechange.h"
#include "common/appstateguard.h"
#include "common/fbdwiring.h"
#include "common/scripteddialogs.h"
#include "common/testservices.h"
#include "common/userinput.h"
#include "editor/editorshell.h"
#include "model/fbdbaserect.h"
#include "model/fbdservices.h"
#include "model/userfunc.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace time_switch_result {

using kal::testfakes::ScriptedDialogs;
using kal::testfakes::Press;

CZNTrtcRowInfo ResultWeekly(int hour)
{
    CZNTrtcRowInfo r;
    r.m_nOnOff = 1;
    r.m_nHour = hour;
    r.m_nWeekDay = {0, 1, 0, 0, 0, 0, 0};
    r.m_nWeekOfMonth = {1, 1, 1, 1, 1};
    return r;
}

// The controller link of online writes, as the test answers it.
class ResultLink : public CZNTOnlineLinkService {
public:
    bool mfb_Open(CZNTBlockItem*) override { return true; }
    int mfi_ChangeParameter(CZNTBlockItem*) override { return mi_Answer; }
    int mfi_ChangeCurrentValue(CZNTBlockItem*, int valueKind, int value) override
    {
        m_Writes.push_back({valueKind, value});
        return mi_Answer;
    }
    void mf_ShowLinkError() override {}
    void mf_Close() override {}
    bool mfb_WriteRadioClockToCntr(const CFBDDoc&) override { return true; }

    int mi_Answer = 0;
    std::vector<std::pair<int, int>> m_Writes;
};

// The program's own document services, with the used-memory figure and the
// memory pane noted.
class ResultMemoryPane : public CZNTFbdDocServices {
public:
    explicit ResultMemoryPane(CZNTFbdDocServices* inner) : mp_Inner(inner) {}
    bool mfb_ConnectPhoneLine() override { return mp_Inner->mfb_ConnectPhoneLine(); }
    int mfi_WriteToPLC(CFBDDoc* doc) override { return mp_Inner->mfi_WriteToPLC(doc); }
    int mfi_VerifyPLCData(CFBDDoc* doc) override { return mp_Inner->mfi_VerifyPLCData(doc); }
    int mfi_GetUsedMemoryRate(CFBDDoc*) override { return 37; }
    void mf_ShowUsedMemory(CFBDDoc* doc) override { mp_Inner->mf_ShowUsedMemory(doc); }
    void mf_SetMemoryPaneText(const QString& text) override { m_Panes << text; }
    bool mfb_AskPassword(int series, unsigned& password, int& copy) override
    {
        return mp_Inner->mfb_AskPassword(series, password, copy);
    }
    bool mfb_AskWireColors(unsigned& on, unsigned& off, unsigned& edit) override
    {
        return mp_Inner->mfb_AskWireColors(on, off, edit);
    }
    void mf_RunWizard(CFBDDoc* doc) override { mp_Inner->mf_RunWizard(doc); }
    void mf_OpenSubFbdWnd(CFBDDoc* doc, CFBDWnd* sheet) override { mp_Inner->mf_OpenSubFbdWnd(doc, sheet); }

    QStringList m_Panes;

private:
    CZNTFbdDocServices* mp_Inner;
};

// Replaces the text of the edit or spin box of this name, as typed keys.
void ResultType(QDialog& d, const char* name, const QString& text)
{
    QWidget* w = d.findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_TRUE(w) << name << " in " << d.objectName().toStdString();
    QLineEdit* edit = qobject_cast<QLineEdit*>(w);
    if (!edit)
        edit = w->findChild<QLineEdit*>();
    ASSERT_TRUE(edit) << name;
    edit->selectAll();
    edit->del();
    // Letters beyond ASCII come as key events carrying their text.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &press);
        QApplication::sendEvent(edit, &release);
    }
}

class BlockDialogResults : public EditorShell {
protected:
    QPoint at(int x, int y) const
    {
        const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
        return {base.left + x, base.top + y};
    }
    CZNTFuncRTC* placeSwitch(const std::vector<CZNTrtcRowInfo>& rows)
    {
        auto* rtc = dynamic_cast<CZNTFuncRTC*>(placeFromPalette(20310, at(120, 80)));
        EXPECT_TRUE(rtc);
        if (!rtc)
            return nullptr;
        rtc->mf_SetRows(OwnedRows(rows));
        rtc->mf_RegisterRowValues();
        return rtc;
    }
    // The icon in the user function's sheet behind its pin.
    CZNTBlockItem* slotIcon(CZNTUserFunc* uf, int pin) const
    {
        CFBDWnd* s = fbd()->mfpC_GetFBDWindow(int(uf->mfui_GetDeviceNo()));
        return s ? fbd()->mfpC_GetBlockItem(s->mfi_GetIoRectIdOfPin(pin)) : nullptr;
    }
    static std::vector<int> hours(const ZNTRtcRows& rows)
    {
        std::vector<int> out;
        for (const auto& r : rows)
            out.push_back(r->m_nHour);
        return out;
    }
    AppStateGuard m_appState;
};

// OK in edit mode after a deletion: the rows and their values are taken, the
// displays on the word output (directly, on a branch wire and inside a user
// function) show the time of their row again, the schematic's twin follows,
// the used memory is shown again and the function's pin takes the comment.
TEST_F(BlockDialogResults, EditModeOkTakesTheRowsAndRefreshesWhatTheSwitchFeeds)
{
    CZNTFuncRTC* rtc = placeSwitch({ResultWeekly(1), ResultWeekly(2), ResultWeekly(3)});
    ASSERT_TRUE(rtc);
    ASSERT_EQ(rtc->mfi_GetNoOfPins(), 2);
    auto* d1 = dynamic_cast<CZNTFuncDisplay*>(placeFromPalette(20314, at(320, 40)));
    auto* d2 = dynamic_cast<CZNTFuncDisplay*>(placeFromPalette(20314, at(320, 160)));
    ASSERT_TRUE(d1 && d2);
    const int wordIn = kal::testfakes::PinOfType(d1, PIN_WORD_IN);
    ASSERT_GE(wordIn, 0);
    dragWire(rtc, 1, d1, wordIn);
    dragWire(rtc, 1, d2, wordIn);
    CZNTUserFunc* uf = kal::testfakes::AddUserFunction(*fbd(), at(320, 300));
    ASSERT_TRUE(uf);
    uf->mf_CreatePins();
    dragWire(rtc, 1, uf, 1);
    // The wires as drawn: one on the pin, the others branches.
    auto* top = fbd()->mfpC_GetConnectObj(rtc->mfpC_GetPinObj(1)->mfi_GetWireId());
    ASSERT_TRUE(top);
    EXPECT_FALSE(top->mfC_GetSubWires().isEmpty());
    CZNTBlockItem* icon = slotIcon(uf, 1);
    ASSERT_TRUE(icon);
    auto* d3 = addBlock<CZNTFuncDisplay>(at(200, 200));
    d3->mf_SetWndId(int(uf->mfui_GetDeviceNo()));
    d3->mf_CreatePins();
    kal::testfakes::AddWire(*fbd(), icon, 0, d3, wordIn);
    d1->mfui_SetStime(2);
    d2->mfui_SetStime(3);
    d3->mfui_SetStime(1);
    for (auto* d : {d1, d2, d3})
        d->mfC_SetText("--");
    // Its twin on the schematic.
    CZNTDoc* hmi = fbd()->mfpC_GetPartnerDoc();
    ASSERT_TRUE(hmi);
    auto* twin = new CZNTFuncRTC(QPoint(40, 40), rtc->mfui_GetDeviceNo(), hmi);
    twin->mf_SetId(rtc->mfi_GetId());
    twin->mf_SetWndId(-1);
    ASSERT_TRUE(hmi->mf_AddBlockItem(rtc->mfi_GetId(), twin));

    TestServices services({fbd(), fbd()->mfpC_GetPartnerDoc()});
    ResultMemoryPane pane(services.services.mp_FbdDoc);
    services.services.mp_FbdDoc = &pane;
    ScriptedDialogs dialogs;
    dialogs.next([&](QDialog& d) {
        Press(d, "IDC_1101"); // line 0: the 1 o'clock row goes
        ResultType(d, "IDC_8025", QStringLiteral("CLOCK"));
        Press(d, "IDC_8004");
    });
    rtc->OnLButtonDblClk(0);
    EXPECT_EQ(dialogs.opened, QStringList{QStringLiteral("IDD_2031")});
    EXPECT_EQ(hours(rtc->mfpC_GetRowArray()), (std::vector<int>{2, 3}));
    EXPECT_EQ(rtc->mfi_GetRegisteredRows(), 2);
    EXPECT_EQ(rtc->mfC_GetComment(), QByteArray("CLOCK"));
    // Each display keeps showing the row it showed: those after the deleted
    // one move up a line.
    EXPECT_EQ(d1->mfui_GetStime(), 1u);
    EXPECT_EQ(d1->mfC_GetText(), QByteArray("02:00"));
    EXPECT_EQ(d2->mfui_GetStime(), 2u);
    EXPECT_EQ(d2->mfC_GetText(), QByteArray("03:00"));
    EXPECT_EQ(d3->mfui_GetStime(), 1u);
    EXPECT_EQ(d3->mfC_GetText(), QByteArray("02:00"));
    EXPECT_EQ(hours(twin->mfpC_GetRowArray()), (std::vector<int>{2, 3}));
    EXPECT_EQ(twin->mfC_GetComment(), QByteArray("CLOCK"));
    EXPECT_TRUE(pane.m_Panes.contains(QStringLiteral("37% использовано"))) << pane.m_Panes.join('|').toStdString();
    EXPECT_EQ(icon->mfC_GetComment(), QByteArray("CLOCK"));
}

// OK of a messaging block's dialog gives its comment to the pin of the user
// function wired to it.
TEST_F(BlockDialogResults, AMessagingBlocksCommentReachesTheWiredUserFunction)
{
    struct Case {
        int palette;
        const char* commentEdit;
        bool feedsTheFunction; // else the function feeds the block
    } const cases[] = {{20331, "IDC_8604", true}, {20330, "IDC_8604", true}, {20324, "IDC_8025", false}};
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.palette);
        const int y = 120 + 140 * row++;
        // The controller of this program has no palette button for the GSM block.
        CZNTBlockItem* block = c.palette == 20324
            ? static_cast<CZNTBlockItem*>(addBlock<CZNTFuncGSMSMS>(at(420, y)))
            : placeFromPalette(c.palette, at(140, y));
        ASSERT_TRUE(block);
        CZNTUserFunc* uf = kal::testfakes::AddUserFunction(*fbd(), at(c.feedsTheFunction ? 320 : 200, y));
        uf->mf_CreatePins();
        CZNTBlockItem* icon = nullptr;
        if (c.feedsTheFunction) {
            const int out = kal::testfakes::PinOfType(block, PIN_BIT_OUT);
            ASSERT_GE(out, 0);
            dragWire(block, out, uf, 0);
            icon = slotIcon(uf, 0);
        } else {
            const int in = kal::testfakes::PinOfType(block, PIN_BIT_IN);
            ASSERT_GE(in, 0);
            dragWire(uf, 2, block, in);
            icon = slotIcon(uf, 2);
        }
        ASSERT_TRUE(icon);
        ASSERT_TRUE(icon->mfC_GetComment().isEmpty());
        if (auto* smr = dynamic_cast<CZNTFnSMR*>(block)) {
            ZNTSmrEdit values;
            smr->mf_FillEdit(values);
            values.mC_BitOn = "ON";
            smr->mf_SetEdit(values);
        }
        ScriptedDialogs dialogs;
        dialogs.next([&](QDialog& d) {
            ResultType(d, c.commentEdit, QStringLiteral("CALL"));
            Press(d, "IDOK");
        });
        block->OnLButtonDblClk(0);
        EXPECT_EQ(dialogs.opened.size(), 1);
        EXPECT_EQ(block->mfC_GetComment(), QByteArray("CALL"));
        EXPECT_EQ(icon->mfC_GetComment(), QByteArray("CALL"));
    }
}

// The SMS remote command's texts are shown in the PC's letters and stored in
// the controller's.
TEST_F(BlockDialogResults, SmrCommandsAreShownAndStoredInTheirCharacterSets)
{
    auto* smr = dynamic_cast<CZNTFnSMR*>(placeFromPalette(20330, at(140, 190)));
    ASSERT_TRUE(smr);
    ZNTSmrEdit values;
    smr->mf_FillEdit(values);
    values.mC_BitOn = QByteArray("\x80\x81");
    values.mC_BitOff = QByteArray("OFF");
    values.mi_OutputKind = 0;
    smr->mf_SetEdit(values);
    QString shownOn;
    ScriptedDialogs dialogs;
    dialogs.next([&](QDialog& d) {
        if (auto* e = d.findChild<QLineEdit*>(QStringLiteral("IDC_8598")))
            shownOn = e->text();
        ResultType(d, "IDC_8597", QStringLiteral("ВГ"));
        Press(d, "IDOK");
    });
    smr->OnLButtonDblClk(0);
    EXPECT_EQ(dialogs.opened, QStringList{QStringLiteral("IDD_1537")});
    EXPECT_EQ(shownOn, QStringLiteral("АБ"));
    EXPECT_EQ(smr->mf_GetBitOn(), QByteArray("\x80\x81"));
    EXPECT_EQ(smr->mf_GetBitOff(), QByteArray("\x82\x83"));
}

// While running, the current-value dialog writes the block's output as value
// kind 51 and stays open; the block keeps the value once the controller took
// it.
TEST_F(BlockDialogResults, SmrCurrentValueIsWrittenAsKind51)
{
    for (int answer : {0, -1}) {
        SCOPED_TRACE(answer);
        auto* smr = dynamic_cast<CZNTFnSMR*>(placeFromPalette(20330, at(140, 190 + 60 * (answer + 1))));
        ASSERT_TRUE(smr);
        smr->mf_SetCurrentOutput(25);
        RunStateOf(shell).mf_SetSimulating(1);
        TestServices services({fbd(), fbd()->mfpC_GetPartnerDoc()});
        ResultLink link;
        link.mi_Answer = answer;
        services.services.mp_OnlineLink = &link;
        QStringList notices;
        CollectedNotices collected(services.services, notices);
        bool openAfterWrite = false;
        ScriptedDialogs dialogs;
        dialogs.next([&](QDialog& d) {
            Press(d, "IDC_8600");
            Press(d, "IDCANCEL");
        });
        dialogs.next([&](QDialog& v) {
            ResultType(v, "IDC_8615", QStringLiteral("77"));
            Press(v, "IDC_8478");
            openAfterWrite = v.isVisible();
            Press(v, "IDC_8616");
        });
        smr->OnLButtonDblClk(0);
        RunStateOf(shell).mf_SetSimulating(0);
        EXPECT_EQ(dialogs.opened, (QStringList{"IDD_1537", "IDD_1539"}));
        EXPECT_EQ(link.m_Writes, (std::vector<std::pair<int, int>>{{51, 77}}));
        EXPECT_EQ(smr->mf_GetCurrentOutput(), answer == 0 ? 77 : 25);
        EXPECT_EQ(notices.size(), answer == 0 ? 1 : 0);
        EXPECT_TRUE(openAfterWrite);
    }
}

} // namespace time_switch_result
