// The controller-type dialog as the user meets it: its controls, their
// texts and places, and its help topic.
#include "app/controllertypedlg.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Ids 1 and 2 are the standard buttons and have names of their own; other ids become IDC_ and the
// number, so 1002 is looked up as IDC_1002. The result is null if there is no such button.
QAbstractButton* pickButton(QWidget* d, int id)
{
    return d->findChild<QAbstractButton*>(id == 1 ? QStringLiteral("IDOK")
                                                  : id == 2 ? QStringLiteral("IDCANCEL")
                                                            : QStringLiteral("IDC_%1").arg(id));
}

} // namespace

TEST(ControllerPick, ControlsCarryTheirTextsAndTheHiddenFrame)
{
    CZNTControllerTypeDlg dlg;
    // The type is set before the dialog is shown, so that it opens with a choice made.
    dlg.mf_SetControllerType(3);
    dlg.show();
    const std::pair<int, const char*> texts[] = {
        {1000, "Серии KALDOR"},          {1001, "Серии KALDOR2"},          {1002, "4 Входа и 2 Выхода"},
        {1003, "6 Входов и 4 Выхода"},   {1010, "12 Входов и 8 Выходов"},  {1009, "Ни один"},
        {1004, "4 Входа"},               {1005, "4 Выхода"},               {1006, "8 Входов и 6 Выходов"},
        {1007, "15 Входов и 9 Выходов"}, {8585, "6 Входов и 4 Выхода"},    {1, "OK"},
        {2, "Отменить"},                 {8455, "Справка"}};
    for (auto [id, text] : texts) {
        QAbstractButton* b = pickButton(&dlg, id);
        ASSERT_TRUE(b) << id;
        // The ampersand that marks a shortcut key is taken out, so the texts compare as the user
        // reads them.
        EXPECT_EQ(b->text().remove('&'), QString::fromUtf8(text)) << id;
    }
    // The blank at the end of the last title belongs to it, and the comparison is exact.
    for (auto [id, text] : {std::pair{1108, "Контроллер"}, {1110, "Контроллер"}, {8454, "Плата расширения "}}) {
        auto* box = dlg.findChild<QGroupBox*>(QStringLiteral("IDC_%1").arg(id));
        ASSERT_TRUE(box) << id;
        EXPECT_EQ(box->title(), QString::fromUtf8(text)) << id;
    }
    auto* first = dlg.findChild<QWidget*>("IDC_1108");
    auto* second = dlg.findChild<QWidget*>("IDC_1110");
    EXPECT_EQ(first->geometry(), second->geometry()) << "the two base groups share one place";
    // The search asks for a group box of that name, so it also finds nothing if a widget of
    // another class carries it.
    EXPECT_FALSE(dlg.findChild<QGroupBox*>("IDC_1109")) << "the series frame draws no box";
    auto* help = pickButton(&dlg, 8455);
    EXPECT_EQ(help->property("helpContext").toInt(), 132370);
}
