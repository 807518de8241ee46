// The date format from the Options menu: OK keeps the choice without
// sending it, "OK and write" also sets the controller's format word, and a
// controller of the other series is refused before anything changes.
#include "controllershell.h"

#include "appstate/commandids.h"
#include "common/modaldialogs.h"
#include "common/testservices.h"

#include <QPushButton>
#include <QRadioButton>

namespace cmd = kal::app::cmd;
using kal::testfakes::Control;
using kal::testfakes::WhenDialogs;

namespace {

class DateFormatWrite : public ControllerShell {
protected:
    void SetUp() override
    {
        ControllerShell::SetUp();
        mp_Notices = std::make_unique<CollectedNotices>(shell.mfr_Services(), notices);
    }
    void TearDown() override
    {
        mp_Notices.reset();
        ControllerShell::TearDown();
    }
    QStringList notices;
    std::unique_ptr<CollectedNotices> mp_Notices;
};

TEST_F(DateFormatWrite, OkKeepsItAndOkAndWriteAlsoSendsIt)
{
    CMainFrame* frame = shell.mfpC_MainFrame();
    frame->mf_SetDateFormat(0);
    controller->clearLog();
    WhenDialogs({{"IDD_1015", [](QDialog* d) {
                      Control<QRadioButton>(d, "IDC_8187")->click();
                      Control<QPushButton>(d, "IDOK")->click();
                  }}});
    action(cmd::OptDateFormat)->trigger();
    EXPECT_EQ(frame->mfi_GetDateFormat(), 2);
    EXPECT_TRUE(controller->frames().empty());

    WhenDialogs({{"IDD_1015", [](QDialog* d) {
                      Control<QRadioButton>(d, "IDC_8189")->click();
                      Control<QPushButton>(d, "IDC_8420")->click();
                  }}});
    action(cmd::OptDateFormat)->trigger();
    EXPECT_TRUE(messages.ids().isEmpty()) << messages.ids().value(0);
    EXPECT_EQ(frame->mfi_GetDateFormat(), 1);
    EXPECT_FALSE(controller->frames().empty());
    EXPECT_EQ(controller->word(18), 1);
    EXPECT_EQ(notices, QStringList{"Формат даты успешно записан в контроллер."});

    // A controller of the other series: refused, and the format stays.
    messages.clear();
    fbd()->mf_SetTargetPLC(3); // a second-series program on the first-series controller
    WhenDialogs({{"IDD_1015", [](QDialog* d) {
                      Control<QRadioButton>(d, "IDC_8188")->click();
                      Control<QPushButton>(d, "IDC_8420")->click();
                  }}});
    action(cmd::OptDateFormat)->trigger();
    EXPECT_EQ(messages.ids(), QList<unsigned>{13210});
    EXPECT_EQ(frame->mfi_GetDateFormat(), 1);
}

} // namespace
