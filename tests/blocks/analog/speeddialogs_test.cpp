// The speed detection block's parameter and current-speed dialogs on a
// write-protected controller: a double click on the block in the real
// window, keys typed into the edits and the buttons clicked.
#include "blocks/analog/speeddetect.h"
#include "common/modaldialogs.h"
#include "editor/editorshell.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class SpeedDetectionDialogs : public EditorShell {
protected:
    void TearDown() override
    {
        theApp().mb_MonitoringRunning = 0;
        theApp().mi_PLCWriteProtect = 0;
    }
    static void typeInto(QDialog* d, const char* edit, const QString& text)
    {
        auto* e = kal::testfakes::Control<QLineEdit>(d, edit);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, text);
    }
    static void press(QDialog* d, const char* button)
    {
        QTest::mouseClick(kal::testfakes::Control<QPushButton>(d, button), Qt::LeftButton);
    }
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
                                      typeInto(d, "IDC_8465", "300");
                                      press(d, "IDOK");
                                      stayedOpen = d->isVisible();
                                      afterOk = shownIds();
                                      press(d, "IDC_8466");
                                  }},
                                 {"IDD_2075", [&](QDialog* d) {
                                      typeInto(d, "IDC_8472", "12");
                                      press(d, "IDC_8473");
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
