/*
 * Drives CZNTParamSet dialogs as a user would: widgets are found by object name, typed into and
 * clicked, and the outcome is read from the dialog's result code and getters. One dialog starts
 * from a block, one from bare values, and CountDialog adds an entry and two checks. FakeMessages
 * records message numbers, which is how a refused accept is asserted. The last test fills a combo
 * box and switches between two groups of controls.
 */
#include "kinds/typecodes.h"
#include "fakes.h"
#include "model/comninputui.h"
#include "model/paramset.h"
#include "platform/codepage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A derived dialog with one entry that must not be empty, the way block
// dialogs use the base.
class CountDialog : public CZNTParamSet {
public:
    explicit CountDialog(CZNTBlockItem* block) : CZNTParamSet(block, 2040)
    {
        count = new QLineEdit(this);
        count->setObjectName(mfC_ControlName(8040));
        mfp_GetBodyLayout()->addWidget(count);
        // A check returns 0 to pass or the number of the message to show. Registration order is
        // run order, so an empty count is reported before a bad comment.
        mf_AddCheck(count, [this] { return count->text().isEmpty() ? 13051u : 0u; });
        mf_AddCheck(mp_CommentEdit, [this] { return mp_CommentEdit->text() == "bad" ? 13052u : 0u; });
    }
    unsigned IsA() const override { return 809; }
    QLineEdit* count;
};

} // namespace

TEST(ParamSet, ShowsTheBlockValuesAndReturnsTheEditedOnes)
{
    FakeDoc doc(101);
    CZNTBlockItem block(QPoint(100, 100), 36, "AND", 36, &doc);
    block.mf_SetCommentInfo(kal::platform::toCp1251(u"Насос"), 1, 0, 1); // stored in code page 1251
    CZNTParamSet dialog(&block, 2007);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* edit = dialog.findChild<QLineEdit*>("IDC_8025");
    auto* showComment = dialog.findChild<QCheckBox*>("IDC_8026");
    auto* showSigNum = dialog.findChild<QCheckBox*>("IDC_8028");
    auto* showMonitor = dialog.findChild<QCheckBox*>("IDC_8030");
    ASSERT_TRUE(edit && showComment && showSigNum && showMonitor);
    EXPECT_EQ(edit->text(), QStringLiteral("Насос"));
    EXPECT_TRUE(showComment->isChecked());
    EXPECT_FALSE(showSigNum->isChecked());
    EXPECT_TRUE(showMonitor->isChecked());

    // Of the 300 typed characters the last 44 are refused, which leaves the limit of 256. Clearing
    // first matters, as the old text would otherwise take up part of it.
    edit->clear();
    QTest::keyClicks(edit, QString(300, QLatin1Char('x')));
    EXPECT_EQ(edit->text().size(), CZNTParamSet::kCommentLimit);
    showComment->click();
    showSigNum->click();
    QTest::mouseClick(dialog.findChild<QPushButton*>("IDOK"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.mfC_GetComment(), QByteArray(256, 'x'));
    EXPECT_EQ(dialog.mfb_GetCmntDspFlag(), 0);
    EXPECT_EQ(dialog.mfb_GetSigNumDspFlag(), 1);
    EXPECT_EQ(dialog.mfb_GetMntrInfoDspFlag(), 1);
    EXPECT_EQ(dialog.IsA(), 800u);
    // The block itself is changed only by its caller.
    EXPECT_EQ(block.mfb_GetSigNumDspFlag(), 0);
}

TEST(ParamSet, CancelKeepsTheValuesAndAWizardDialogHasNoBlock)
{
    CZNTParamSet dialog(kal::platform::toCp1251(u"Лампа"), 0, 1, 0, 2007);
    EXPECT_EQ(dialog.mfpC_GetBlock(), nullptr);
    dialog.show();
    // Both edits differ from the starting values, so the old comment and the flag 0 read after
    // Cancel prove that the getters do not follow the widgets.
    dialog.findChild<QLineEdit*>("IDC_8025")->setText("changed");
    dialog.findChild<QCheckBox*>("IDC_8030")->setChecked(true);
    QTest::mouseClick(dialog.findChild<QPushButton*>("IDCANCEL"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.mfC_GetComment(), QByteArray("\xCB\xE0\xEC\xEF\xE0"));
    EXPECT_EQ(dialog.mfb_GetMntrInfoDspFlag(), 0);
    EXPECT_EQ(dialog.mfi_GetHelpId(), 0x20000 + 2007);
}

TEST(ParamSet, ChecksRunInOrderAndStopAtTheFirstFailure)
{
    FakeMessages messages;
    FakeDoc doc(101);
    CZNTBlockItem block(QPoint(100, 100), 36, "COUNTER", 36, &doc);
    CountDialog dialog(&block);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    // Both checks would fail now, as the count entry starts empty. The single message 13051 shows
    // that the second check is not run after the first fails.
    dialog.findChild<QLineEdit*>("IDC_8025")->setText("bad");
    dialog.accept();
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13051});
    EXPECT_EQ(messages.last.icon, kal::platform::MessageIcon::Error);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog.count);

    // The count passes now and the comment fails. The list is not cleared in between, so 13052 is
    // added behind 13051.
    dialog.count->setText("5");
    dialog.accept();
    EXPECT_EQ(messages.shown, (std::vector<unsigned>{13051, 13052}));
    dialog.findChild<QLineEdit*>("IDC_8025")->setText("fine");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.mfC_GetComment(), QByteArray("fine"));
}

TEST(ParamSet, SourceValueListAndConstantControls)
{
    CZNTComnInput helper;
    QComboBox combo;
    CZNTComnInputUi::mf_LoadComboBox(helper, TypeCode::Flicker, 0, &combo);
    ASSERT_EQ(combo.count(), 6);
    EXPECT_EQ(combo.itemText(5), QStringLiteral("CurCycle or Time"));
    // A type without sources must also empty the box: the six entries of the previous call are
    // still in it here.
    CZNTComnInputUi::mf_LoadComboBox(helper, TypeCode::And, 0, &combo);
    EXPECT_EQ(combo.count(), 0);

    QWidget host;
    auto* box = new QComboBox(&host);
    auto* picture = new QLabel(&host);
    auto* edit = new QLineEdit(&host);
    auto* label = new QLabel(&host);
    // isVisible is true only if the parent is shown too, so without this the assertions for
    // visible controls would fail.
    host.show();
    CZNTComnInputUi::mf_LoadBmpsOrEdits(true, box, picture, edit, label);
    EXPECT_TRUE(edit->isVisible() && label->isVisible());
    EXPECT_FALSE(box->isVisible() || picture->isVisible());
    CZNTComnInputUi::mf_LoadBmpsOrEdits(false, box, picture, edit, label);
    EXPECT_TRUE(box->isVisible() && picture->isVisible());
    EXPECT_FALSE(edit->isVisible());
}
