// The analog output block's dialog: the limits of the output mode, the
// channel, the record it leaves, and an online change the controller
// refuses.
#include "blocks/logic/onlinechange.h"
#include "common/fbdwiring.h"
#include "common/recordbytes.h"
#include "placeddialogs.h"

#include "blocks/analog/analogdialog.h"
#include "blocks/analog/analogoutput.h"
#include "blocks/analog/gain.h"
#include "blocks/logic/rettimer.h"
#include "common/printedicons.h"
#include "common/userinput.h"
#include "model/pin.h"
#include "platform/codepage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

using kal::testfakes::Click;
using kal::testfakes::TypeInto;

class AnalogOutputBlock : public analogdialogs::BlockDialogShell {
protected:
    CZNTFuncAnalogOutput* placeOutput(QPoint at = {300, 260})
    {
        return dynamic_cast<CZNTFuncAnalogOutput*>(placeFromPalette(20328, at));
    }
    static void press(QDialog* d, const QString& name, QPoint at = {})
    {
        auto* b = d->findChild<QAbstractButton*>(name);
        EXPECT_TRUE(b) << name.toStdString();
        if (b)
            QTest::mouseClick(b, Qt::LeftButton, {}, at.isNull() ? QPoint(b->width() / 2, b->height() / 2) : at);
    }
    // The wire at the block's input is clicked and deleted.
    void deleteInputWire(CZNTBlockItem* ao)
    {
        const int wireId = ao->mfpC_GetPinObj(0)->mfi_GetWireId();
        ASSERT_GE(wireId, 0);
        const QList<QPoint> pts = fbd()->mfpC_GetConnectObj(wireId)->mfp_GetPoints();
        ASSERT_GE(pts.size(), 2);
        click((pts[0] + pts[1]) / 2);
        view()->OnEditDelete();
    }
    static bool shown(QDialog* d, int id)
    {
        auto* w = d->findChild<QWidget*>(QStringLiteral("IDC_%1").arg(id));
        return w && w->isVisible();
    }
    // The printed table of icon information, as text.
    QString printedIconTable()
    {
        return kal::testfakes::PrintedIconTable(fbd(), home.filePath("icons.pdf")).join(QLatin1Char(' '));
    }
};

