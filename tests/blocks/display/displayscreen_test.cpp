// The second series' display dialog: when OK may write the blocks, what the
// value page offers for an analog signal, and the time-switch row a value
// display shows, held to the rows the switch has.
#include "appstate/zntapp.h"
#include "blocks/display/display.h"
#include "blocks/display/displayextdlg.h"
#include "blocks/display/lcdgrid.h"
#include "blocks/display/rtc.h"
#include "common/fbdwiring.h"
#include "common/scripteddialogs.h"
#include "common/scriptedmessages.h"
#include "common/testservices.h"
#include "model/fbddoc.h"
#include "model/pin.h"
#include "model/sig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace displayscreen_checks {

using kal::testfakes::AddBlock;
using kal::testfakes::AddWire;
using kal::testfakes::ClickControl;
using kal::testfakes::PinOfType;
using kal::testfakes::ScriptedMessages;
using kal::testfakes::TypeInto;

class ScreenProgram {
public:
    ScreenProgram()
    {
        theApp().mi_ControllerSeries = 1;
        theApp().mi_TargetPLCType = 5;
        services.services.mp_CodeSize = &codeSize;
    }

    CZNTFuncDisplay* text(unsigned number, unsigned x, unsigned l, const QByteArray& shown)
    {
        auto* d = AddBlock(doc, new CZNTFuncDisplay(QPoint(60 * int(number), 60), number, &doc), number);
        d->mf_SetTextDisplayParams(0, x, 1, l, l, shown, 0, 10, 10, 0, 0, true);
        return d;
    }
    // A value display at (x, 1) fed from `source`'s word output.
    CZNTFuncDisplay* value(unsigned number, unsigned x, CZNTBlockItem* source)
    {
        auto* d = AddBlock(doc, new CZNTFuncDisplay(QPoint(60 * int(number), 160), number, &doc), number);
        int out = PinOfType(source, PIN_WORD_OUT);
        if (out < 0)
            out = 0;
        const int in = PinOfType(d, PIN_WORD_IN);
        AddWire(doc, source, out, d, in);
        d->mf_WireConnected(in);
        d->mfui_SetPositionX(x);
        return d;
    }
    CZNTFuncRTC* timeSwitch(unsigned number, int rows)
    {
        auto* t = AddBlock(doc, new CZNTFuncRTC(QPoint(0, 300), number, &doc), number);
        ZNTRtcRows list;
        for (int i = 1; i <= rows; ++i) {
            auto row = std::make_unique<CZNTrtcRowInfo>();
            row->m_nRowType = 0;
            row->m_nWeekDay.fill(1);
            row->m_nHour = i % 24;
            row->m_nMinute = 5;
            list.push_back(std::move(row));
        }
        t->mf_SetRows(list);
        t->mf_RegisterRowValues();
        return t;
    }

    CFBDDoc doc;
    ScriptedCodeSize codeSize;
    TestServices services{&doc};
};

template <class T> T* Ctl(QDialog& d, int id)
{
    T* c = d.findChild<T*>(QStringLiteral("IDC_%1").arg(id));
    EXPECT_TRUE(c) << id;
    return c;
}

QString EditText(QDialog& d, int id)
{
    auto* e = Ctl<QLineEdit>(d, id);
    return e ? e->text() : QString();
}

QPushButton* OkButton(QDialog& d) { return d.findChild<QPushButton*>(QStringLiteral("IDOK")); }

void PressOk(QDialog& d)
{
    QPushButton* ok = OkButton(d);
    ASSERT_TRUE(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
}

// The characters the grid shows in red (the edited block's).
QString RedText(const CZNTLcdGrid& grid)
{
    QString out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < grid.mfi_GetColumns(); ++c)
            if (grid.mfC_Cell(r, c).fore == QColor(255, 0, 0) && grid.mfC_Cell(r, c).ch != u' ')
                out += grid.mfC_Cell(r, c).ch;
    return out;
}

