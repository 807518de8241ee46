// The speed detection block's parameter and current-speed dialogs on a
// write-protected controller: a double click on the block in the real
// window, keys typed into the edits and the buttons clicked.
#include "blocks/analog/speeddetect.h"
#include "common/modaldialogs.h"
#include "placeddialogs.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class SpeedDetectionDialogs : public analogdialogs::BlockDialogShell {
};

// Write-protected controller data: OK shows 13347 and the dialog stays open;
// the current-speed dialog refuses its write the same way and stays open.
TEST_F(SpeedDetectionDialogs, WriteProtectedDataRefused)
{
    auto* b = addBlock<CZNTFuncSpeedDetect>({200, 200});
    theApp().mb_MonitoringRunning = 1;
    theApp().mi_PLCWriteProtect = 1;
    bool stayedOpen = false, buttonEnabled = false, curStayedOpen = false;
    std::vector<unsigned> afterOk, afterWrite;
    kal::testfakes::WhenDialogs({{"IDD_1418",
                                  [&](QDialog* d) {
                                      buttonEnabled = kal::testfakes::Control<QPushButton>(d, "IDC_8466")->isEnabled();
                                      kal::testfakes::TypeOver(*d, 8465, "300");
                                      kal::testfakes::Press(*d, "IDOK");
                                      stayedOpen = d->isVisible();
                                      afterOk = shownIds();
                                      kal::testfakes::Press(*d, "IDC_8466");
                                  }},
                                 {"IDD_2075", [&](QDialog* d) {
                                      kal::testfakes::TypeOver(*d, 8472, "12");
                                      kal::testfakes::Press(*d, "IDC_8473");
                                      afterWrite = shownIds();
                                      curStayedOpen = d->isVisible();
                                      d->reject();
                                      if (QDialog* p = kal::testfakes::ModalDialog())
                                          p->reject();
                                  }}});
    doubleClick(b);
    EXPECT_TRUE(buttonEnabled);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(afterOk, std::vector<unsigned>{13347});
    EXPECT_EQ(afterWrite, (std::vector<unsigned>{13347, 13347}));
    EXPECT_TRUE(curStayedOpen);
    EXPECT_EQ(b->mfui_GetPeriod(), 100u);
    EXPECT_EQ(b->mfui_GetCurrentSpeedValue(), 0u);
}

} // namespace
