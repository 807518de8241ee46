// The program's summer-time rule: what the second series' dialog stores by
// the rule chosen, reached from the time switch's dialog, and the rule a
// program file brings and File New keeps; the dialogs' rule choice by code,
// the groups they enable, and the Sunday and hour lists.
#include "blocks/display/rtc.h"
#include "blocks/display/rtcdlg.h"
#include "blocks/display/summertimedlgs.h"
#include "common/modaldialogs.h"
#include "common/savereopen.h"
#include "common/scriptedmessages.h"
#include "common/userinput.h"
#include "editor/editorshell.h"
#include "model/doc.h"
#include "model/summertime.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

using kal::testfakes::Click;
using kal::testfakes::ClickControl;
using kal::testfakes::Control;
using kal::testfakes::ControlOfId;
using kal::testfakes::PickInList;
using kal::testfakes::Press;
using kal::testfakes::TypeOver;

namespace {

// The order here is the one all expected lists below use: enabled, rule code, start month and day,
// end month and day, adjustment in minutes, change hour. So {1, 3, 3, 30, 10, 26, 60, 2} is rule 3
// from 30 March to 26 October.
std::vector<int> SummerValuesOf(const CZNTSummerTime& r)
{
    return {r.mi_Enabled, r.mi_Rule, r.mi_StartMonth, r.mi_StartDay, r.mi_EndMonth, r.mi_EndDay, r.mi_Adjustment,
            r.mi_ChangeHour};
}

// The inverse of SummerValuesOf. The list must hold all eight values, since they are read by index
// without a check.
CZNTSummerTime SummerRuleOf(std::vector<int> v)
{
    CZNTSummerTime r;
    r.mi_Enabled = v[0], r.mi_Rule = v[1], r.mi_StartMonth = v[2], r.mi_StartDay = v[3], r.mi_EndMonth = v[4];
    r.mi_EndDay = v[5], r.mi_Adjustment = v[6], r.mi_ChangeHour = v[7];
    return r;
}

void SummerTypeInto(QDialog* d, int id, const QString& text)
{
    TypeOver(ControlOfId<QSpinBox>(*d, id), text);
}

void SummerPickInList(QDialog* d, int id, int row)
{
    // A failed ASSERT leaves only this helper, not the test that called it.
    auto* c = ControlOfId<QComboBox>(*d, id);
    ASSERT_TRUE(c);
    PickInList(c, row);
    EXPECT_EQ(c->currentIndex(), row);
}

class SummerRuleFromTheTimeSwitch : public EditorShell {
protected:
    // Double-clicks the time switch; in its dialog presses "Летнее Время",
    // lets `act` work the summer-time dialog, then closes the time switch's
    // dialog with `rtcOk` (else Cancel).
    void viaTimeSwitch(CZNTBlockItem* rtc, std::function<void(QDialog*)> act, bool rtcOk = false)
    {
        // Set only inside the inner dialog. Without the check at the end, a dialog that never
        // opened would skip the checks in `act` and the test would pass.
        bool reached = false;
        // The handlers are nested and each is set before the click that opens its dialog, so that
        // it is ready when the dialog appears.
        whenDialog([&](QDialog* rtcDlg) {
            auto* summer = Control<QPushButton>(rtcDlg, "IDC_1102");
            ASSERT_TRUE(summer);
            EXPECT_EQ(summer->text(), QString::fromUtf8("Летнее время"));
            whenDialog([&](QDialog* s) {
                reached = true;
                seenName = s->objectName();
                act(s);
            });
            QTest::mouseClick(summer, Qt::LeftButton);
            // The tests here leave the time switch's dialog by Cancel and still see the rule
            // change, so the rule is stored by the summer-time dialog's own OK.
            if (rtcOk)
                rtcDlg->accept();
            else
                rtcDlg->reject();
        });
        doubleClick(rtc);
        EXPECT_TRUE(reached);
    }
    // Returns a copy read from the document at the time of the call, so call it again after each
    // dialog.
    CZNTSummerTime rule() const { return *fbd()->mfpC_GetSummerTime(); }