// The blocks are not changed behind the controller's back: OK is off while
// the program runs and refused while the controller's data are protected.
TEST(DisplayScreenDialog, OkIsOffWhileRunningAndRefusedWhileProtected)
{
    ScreenProgram p;
    CZNTFuncDisplay* b1 = p.text(1, 1, 2, "AB");
    {
        theApp().mb_MonitoringRunning = 1;
        CZNTFuncDisplayExtDlg dlg(b1);
        dlg.show();
        ASSERT_TRUE(OkButton(dlg));
        EXPECT_FALSE(OkButton(dlg)->isEnabled());
        theApp().mb_MonitoringRunning = 0;
    }
    theApp().mi_PLCWriteProtect = 1;
    ScriptedMessages messages;
    CZNTFuncDisplayExtDlg dlg(b1);
    dlg.show();
    TypeInto(dlg, CZNTFuncDisplayExtDlg::IDC_Y, QStringLiteral("2"));
    PressOk(dlg);
    EXPECT_EQ(messages.ids(), QList<unsigned>{13347});
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(b1->mfui_GetPositionY(), 1u);
}

TEST(DisplayScreenDialog, AnalogSignalOffersItsOneValueAndOnlyTheBar)
{
    struct Case {
        QByteArray icon;
        QString entry;
    } cases[] = {{"ANALOG INPUT PT100", QStringLiteral("SigAnalogPTVal")},
                 {"ANALOG INPUT TC", QStringLiteral("SigAnalogTCVal")}};
    for (const Case& c : cases) {
        ScreenProgram p;
        auto* sig = new CZNTSig(QPoint(0, 200), c.icon, 'I', 1, 1, 0, &p.doc);
        const int sigId = p.doc.mfi_CreateBlockItemsId('I', 1);
        sig->mf_SetId(sigId);
        sig->mf_SetWndId(0);
        p.doc.mf_AddBlockItem(sigId, sig);
        ASSERT_GT(sig->mfi_GetNoOfPins(), 0);
        CZNTFuncDisplay* d = p.value(1, 1, sig);
        CZNTFuncDisplayExtDlg dlg(d);
        dlg.show();
        auto* combo = Ctl<QComboBox>(dlg, CZNTFuncDisplayExtDlg::IDC_COMBO);
        ASSERT_TRUE(combo);
        ASSERT_EQ(combo->count(), 1) << c.icon.constData();
        EXPECT_EQ(combo->itemText(0), c.entry);
        for (int id : {8197, 8073, 8074, 8075})
            EXPECT_FALSE(Ctl<QWidget>(dlg, id)->isEnabled()) << id;
        EXPECT_FALSE(Ctl<QWidget>(dlg, CZNTFuncDisplayExtDlg::IDC_VALUE_KEY)->isEnabled());
        EXPECT_FALSE(Ctl<QWidget>(dlg, CZNTFuncDisplayExtDlg::IDC_VALUE_LEVEL)->isEnabled());
        EXPECT_FALSE(Ctl<QWidget>(dlg, CZNTFuncDisplayExtDlg::IDC_VALUE_PASSWORD)->isEnabled());
        EXPECT_TRUE(Ctl<QWidget>(dlg, CZNTFuncDisplayExtDlg::IDC_BAR)->isEnabled());
    }
}

TEST(DisplayScreenDialog, TimeSwitchRowIsKeptWithinItsRows)
{
    ScreenProgram p;
    CZNTFuncRTC* three = p.timeSwitch(9, 3);
    CZNTFuncDisplay* d = p.value(1, 1, three);
    d->mfui_SetStime(5);
    ScriptedMessages messages;
    CZNTFuncDisplayExtDlg dlg(d);
    dlg.show();
    EXPECT_EQ(RedText(*dlg.mfpC_GetGrid()), QStringLiteral("03:05"));
    EXPECT_EQ(EditText(dlg, CZNTFuncDisplayExtDlg::IDC_SET_TIME), QStringLiteral("3"));
    PressOk(dlg);
    EXPECT_EQ(d->mfui_GetStime(), 3u);

    CZNTFuncRTC* fifty = p.timeSwitch(10, 50);
    CZNTFuncDisplay* e = p.value(2, 1, fifty);
    e->mfui_SetStime(7);
    CZNTFuncDisplayExtDlg second(e);
    second.show();
    EXPECT_EQ(RedText(*second.mfpC_GetGrid()), QStringLiteral("07:05"));
    TypeInto(second, CZNTFuncDisplayExtDlg::IDC_SET_TIME, QStringLiteral("12"));
    EXPECT_EQ(RedText(*second.mfpC_GetGrid()), QStringLiteral("12:05"));
}

} // namespace displayscreen_checks
