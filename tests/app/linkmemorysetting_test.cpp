// The link memory of the dedicated connection: the program's code must leave
// room for it, and taking it back asks first.
#include "controllershell.h"

#include "app/dedicatedconndlg.h"
#include "app/fullrowlistctrl.h"
#include "common/userinput.h"
#include "model/virtualdevice.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The settings 0, 1 and 2 are the radio buttons IDC_1000 to IDC_1002, so the helpers take a
// setting and add 1000.
class LinkMemorySettingTest : public ControllerShell {
protected:
    int rows(CZNTDedicatedConnDlg& d, const char* id)
    {
        auto* list = d.findChild<CZNTFullRowListCtrl*>(QLatin1String(id));
        EXPECT_TRUE(list) << id;
        // A missing list gives -1, which no expected row count equals, instead of a null access.
        return list ? list->topLevelItemCount() : -1;
    }
    void clickSetting(CZNTDedicatedConnDlg& d, int setting)
    {
        ASSERT_TRUE(d.findChild<QRadioButton*>(QStringLiteral("IDC_%1").arg(1000 + setting)));
        kal::testfakes::ClickControl(d, 1000 + setting);
    }
    bool checked(CZNTDedicatedConnDlg& d, int setting)
    {
        return d.findChild<QRadioButton*>(QStringLiteral("IDC_%1").arg(1000 + setting))->isChecked();
    }
};

TEST_F(LinkMemorySettingTest, TakingLinkMemoryBackAsksAndNoKeepsIt)
{
    CZNTDedicatedConnDlg d(*fbd(), [] { return 100; });
    d.show();
    clickSetting(d, 2);
    ASSERT_EQ(d.mfi_Setting(), 2);
    // The steps build on each other: a No keeps the setting for the next row, and a Yes moves it
    // down by one. Going to 1 asks 13337, giving up the rest asks 13336.
    const struct { int click, answer; unsigned question; int setting; } steps[] = {
        {1, kal::platform::IdNo, 13337, 2},
        {1, kal::platform::IdYes, 13337, 1},
        {0, kal::platform::IdNo, 13336, 1},
        {0, kal::platform::IdYes, 13336, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.question + s.answer);
        messages.clear();
        // The answer is laid ready before the click, because the question comes up during it.
        messages.answer(s.answer);
        clickSetting(d, s.click);
        EXPECT_EQ(messages.ids(), QList<unsigned>{s.question});
        EXPECT_EQ(d.mfi_Setting(), s.setting);
        // After a No the button just clicked must have given the mark back to the old setting.
        EXPECT_TRUE(checked(d, s.setting));
        // One setting step is worth 50 rows: 2 gives 100, 1 gives 50 and 0 an empty list.
        EXPECT_EQ(rows(d, "IDC_8503"), s.setting * 50);
    }
    EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("IDC_8505"))->isEnabled());
}

} // namespace