    // Object name of the summer-time dialog last opened; it tells which series' dialog the time
    // switch chose.
    QString seenName;
};

// Opens the dialog with show(), not as a modal one, so the test keeps control and can click and
// read members in turn. Pending events are handled first, so the dialog is up before the first
// click.
std::unique_ptr<CZNTSummerTimeDlgBase> SdOpen(bool second, const CZNTSummerTime& rule)
{
    std::unique_ptr<CZNTSummerTimeDlgBase> d;
    if (second)
        d = std::make_unique<CZNTrtcSummerTimeRk2Dlg>(rule);
    else
        d = std::make_unique<CZNTrtcSummerTimeDlg>(rule);
    d->show();
    QApplication::setActiveWindow(d.get());
    QApplication::processEvents();
    return d;
}

int SdRadio(QDialog* d)
{
    // The result is an index into this order, not a rule code: 8075 gives 0 but stands for code 3.
    // A radio the dialog does not have is passed over, and -1 means none is checked.
    const int ids[] = {8075, 8073, 8074, 8027, 8586};
    for (int i = 0; i < 5; ++i)
        if (auto* r = d->findChild<QRadioButton*>(QStringLiteral("IDC_%1").arg(ids[i])); r && r->isChecked())
            return i;
    return -1;
}

std::vector<int> SdEnabled(QDialog* d, std::initializer_list<int> ids)
{
    std::vector<int> out;
    for (int id : ids)
        if (auto* w = d->findChild<QWidget*>(QStringLiteral("IDC_%1").arg(id)))
            out.push_back(w->isEnabled() ? 1 : 0);
        else
            out.push_back(-1);
    return out;
}

} // namespace

// Second series: a preset keeps the dates typed before it was chosen; given
// Sundays take the Sunday group and the hour; fixed dates the date group.
TEST_F(SummerRuleFromTheTimeSwitch, SecondSeriesDialogStoresByTheChosenRule)
{
    // Starts from a preset rule whose dates differ from all those typed below, so the stored
    // values show where they came from.
    fbd()->mf_SetSummerTime(SummerRuleOf({1, 3, 3, 30, 10, 26, 60, 2}));
    CZNTBlockItem* rtc = placeFromPalette(20310, {200, 200});
    ASSERT_TRUE(rtc);
    fbd()->SetModifiedFlag(false);
    viaTimeSwitch(rtc, [](QDialog* s) {
        ClickControl(*s, 8027);
        SummerTypeInto(s, 8096, "4");
        SummerTypeInto(s, 8166, "15");
        SummerTypeInto(s, 8099, "9");
        SummerTypeInto(s, 8085, "20");
        SummerTypeInto(s, 8103, "30");
        // Choosing the preset last decides what OK stores: 15 April, 20 September and 30 minutes
        // were typed, but the rule ends with 30 March, 26 October and 60.
        ClickControl(*s, 8075);
        Press(*s, "IDOK");
    });
    EXPECT_EQ(seenName, "IDD_1531");
    EXPECT_EQ(SummerValuesOf(rule()), (std::vector<int>{1, 3, 3, 30, 10, 26, 60, 2}));

    viaTimeSwitch(rtc, [](QDialog* s) {
        ClickControl(*s, 8586);
        SummerPickInList(s, 8488, 1); // 2nd
        SummerPickInList(s, 8489, 3); // 4th
        SummerPickInList(s, 8587, 1); // 01:00am
        SummerTypeInto(s, 8097, "4");
        SummerTypeInto(s, 8098, "9");
        SummerTypeInto(s, 8104, "45");
        Press(*s, "IDOK");
    });
    // With rule 4 the two day places hold the number of the Sunday, which is the list row plus 1:
    // rows 1 and 3 are stored as 2 and 4.
    EXPECT_EQ(SummerValuesOf(rule()), (std::vector<int>{1, 4, 4, 2, 9, 4, 45, 1}));

    viaTimeSwitch(rtc, [](QDialog* s) {
        EXPECT_TRUE(Control<QRadioButton>(s, "IDC_8586")->isChecked());
        ClickControl(*s, 8027);
        SummerTypeInto(s, 8096, "5");
        SummerTypeInto(s, 8166, "31");
        SummerTypeInto(s, 8099, "11");
        SummerTypeInto(s, 8085, "30");
        SummerTypeInto(s, 8103, "120");
        Press(*s, "IDOK");
    });
    // The fixed dates have no hour of their own, so the change hour stays at the 1 chosen with the
    // Sundays before.
    EXPECT_EQ(SummerValuesOf(rule()), (std::vector<int>{1, 0, 5, 31, 11, 30, 120, 1}));

    // Cancel changes nothing.
    viaTimeSwitch(rtc, [](QDialog* s) {
        ClickControl(*s, 8073);
        // Both the rule and the check box are changed before leaving, so either one leaking
        // through Cancel would show.
        Control<QCheckBox>(s, "IDC_8157")->click();
        s->reject();
    });
    EXPECT_EQ(SummerValuesOf(rule()), (std::vector<int>{1, 0, 5, 31, 11, 30, 120, 1}));
    // Disabled: only the flag changes.
    viaTimeSwitch(rtc, [](QDialog* s) {
        auto* box = Control<QCheckBox>(s, "IDC_8157");
        kal::testfakes::Click(box);
        Press(*s, "IDOK");
    });
    // The dates and the rule code survive switching off, so switching on again finds them as they
    // were.
    EXPECT_EQ(SummerValuesOf(rule()), (std::vector<int>{0, 0, 5, 31, 11, 30, 120, 1}));
}