// The dialog in edit mode: its controls, the channel, the limit 4040 and
// the refusals that keep it open.
TEST_F(AnalogOutputBlock, DialogLimitsAndChannel)
{
    CZNTFuncAnalogOutput* ao = placeOutput();
    ASSERT_TRUE(ao);
    QString caption;
    unsigned isA = 0;
    int help = 0, maxLength = 0;
    bool constantShown = false, listShown = true, currentRangeShown = false;
    std::vector<QString> refusals;
    bool focusOnEdit = false, allSelected = false, openAfterProtect = false;
    openDialog(ao, [&](QDialog* d) {
        caption = d->windowTitle();
        if (auto* p = dynamic_cast<CZNTParamSet*>(d))
            isA = p->IsA();
        if (auto* b = d->findChild<QAbstractButton*>(QStringLiteral("IDC_8130")))
            help = b->property("helpContext").toInt();
        if (auto* e = d->findChild<QLineEdit*>(QStringLiteral("IDC_8457")))
            maxLength = e->maxLength();
        constantShown = shown(d, 8457) && shown(d, 8589) && shown(d, 8547);
        currentRangeShown = shown(d, 8590);
        listShown = shown(d, 8455) || shown(d, 8458);
        for (int id : {8582, 8583, 8587, 8062})
            EXPECT_TRUE(d->findChild<QAbstractButton*>(QStringLiteral("IDC_%1").arg(id))) << id;
        TypeInto(*d, 8457, "4041");
        messages.clear();
        press(d, "IDOK");
        refusals.push_back(messages.shown().empty() ? QString() : messages.last().text);
        auto* e = d->findChild<QLineEdit*>(QStringLiteral("IDC_8457"));
        focusOnEdit = e && d->focusWidget() == e;
        allSelected = e && e->selectedText() == e->text();
        TypeInto(*d, 8457, "4040");
        ao->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 1;
        messages.clear();
        press(d, "IDOK");
        ao->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 0;
        refusals.push_back(messages.shown().empty() ? QString() : QString::number(messages.last().stringId));
        openAfterProtect = d->isVisible();
        auto* radio = d->findChild<QAbstractButton*>(QStringLiteral("IDC_8583"));
        if (radio)
            kal::testfakes::Click(radio);
        TypeInto(*d, 8025, "out");
        press(d, "IDOK");
    });
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(caption, QString::fromUtf8("Аналоговый выход"));
    EXPECT_EQ(isA, 833u);
    EXPECT_EQ(help, 0x20000 + 2090);
    EXPECT_EQ(maxLength, 6);
    EXPECT_TRUE(constantShown);
    EXPECT_TRUE(currentRangeShown);
    EXPECT_FALSE(listShown);
    ASSERT_EQ(refusals.size(), 2u);
    EXPECT_EQ(refusals[0], "Please enter an integer between 0 and 4040");
    EXPECT_TRUE(focusOnEdit);
    EXPECT_TRUE(allSelected);
    EXPECT_EQ(refusals[1], "13347");
    EXPECT_TRUE(openAfterProtect);
    EXPECT_EQ(*ao->mfps_GetInputA(), (_compareInput{0, 0, 4040}));
    EXPECT_EQ(ao->mfi_GetChannel(), 1);
    EXPECT_EQ(ao->mfC_GetComment(), "out");

    // A wired input shows its list and picture, not the constant.
    auto* gain = addBlock<CZNTFuncGain>({120, 260});
    dragWire(gain, 2, ao, 0);
    openDialog(ao, [&](QDialog* d) {
        constantShown = shown(d, 8457) || shown(d, 8590);
        listShown = shown(d, 8455) && shown(d, 8458);
        d->reject();
    });
    EXPECT_FALSE(constantShown);
    EXPECT_TRUE(listShown);

    // The record of the block: six integers after its base part.
    const QByteArray bytes = kal::test::store(*ao);
    EXPECT_TRUE(bytes.endsWith(kal::test::words({'B', qint32(gain->mfui_GetDeviceNo()), 7, 0, 0, 1})));
    CZNTFuncAnalogOutput loaded;
    kal::test::load(loaded, bytes);
    EXPECT_EQ(*loaded.mfps_GetInputA(), (_compareInput{'B', qint32(gain->mfui_GetDeviceNo()), 7}));
    EXPECT_EQ(loaded.mfi_GetChannel(), 1);
    EXPECT_TRUE(loaded.mfb_IsEqual(ao, 0));

    // The wire deleted and drawn again: the value kind stays.
    deleteInputWire(ao);
    EXPECT_EQ(ao->mfps_GetInputA()->mi_SourceType, 0);
    dragWire(gain, 2, ao, 0);
    EXPECT_EQ(*ao->mfps_GetInputA(), (_compareInput{'B', qint32(gain->mfui_GetDeviceNo()), 7}));
}

