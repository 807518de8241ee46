// The up/down counter's parameter and current-count dialogs on a
// write-protected controller: a double click on the block in the real
// window, keys typed into the edits and the buttons clicked.
#include "blocks/analog/speeddetect.h"
#include "common/fbdwiring.h"
#include "common/modaldialogs.h"
#include "placeddialogs.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class UpDownCounterDialogs : public analogdialogs::BlockDialogShell {
protected:
    CZNTFuncUDCounter* counterAt(QPoint at) { return addBlock<CZNTFuncUDCounter>(at); }
};

// Write-protected controller data: OK shows 13347 and the dialog stays open;
// the current-count dialog refuses its write the same way.
TEST_F(UpDownCounterDialogs, WriteProtectedDataRefused)
{
    CZNTFuncUDCounter* b = counterAt({200, 200});
    theApp().mb_MonitoringRunning = 1;
    theApp().mi_PLCWriteProtect = 1;
    bool stayedOpen = false, buttonEnabled = false;
    std::vector<unsigned> afterOk, afterWrite;
    bool curOpened = false;
    kal::testfakes::WhenDialogs({{"IDD_1340",
                                  [&](QDialog* d) {
                                      buttonEnabled = kal::testfakes::Control<QPushButton>(d, "IDC_1105")->isEnabled();
                                      kal::testfakes::TypeOver(*d, 8272, "9");
                                      kal::testfakes::Press(*d, "IDOK");
                                      stayedOpen = d->isVisible();
                                      afterOk = shownIds();
                                      kal::testfakes::Press(*d, "IDC_1105");
                                  }},
                                 {"IDD_1354", [&](QDialog* d) {
                                      curOpened = true;
                                      kal::testfakes::TypeOver(*d, 8310, "12");
                                      kal::testfakes::Press(*d, "IDC_8379");
                                      afterWrite = shownIds();
                                      EXPECT_TRUE(d->isVisible());
                                      d->reject();
                                      if (QDialog* p = kal::testfakes::ModalDialog())
                                          p->reject();
                                  }}});
    doubleClick(b);
    EXPECT_TRUE(buttonEnabled);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(afterOk, std::vector<unsigned>{13347});
    EXPECT_TRUE(curOpened);
    EXPECT_EQ(afterWrite, (std::vector<unsigned>{13347, 13347}));
    EXPECT_EQ(b->mfs_GetSetCount()->mi_Value, 0);
    int count = -1;
    b->mf_GetCurrentValues(count);
    EXPECT_EQ(count, 0);
}

} // namespace