// The rule travels with the program file; File New keeps the rule in use.
TEST_F(SummerRuleFromTheTimeSwitch, OpeningAFileTakesItsRuleAndNewKeepsTheRule)
{
    fbd()->mf_SetSummerTime(SummerRuleOf({1, 0, 4, 5, 9, 6, 30, 1}));
    fbd()->SetModifiedFlag(true);
    const QString path = home.path() + "/summer.kal";
    ASSERT_TRUE(SaveCloseAndReopen(shell, path));
    // Overwrites the rule in memory with other values, so the rule found after reopening can only
    // have come from the file.
    fbd()->mf_SetSummerTime(SummerRuleOf({0, 2, 1, 1, 1, 1, 1, 0}));
    shell.OnFileClose();
    ASSERT_TRUE(shell.OpenDocumentFile(path));
    EXPECT_EQ(SummerValuesOf(rule()), (std::vector<int>{1, 0, 4, 5, 9, 6, 30, 1}));
    // This third rule is never saved, so finding it after File New shows that it was carried over
    // and not read from the file.
    fbd()->mf_SetSummerTime(SummerRuleOf({1, 2, 7, 7, 8, 8, 15, 0}));
    shell.OnFileClose();
    shell.OnFileNew();
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    EXPECT_EQ(SummerValuesOf(rule()), (std::vector<int>{1, 2, 7, 7, 8, 8, 15, 0}));
    CZNTBlockItem* rtc = placeFromPalette(20310, {200, 200});
    ASSERT_TRUE(rtc);
    viaTimeSwitch(rtc, [](QDialog* s) {
        // The dialog opened in the new program must show the carried rule as well: code 2 is radio
        // 8074.
        EXPECT_TRUE(Control<QRadioButton>(s, "IDC_8074")->isChecked());
        s->reject();
    });
}