// While the program runs: the channel is fixed, the limit follows the
// output mode, and a refused write keeps the old constant and comment.
TEST_F(AnalogOutputBlock, RunningDialogLimitsAndOnlineWrite)
{
    CZNTFuncAnalogOutput* ao = placeOutput();
    ASSERT_TRUE(ao);
    std::vector<int> sent;
    link.onParameter = [&](CZNTBlockItem* b) {
        sent.push_back(static_cast<CZNTFuncAnalogOutput*>(b)->mfps_GetInputA()->mi_Value);
    };
    RunStateOf(shell).mf_SetMonitoring(1);
    ao->mf_SetMonitoredValues(0, 1, 4.0f);
    bool radiosEnabled = true;
    QString limitMessage;
    link.paramResult = -3;
    openDialog(ao, [&](QDialog* d) {
        for (int id : {8582, 8583})
            if (auto* r = d->findChild<QAbstractButton*>(QStringLiteral("IDC_%1").arg(id)))
                radiosEnabled = radiosEnabled && r->isEnabled();
        TypeInto(*d, 8457, "2021");
        messages.clear();
        press(d, "IDOK");
        limitMessage = messages.shown().empty() ? QString() : messages.last().text;
        TypeInto(*d, 8457, "2020");
        TypeInto(*d, 8025, "refused");
        messages.clear();
        press(d, "IDOK");
    });
    EXPECT_FALSE(radiosEnabled);
    EXPECT_EQ(limitMessage, "Please enter an integer between 0 and 2020");
    EXPECT_EQ(sent, std::vector<int>{2020});
    EXPECT_EQ(ao->mfps_GetInputA()->mi_Value, 0);
    EXPECT_EQ(ao->mfC_GetComment(), "");
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13144});

    ao->mf_SetMonitoredValues(0, 0, 4.0f);
    link.paramResult = 0;
    openDialog(ao, [&](QDialog* d) {
        TypeInto(*d, 8457, "3000");
        TypeInto(*d, 8025, "taken");
        press(d, "IDOK");
    });
    RunStateOf(shell).mf_SetMonitoring(0);
    EXPECT_EQ(ao->mfps_GetInputA()->mi_Value, 3000);
    EXPECT_EQ(ao->mfC_GetComment(), "taken");

    // The schematic double click only tells.
    messages.clear();
    CZNTFuncAnalogOutput twin(QPoint(50, 50), 5, fbd()->mfpC_GetPartnerDoc());
    bool opened = false;
    whenDialog([&](QDialog* d) {
        opened = true;
        d->reject();
    });
    twin.OnLButtonDblClk(0);
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13189});
}

// The up-down buttons of the constant stop at 0 and 4040.
TEST_F(AnalogOutputBlock, UpDownButtonsStayWithinTheOutputRange)
{
    CZNTFuncAnalogOutput* ao = placeOutput();
    ASSERT_TRUE(ao);
    QStringList steps;
    openDialog(ao, [&](QDialog* d) {
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("IDC_8457"));
        auto* spin = d->findChild<QWidget*>(QStringLiteral("IDC_8547"));
        const auto arrows = spin ? spin->findChildren<QAbstractButton*>() : QList<QAbstractButton*>();
        EXPECT_TRUE(edit && arrows.size() == 2);
        if (edit && arrows.size() == 2) {
            TypeInto(*d, 8457, "4039");
            for (int i = 0; i < 2; ++i) {
                QTest::mouseClick(arrows[0], Qt::LeftButton);
                steps << edit->text();
            }
            TypeInto(*d, 8457, "1");
            for (int i = 0; i < 2; ++i) {
                QTest::mouseClick(arrows[1], Qt::LeftButton);
                steps << edit->text();
            }
        }
        d->reject();
    });
    EXPECT_EQ(steps, (QStringList{"4040", "4040", "0", "0"}));
}

// Any integer the entry takes is held to the output mode's limit, with the
// limit's own message, however far out of range it lies.
TEST_F(AnalogOutputBlock, EveryIntegerOutOfTheOutputRangeGetsTheLimitMessage)
{
    CZNTFuncAnalogOutput* ao = placeOutput();
    ASSERT_TRUE(ao);
    for (const char* text : {"40000", "-40000"}) {
        SCOPED_TRACE(text);
        QString refusal;
        const bool stayed = openDialog(ao, [&](QDialog* d) {
            TypeInto(*d, 8457, text);
            messages.clear();
            press(d, "IDOK");
            refusal = messages.shown().empty() ? QString() : messages.last().text;
        });
        EXPECT_TRUE(stayed);
        EXPECT_EQ(refusal, "Please enter an integer between 0 and 4040");
        EXPECT_EQ(*ao->mfps_GetInputA(), (_compareInput{0, 0, 0}));
    }
}

