// The program's summer-time rule: what the second series' dialog stores by
// the rule chosen, reached from the time switch's dialog, and the rule a
// program file brings and File New keeps.
#include "blocks/display/rtc.h"
#include "blocks/display/rtcdlg.h"
#include "common/modaldialogs.h"
#include "common/savereopen.h"
#include "editor/editorshell.h"
#include "model/doc.h"
#include "model/summertime.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using kal::testfakes::Control;

namespace {

std::vector<int> SummerValuesOf(const CZNTSummerTime& r)
{
    return {r.mi_Enabled, r.mi_Rule, r.mi_StartMonth, r.mi_StartDay, r.mi_EndMonth, r.mi_EndDay, r.mi_Adjustment,
            r.mi_ChangeHour};
}

CZNTSummerTime SummerRuleOf(std::vector<int> v)
{
    CZNTSummerTime r;
    r.mi_Enabled = v[0], r.mi_Rule = v[1], r.mi_StartMonth = v[2], r.mi_StartDay = v[3], r.mi_EndMonth = v[4];
    r.mi_EndDay = v[5], r.mi_Adjustment = v[6], r.mi_ChangeHour = v[7];
    return r;
}

void SummerClickRadio(QDialog* d, int id)
{
    auto* r = Control<QRadioButton>(d, QByteArray("IDC_" + QByteArray::number(id)).constData());
    ASSERT_TRUE(r);
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(8, r->height() / 2));
}

void SummerTypeInto(QDialog* d, int id, const QString& text)
{
    auto* s = Control<QSpinBox>(d, QByteArray("IDC_" + QByteArray::number(id)).constData());
    ASSERT_TRUE(s);
    s->setFocus();
    QLineEdit* e = s->findChild<QLineEdit*>();
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e, text);
}

void SummerPickInList(QDialog* d, int id, int row)
{
    auto* c = Control<QComboBox>(d, QByteArray("IDC_" + QByteArray::number(id)).constData());
    ASSERT_TRUE(c);
    QTest::mouseClick(c, Qt::LeftButton);
    QAbstractItemView* v = c->view();
    ASSERT_TRUE(v->isVisible());
    QTest::keyClick(v, Qt::Key_Home);
    for (int i = 0; i < row; ++i)
        QTest::keyClick(v, Qt::Key_Down);
    QTest::keyClick(v, Qt::Key_Return);
    EXPECT_EQ(c->currentIndex(), row);
}

void SummerPress(QDialog* d, const char* name)
{
    auto* b = Control<QPushButton>(d, name);
    ASSERT_TRUE(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

class SummerRuleFromTheTimeSwitch : public EditorShell {
protected:
    void SetUp() override
    {
        saved = *CZNTDoc::mfpC_GetSummerTime();
        EditorShell::SetUp();
    }
    void TearDown() override { CZNTDoc::mf_SetSummerTime(saved); }
    // Double-clicks the time switch; in its dialog presses "Летнее Время",
    // lets `act` work the summer-time dialog, then closes the time switch's
    // dialog with `rtcOk` (else Cancel).
    void viaTimeSwitch(CZNTBlockItem* rtc, std::function<void(QDialog*)> act, bool rtcOk = false)
    {
        bool reached = false;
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
            if (rtcOk)
                rtcDlg->accept();
            else
                rtcDlg->reject();
        });
        doubleClick(rtc);
        EXPECT_TRUE(reached);
    }
    CZNTSummerTime rule() const { return *CZNTDoc::mfpC_GetSummerTime(); }

    CZNTSummerTime saved;
    QString seenName;
};

} // namespace