// `index` is the radio shown for the code and `back` the code the dialog then reports. An unknown
// code such as 7 ends at the last choice: Sundays, code 4, in the second series and fixed dates,
// code 0, in the first, where code 4 goes the same way.
TEST(SummerDialogs, RadioByCodeAndBack)
{
    struct Case {
        bool second;
        int code, index, back;
    } cases[] = {
        {false, 3, 0, 3}, {false, 1, 1, 1}, {false, 2, 2, 2}, {false, 0, 3, 0}, {false, 4, 3, 0}, {false, 7, 3, 0},
        {true, 3, 0, 3},  {true, 1, 1, 1},  {true, 2, 2, 2},  {true, 0, 3, 0},  {true, 4, 4, 4},  {true, 7, 4, 4},
    };
    for (const Case& c : cases) {
        auto d = SdOpen(c.second, SummerRuleOf({1, c.code, 3, 30, 10, 26, 60, 2}));
        EXPECT_EQ(SdRadio(d.get()), c.index) << c.second << " " << c.code;
        EXPECT_EQ(d->mfi_GetSpecialOpt(), c.back) << c.second << " " << c.code;
    }
}

// Which groups are enabled at start, by the check box and by the radios.
TEST(SummerDialogs, EnablingFollowsTheRuleAndTheCheckBox)
{
    // The first two lists are the controls of the date group and of the Sunday group. Both stay
    // disabled under a preset, and at most one is enabled at a time.
    const std::initializer_list<int> date = {8166, 8096, 8085, 8099, 8103};
    const std::initializer_list<int> sun = {8488, 8489, 8587, 8097, 8098, 8104};
    const std::initializer_list<int> radios = {8075, 8073, 8074, 8027, 8586};
    // The clicks below build on each other in this one dialog, so their order matters.
    auto d = SdOpen(true, SummerRuleOf({1, 3, 3, 30, 10, 26, 60, 2}));
    EXPECT_EQ(SdEnabled(d.get(), date), std::vector<int>(5, 0));
    EXPECT_EQ(SdEnabled(d.get(), sun), std::vector<int>(6, 0));
    EXPECT_EQ(SdEnabled(d.get(), radios), std::vector<int>(5, 1));
    Click(ControlOfId<QRadioButton>(*d, 8027));
    EXPECT_EQ(SdEnabled(d.get(), date), std::vector<int>(5, 1));
    EXPECT_EQ(SdEnabled(d.get(), sun), std::vector<int>(6, 0));
    Click(ControlOfId<QRadioButton>(*d, 8586));
    EXPECT_EQ(SdEnabled(d.get(), date), std::vector<int>(5, 0));
    EXPECT_EQ(SdEnabled(d.get(), sun), std::vector<int>(6, 1));
    // Clearing the check box disables the radios too but does not change the choice, which is why
    // ticking it again brings back the Sunday group and not the date group.
    Click(ControlOfId<QCheckBox>(*d, 8157));
    EXPECT_EQ(SdEnabled(d.get(), date), std::vector<int>(5, 0));
    EXPECT_EQ(SdEnabled(d.get(), sun), std::vector<int>(6, 0));
    EXPECT_EQ(SdEnabled(d.get(), radios), std::vector<int>(5, 0));
    Click(ControlOfId<QCheckBox>(*d, 8157));
    EXPECT_EQ(SdEnabled(d.get(), radios), std::vector<int>(5, 1));
    EXPECT_EQ(SdEnabled(d.get(), date), std::vector<int>(5, 0));
    EXPECT_EQ(SdEnabled(d.get(), sun), std::vector<int>(6, 1));
    Click(ControlOfId<QRadioButton>(*d, 8073));
    EXPECT_EQ(SdEnabled(d.get(), date), std::vector<int>(5, 0));
    EXPECT_EQ(SdEnabled(d.get(), sun), std::vector<int>(6, 0));

    // Opened with the rule switched off, even the group of the chosen rule is disabled; ticking
    // the box enables it without a click on a radio.
    auto off = SdOpen(false, SummerRuleOf({0, 0, 3, 30, 10, 26, 60, 2}));
    EXPECT_EQ(SdEnabled(off.get(), {8075, 8073, 8074, 8027}), std::vector<int>(4, 0));
    EXPECT_EQ(SdEnabled(off.get(), date), std::vector<int>(5, 0));
    Click(ControlOfId<QCheckBox>(*off, 8157));
    EXPECT_EQ(SdEnabled(off.get(), date), std::vector<int>(5, 1));
    // Here the group must be right from the start, with no click to bring it up to date.
    auto fixed2 = SdOpen(true, SummerRuleOf({1, 0, 3, 30, 10, 26, 60, 2}));
    EXPECT_EQ(SdEnabled(fixed2.get(), date), std::vector<int>(5, 1));
    EXPECT_EQ(SdEnabled(fixed2.get(), sun), std::vector<int>(6, 0));
}