// A wired input shows its source's picture and values but no device name;
// removing the wire keeps the value last taken from the source, which the
// block stores, also after a constant is chosen in the dialog.
TEST_F(AnalogOutputBlock, AWiredInputShowsNoDeviceNameAndKeepsItsValueWhenTheWireGoes)
{
    CZNTFuncAnalogOutput* ao = placeOutput();
    ASSERT_TRUE(ao);
    auto* gain = addBlock<CZNTFuncGain>({120, 260});
    gain->mf_SetAnalogValue(25);
    dragWire(gain, 2, ao, 0);
    ASSERT_EQ(ao->mfps_GetInputA()->mi_SourceType, 'B');
    bool deviceShown = true;
    openDialog(ao, [&](QDialog* d) {
        deviceShown = false;
        for (QLabel* label : d->findChildren<QLabel*>())
            deviceShown = deviceShown || (label->isVisible() && label->text() == QString::fromLatin1(CZNTBlockItem::mf_GetDeviceName('B', gain->mfui_GetDeviceNo(), 0, 0)));
        d->reject();
    });
    EXPECT_FALSE(deviceShown);

    deleteInputWire(ao);
    ASSERT_EQ(ao->mfps_GetInputA()->mi_SourceType, 0);
    EXPECT_TRUE(kal::test::store(*ao).endsWith(kal::test::words({0, 0, 0, 25, 0, 0})));

    // The dialog works on copies: its OK gives the block the new constant
    // and leaves the value beside it.
    const bool stayed = openDialog(ao, [&](QDialog* d) {
        TypeInto(*d, 8457, "1000");
        press(d, "IDOK");
    });
    ASSERT_FALSE(stayed);
    EXPECT_TRUE(kal::test::store(*ao).endsWith(kal::test::words({0, 0, 1000, 25, 0, 0})));
}

// A retentive timer counting minutes and seconds feeds the block: the
// printed parameters name its value as the printed diagram does, by the
// timer's display mode.
TEST_F(AnalogOutputBlock, PrintedParametersNameARetentiveTimerByItsDisplayMode)
{
    CZNTFuncAnalogOutput* ao = placeOutput();
    ASSERT_TRUE(ao);
    auto* timer = dynamic_cast<CZNTFuncRetTimer*>(placeFromPalette(20315, {120, 260}));
    ASSERT_TRUE(timer);
    openDialog(timer, [](QDialog* d) {
        Click(d->findChild<QAbstractButton*>(QStringLiteral("IDC_1001")));
        press(d, "IDOK");
    });
    ASSERT_EQ(timer->mfi_GetTimeUnit(), 1) << "minutes and seconds";
    dragWire(timer, kal::testfakes::PinOfType(timer, PIN_WORD_OUT), ao, 0);
    ASSERT_EQ(ao->mfps_GetInputA()->mi_SourceType, 'B');
    const QString device = QString::fromLatin1(timer->mf_GetDeviceName());
    ao->mf_PrepareMonitorStr(1);
    EXPECT_EQ(kal::platform::fromCp1251(ao->mfC_GetMonitorText()), "1 канал\n" + device + ": SetMinute\nOut: ###");
    const QString printed = printedIconTable();
    EXPECT_TRUE(printed.contains("In: SetMinute (" + device + ")")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("SetHour")) << printed.toStdString();
}

// Beside a constant stand the ranges of both output modes, whole, on the
// constant's line, the current mode's after the voltage mode's.
TEST_F(AnalogOutputBlock, BothModesRangesStandOnTheConstantsLine)
{
    CZNTFuncAnalogOutput* ao = placeOutput();
    ASSERT_TRUE(ao);
    QRect voltage, current;
    bool whole = false;
    openDialog(ao, [&](QDialog* d) {
        auto* v = d->findChild<QLabel*>(QStringLiteral("IDC_8589"));
        auto* c = d->findChild<QLabel*>(QStringLiteral("IDC_8590"));
        ASSERT_TRUE(v && c);
        voltage = QRect(v->mapTo(d, QPoint(0, 0)), v->size());
        current = QRect(c->mapTo(d, QPoint(0, 0)), c->size());
        whole = v->width() >= v->sizeHint().width() && c->width() >= c->sizeHint().width();
        d->reject();
    });
    EXPECT_TRUE(whole);
    EXPECT_GE(current.left(), voltage.right()) << current.left() << " " << voltage.right();
    EXPECT_LT(current.top(), voltage.bottom());
    EXPECT_GT(current.bottom(), voltage.top());
}

} // namespace
