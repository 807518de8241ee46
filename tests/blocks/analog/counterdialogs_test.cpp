// The up/down counter's parameter and current-count dialogs on a
// write-protected controller: a double click on the block in the real
// window, keys typed into the edits and the buttons clicked.
#include "blocks/analog/speeddetect.h"
#include "common/fbdwiring.h"
#include "common/modaldialogs.h"
#include "editor/editorshell.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class UpDownCounterDialogs : public EditorShell {
protected:
    void TearDown() override
    {
        theApp().mb_MonitoringRunning = 0;
        theApp().mi_PLCWriteProtect = 0;
    }
    CZNTFuncUDCounter* counterAt(QPoint at) { return addBlock<CZNTFuncUDCounter>(at); }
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
                                      typeInto(d, "IDC_8272", "9");
                                      press(d, "IDOK");
                                      stayedOpen = d->isVisible();
                                      afterOk = shownIds();
                                      press(d, "IDC_1105");
                                  }},
                                 {"IDD_1354", [&](QDialog* d) {
                                      curOpened = true;
                                      typeInto(d, "IDC_8310", "12");
                                      press(d, "IDC_8379");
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