// Second series: a preset keeps the dates typed before it was chosen; given
// Sundays take the Sunday group and the hour; fixed dates the date group.
TEST_F(SummerRuleFromTheTimeSwitch, SecondSeriesDialogStoresByTheChosenRule)
{
    CZNTDoc::mf_SetSummerTime(SummerRuleOf({1, 3, 3, 30, 10, 26, 60, 2}));
    CZNTBlockItem* rtc = placeFromPalette(20310, {200, 200});
    ASSERT_TRUE(rtc);
    fbd()->SetModifiedFlag(false);
    viaTimeSwitch(rtc, [](QDialog* s) {
        SummerClickRadio(s, 8027);
        SummerTypeInto(s, 8096, "4");
        SummerTypeInto(s, 8166, "15");
        SummerTypeInto(s, 8099, "9");
        SummerTypeInto(s, 8085, "20");
        SummerTypeInto(s, 8103, "30");
        SummerClickRadio(s, 8075);
        SummerPress(s, "IDOK");
    });
    EXPECT_EQ(seenName, "IDD_1531");
    EXPECT_EQ(SummerValuesOf(rule()), (std::vector<int>{1, 3, 3, 30, 10, 26, 60, 2}));

    viaTimeSwitch(rtc, [](QDialog* s) {
        SummerClickRadio(s, 8586);
        SummerPickInList(s, 8488, 1); // 2nd
        SummerPickInList(s, 8489, 3); // 4th
        SummerPickInList(s, 8587, 1); // 01:00am
        SummerTypeInto(s, 8097, "4");
        SummerTypeInto(s, 8098, "9");
        SummerTypeInto(s, 8104, "45");
        SummerPress(s, "IDOK");
    });
    EXPECT_EQ(SummerValuesOf(rule()), (std::vector<int>{1, 4, 4, 2, 9, 4, 45, 1}));

    viaTimeSwitch(rtc, [](QDialog* s) {
        EXPECT_TRUE(Control<QRadioButton>(s, "IDC_8586")->isChecked());
        SummerClickRadio(s, 8027);
        SummerTypeInto(s, 8096, "5");
        SummerTypeInto(s, 8166, "31");
        SummerTypeInto(s, 8099, "11");
        SummerTypeInto(s, 8085, "30");
        SummerTypeInto(s, 8103, "120");
        SummerPress(s, "IDOK");
    });
    EXPECT_EQ(SummerValuesOf(rule()), (std::vector<int>{1, 0, 5, 31, 11, 30, 120, 1}));

    // Cancel changes nothing.
    viaTimeSwitch(rtc, [](QDialog* s) {
        SummerClickRadio(s, 8073);
        Control<QCheckBox>(s, "IDC_8157")->click();
        s->reject();
    });
    EXPECT_EQ(SummerValuesOf(rule()), (std::vector<int>{1, 0, 5, 31, 11, 30, 120, 1}));
    // Disabled: only the flag changes.
    viaTimeSwitch(rtc, [](QDialog* s) {
        auto* box = Control<QCheckBox>(s, "IDC_8157");
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        SummerPress(s, "IDOK");
    });
    EXPECT_EQ(SummerValuesOf(rule()), (std::vector<int>{0, 0, 5, 31, 11, 30, 120, 1}));
}


// The rule travels with the program file; File New keeps the rule in use.
TEST_F(SummerRuleFromTheTimeSwitch, OpeningAFileTakesItsRuleAndNewKeepsTheRule)
{
    CZNTDoc::mf_SetSummerTime(SummerRuleOf({1, 0, 4, 5, 9, 6, 30, 1}));
    fbd()->SetModifiedFlag(true);
    const QString path = home.path() + "/summer.kal";
    ASSERT_TRUE(SaveCloseAndReopen(shell, path));
    CZNTDoc::mf_SetSummerTime(SummerRuleOf({0, 2, 1, 1, 1, 1, 1, 0}));
    shell.OnFileClose();
    ASSERT_TRUE(shell.OpenDocumentFile(path));
    EXPECT_EQ(SummerValuesOf(rule()), (std::vector<int>{1, 0, 4, 5, 9, 6, 30, 1}));
    CZNTDoc::mf_SetSummerTime(SummerRuleOf({1, 2, 7, 7, 8, 8, 15, 0}));
    shell.OnFileClose();
    shell.OnFileNew();
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    EXPECT_EQ(SummerValuesOf(rule()), (std::vector<int>{1, 2, 7, 7, 8, 8, 15, 0}));
    CZNTBlockItem* rtc = placeFromPalette(20310, {200, 200});
    ASSERT_TRUE(rtc);
    viaTimeSwitch(rtc, [](QDialog* s) {
        EXPECT_TRUE(Control<QRadioButton>(s, "IDC_8074")->isChecked());
        s->reject();
    });
}
