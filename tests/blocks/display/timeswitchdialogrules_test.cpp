// The time switch's dialog opened by a double click in the real main
// window: the unwiring of the displays on OK when no row is left, and the
// grid's highlight under the mouse.
#include "timeswitchrows.h"

#include "editor/editorshell.h"

#include "blocks/display/display.h"
#include "blocks/display/rtc.h"
#include "common/fbdwiring.h"
#include "common/userinput.h"
#include "model/connect.h"
#include "model/pin.h"

#include <QAbstractButton>
#include <QTableWidget>

namespace {

using kal::testfakes::Press;

// Opens the time switch's dialog by double click inside the editor shell, then checks the
// document's wires and the grid's painted pixels. A test builds the block with timeSwitch and
// hands openDialog a callback that works the controls while the dialog is open. Checks on the
// block and its displays come after openDialog returns, once OK has had its effect. Controls are
// found by object name, and a missing one records a failure but still returns null to the caller.
class TimeSwitchDialogRules : public EditorShell {
protected:
    CZNTFuncRTC* timeSwitch(std::vector<CZNTrtcRowInfo> rows)
    {
        auto* rtc = addBlock<CZNTFuncRTC>(QPoint(100, 300));
        rtc->mf_SetRows(OwnedRows(rows));
        rtc->mf_RegisterRowValues();
        return rtc;
    }
    static CZNTrtcRowInfo weekly(int hour)
    {
        CZNTrtcRowInfo r;
        r.m_nWeekDay.fill(1);
        r.m_nHour = hour;
        return r;
    }
    void openDialog(CZNTBlockItem* block, std::function<void(QDialog*)> act)
    {
        EXPECT_TRUE(openBlockDialog(block, std::move(act)));
    }
    template <class T> static T* ctl(QDialog* d, const QString& name)
    {
        T* c = d->findChild<T*>(name);
        EXPECT_TRUE(c) << name.toStdString();
        return c;
    }
    static QTableWidget* grid(QDialog* d) { return ctl<QTableWidget>(d, "IDC_1001"); }
};

TEST_F(TimeSwitchDialogRules, NoRowLeftUnwiresEveryDisplayOfTheWordOutput)
{
    CZNTFuncRTC* rtc = timeSwitch({weekly(7)});
    auto* first = addBlock<CZNTFuncDisplay>(QPoint(400, 200));
    auto* second = addBlock<CZNTFuncDisplay>(QPoint(400, 400));
    dragWire(rtc, 1, first, 1);
    dragWire(rtc, 1, second, 1);
    ASSERT_TRUE(first->mfb_IsWired());
    ASSERT_TRUE(second->mfb_IsWired());
    // The wire ids are kept before the dialog opens, because afterwards both pins report -1 and
    // the wires could no longer be looked up.
    const int wires[] = {first->mfpC_GetPinObj(1)->mfi_GetRawWireId(), second->mfpC_GetPinObj(1)->mfi_GetRawWireId()};
    openDialog(rtc, [&](QDialog* d) {
        // The only row is on the current line, so one press of delete empties the list before OK.
        Press(*d, "IDC_1101");
        Press(*d, "IDC_8004");
    });
    EXPECT_EQ(rtc->mfi_GetRowCount(), 0);
    // Both wires start at pin 1 of the switch, so the second one checks that the unwiring goes
    // beyond a single wire.
    for (int wire : wires)
        EXPECT_FALSE(fbd()->mfpC_GetConnectObj(wire)) << wire;
    for (CZNTFuncDisplay* display : {first, second}) {
        EXPECT_EQ(display->mfps_GetWordInput()->mi_SourceType, 0);
        EXPECT_FALSE(display->mfb_IsWired());
        EXPECT_EQ(display->mfpC_GetPinObj(1)->mfi_GetRawWireId(), -1);
    }
}

// The current line is drawn highlighted unless the mouse left its line
// between press and release, or Shift was held.
TEST_F(TimeSwitchDialogRules, HighlightFollowsPressAndRelease)
{
    CZNTFuncRTC* rtc = timeSwitch({weekly(7), weekly(8), weekly(9)});
    openDialog(rtc, [&](QDialog* d) {
        QTableWidget* g = grid(d);
        QWidget* port = g->viewport();
        const auto at = [g](int row) { return g->visualRect(g->model()->index(row, 4)).center() + QPoint(20, 0); };
        const auto lit = [g, port](int row) {
            const QImage image = port->grab().toImage();
            // Samples a pixel three in from the top right corner of column 4, away from the cell's
            // middle, and counts a colour other than the palette's base as highlight.
            const QPoint p = g->visualRect(g->model()->index(row, 4)).topRight() + QPoint(-3, 3);
            return image.pixelColor(p) != g->palette().color(QPalette::Base);
        };
        QTest::mousePress(port, Qt::LeftButton, {}, at(1));
        EXPECT_FALSE(lit(1)) << "hidden while pressed";
        QTest::mouseRelease(port, Qt::LeftButton, {}, at(1));
        EXPECT_TRUE(lit(1)) << "same line";
        QTest::mousePress(port, Qt::LeftButton, {}, at(0));
        QTest::mouseRelease(port, Qt::LeftButton, {}, at(2));
        EXPECT_FALSE(lit(g->currentRow())) << "moved to another line";
        QTest::mousePress(port, Qt::LeftButton, Qt::ShiftModifier, at(1));
        QTest::mouseRelease(port, Qt::LeftButton, Qt::ShiftModifier, at(1));
        EXPECT_FALSE(lit(g->currentRow())) << "shift held";
        // A plain click brings the highlight back first, so the key press below is what removes
        // it.
        QTest::mouseClick(port, Qt::LeftButton, {}, at(2));
        EXPECT_TRUE(lit(2));
        QTest::keyClick(g, Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_FALSE(lit(g->currentRow())) << "shift and down";
    });
}

} // namespace