TEST(SummerDialogs, ListsFromTheRuleAndBack)
{
    // Code 4, start day 2: "2nd"; end day 9 leaves "Last"; hour 7 shows 02:00am but is kept.
    CZNTSummerTime rule = SummerRuleOf({1, 4, 3, 2, 10, 9, 60, 7});
    auto d = SdOpen(true, rule);
    // The row is the Sunday's number less 1, so 2 is row 1. A number above the list, such as 9,
    // falls to the last row, 4.
    EXPECT_EQ(ControlOfId<QComboBox>(*d, 8488)->currentIndex(), 1);
    EXPECT_EQ(ControlOfId<QComboBox>(*d, 8489)->currentIndex(), 4);
    EXPECT_EQ(ControlOfId<QComboBox>(*d, 8587)->currentIndex(), 2);
    // The list has to show some row for hour 7, but showing it must not change the value; only a
    // pick by the user does.
    EXPECT_EQ(d->mi_ChangeHour, 7);
    EXPECT_EQ(d->mi_StartSunday, 2);
    SummerPickInList(d.get(), 8587, 0);
    // A pick reaches the dialog's member at once, without OK.
    EXPECT_EQ(d->mi_ChangeHour, 0);
    SummerPickInList(d.get(), 8489, 2);
    EXPECT_EQ(d->mi_EndSunday, 3);
    // Code 0, start day 30: "Last"; Sundays then gives start Sunday 5 and reads the hour.
    auto f = SdOpen(true, SummerRuleOf({1, 0, 3, 30, 10, 26, 60, 7}));
    EXPECT_EQ(ControlOfId<QComboBox>(*f, 8488)->currentIndex(), 4);
    EXPECT_EQ(f->mi_ChangeHour, 7);
    // Choosing the Sundays reads all three lists into the members. Days 30 and 26 both show as
    // "Last", which gives 5 twice, and the hour takes the row on show, 2, in place of the stored
    // 7.
    Click(ControlOfId<QRadioButton>(*f, 8586));
    EXPECT_EQ(f->mi_StartSunday, 5);
    EXPECT_EQ(f->mi_EndSunday, 5);
    EXPECT_EQ(f->mi_ChangeHour, 2);
    // The Sunday group's own months and adjustment come from the rule.
    EXPECT_EQ(ControlOfId<QSpinBox>(*f, 8097)->value(), 3);
    EXPECT_EQ(ControlOfId<QSpinBox>(*f, 8098)->value(), 10);
    EXPECT_EQ(ControlOfId<QSpinBox>(*f, 8104)->value(), 60);
    // The rule given is never written.
    Click(Control<QPushButton>(f.get(), "IDOK"));
    // The first dialog was made from this rule and has since had its hour set to 0. The rule still
    // says 7, so the dialog works on its own copy.
    EXPECT_EQ(rule.mi_ChangeHour, 7);
}

// The second series' dialog words both of its groups alike; the first
// series' dialog keeps its own date labels.
TEST(SummerDialogs, EachSeriesLabelsItsGroups)
{
    // Collects the texts of all labels at any depth. The counts below compare whole strings, so
    // the blank at the end of some texts matters.
    const auto labels = [](QDialog* d) {
        QStringList texts;
        for (QLabel* l : d->findChildren<QLabel*>())
            texts << l->text();
        return texts;
    };
    auto second = SdOpen(true, SummerRuleOf({1, 3, 3, 30, 10, 26, 60, 2}));
    const QStringList two = labels(second.get());
    // A count of 2 means once in the date group and once in the Sunday group.
    EXPECT_EQ(two.count(QStringLiteral("Начало летнего времени ")), 2);
    EXPECT_EQ(two.count(QStringLiteral("Окончание летнего времени ")), 2);
    EXPECT_EQ(two.count(QStringLiteral("Регулировать время")), 2);
    EXPECT_EQ(two.count(QStringLiteral("минуты")), 2);
    // This wording belongs to the first series' dialog only, which has a single group and so gives
    // counts of 1.
    EXPECT_EQ(two.count(QStringLiteral("Начальная дата летнего времени")), 0);
    auto first = SdOpen(false, SummerRuleOf({1, 3, 3, 30, 10, 26, 60, 2}));
    const QStringList one = labels(first.get());
    EXPECT_EQ(one.count(QStringLiteral("Начальная дата летнего времени")), 1);
    EXPECT_EQ(one.count(QStringLiteral("Дата окончания летнего времени")), 1);
    EXPECT_EQ(one.count(QStringLiteral("Корректировка времени")), 1);
    EXPECT_EQ(one.count(QStringLiteral("минуты")), 1);
}

// A stored rule's numbers are shown as they are, also outside their boxes'
// ranges; the checks at OK refuse such a number with the range message
// instead of the box moving it into its range unseen.
TEST(SummerDialogs, StoredNumbersOutsideTheRangesAreShownAndRefusedAtOk)
{
    // Catches the messages so that the test can read their ids; it lives through both cases, which
    // is why they are counted from `before`.
    kal::testfakes::ScriptedMessages messages;
    struct Case {
        bool second;
        std::vector<int> stored;
        int box;
        int shown;
        const char* fixed;
        std::vector<int> taken;
    } cases[] = {
        // The first series: 31 April, fixed dates.
        {false, {1, 0, 4, 31, 10, 26, 60, 2}, 8166, 31, "30", {1, 0, 4, 30, 10, 26, 60, 2}},
        // The second series: an adjustment above 180 minutes, fixed dates.
        {true, {1, 0, 3, 30, 10, 26, 200, 2}, 8103, 200, "90", {1, 0, 3, 30, 10, 26, 90, 2}},
    };
    for (const Case& c : cases) {
        CZNTSummerTime rule = SummerRuleOf(c.stored);
        auto d = SdOpen(c.second, rule);
        // A QSpinBox moves a value outside its range to the nearest limit, so seeing 31 or 200
        // here shows that the box was made to hold the stored number.
        EXPECT_EQ(ControlOfId<QSpinBox>(*d, c.box)->value(), c.shown) << c.box;
        const size_t before = messages.shown().size();
        Press(*d, "IDOK");
        // A refused OK leaves the dialog open, so the number can be corrected in place and OK
        // pressed again.
        EXPECT_TRUE(d->isVisible()) << c.box;
        ASSERT_EQ(messages.shown().size(), before + 1) << c.box;
        EXPECT_EQ(messages.shown().back().stringId, 61713u);
        SummerTypeInto(d.get(), c.box, c.fixed);
        Press(*d, "IDOK");
        EXPECT_FALSE(d->isVisible()) << c.box;
        // The dialog writes to a rule only through this call. Only the corrected number may
        // differ: 31 April becomes 30 April, and the other seven values stay as stored.
        d->mf_ApplyTo(rule);
        EXPECT_EQ(SummerValuesOf(rule), c.taken) << c.box;
    }
}
