// The dialogs of the gain, analog output, PID and pulse-width blocks, run
// by a double click on real blocks: what they refuse, what the blocks take
// on OK, and the online writes while a program runs.
#include "appstate/zntapp.h"
#include "blocks/analog/analogdialog.h"
#include "blocks/analog/analogoutput.h"
#include "blocks/analog/analogvalueui.h"
#include "blocks/analog/gain.h"
#include "blocks/analog/pid.h"
#include "blocks/analog/pwm.h"
#include "blocks/analog/register.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/arith/wordeditdialogs.h"
#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/onlinechange.h"
#include "blocks/logic/wordsources.h"
#include "common/fbdwiring.h"
#include "common/scripteddialogs.h"
#include "common/scriptedmessages.h"
#include "common/userinput.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/onlineservices.h"
#include "model/services.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace controldialogs {

// An input signal I<number> with picture `icon` on the main sheet.
CZNTSig* InputSignal(CFBDDoc& doc, unsigned number, const QByteArray& icon)
{
    // The id is made from the letter and the number, so a second signal with the same number would
    // meet the first one's id; a block already there is replaced.
    const int id = doc.mfi_CreateBlockItemsId('I', number);
    if (CZNTBlockItem* old = doc.mfpC_GetBlockItem(id)) {
        // The block leaves the document before it is deleted, so the document keeps no pointer to
        // freed memory.
        doc.mf_RemoveBlockItem(id);
        delete old;
    }
    // The number is cast so that the position is computed in int; signal 2 lands at y = 40.
    auto* sig = new CZNTSig(QPoint(0, 20 * int(number)), icon, 'I', number, 1, 0, &doc);
    sig->mf_SetId(id);
    doc.mf_AddBlockItem(id, sig);
    return sig;
}

using kal::testfakes::AddBlock;
using kal::testfakes::AddWire;
using kal::testfakes::ClickControl;
using kal::testfakes::ControlOfId;
using kal::testfakes::PressOk;
using kal::testfakes::TypeInto;

// The controller's answers to online writes, and what was written.
struct ScriptedLink : CZNTOnlineLinkService {
    // Opening succeeds every time, so a refusal in these tests comes from the answer to a write
    // and not from a failed connection.
    bool mfb_Open(CZNTBlockItem*) override { return true; }
    int mfi_ChangeParameter(CZNTBlockItem*) override
    {
        // Counted before the answer is given, so a refused write counts as well.
        ++paramWrites;
        return paramAnswer;
    }
    int mfi_ChangeCurrentValue(CZNTBlockItem*, int kind, int value) override
    {
        // Recorded whatever the answer will be; tests of refused writes still find their kind and
        // value here.
        written.push_back({kind, value});
        return valueAnswer;
    }
    void mf_ShowLinkError() override {}
    void mf_Close() override {}
    bool mfb_WriteRadioClockToCntr(const CFBDDoc&) override { return true; }

    // Zero accepts a write. The tests set -2 or -3 for a refusal, and must do so before the dialog
    // sends anything.
    int paramAnswer = 0;
    int valueAnswer = 0;
    int paramWrites = 0;
    std::vector<std::pair<int, int>> written;
};

// Collects the timed notices as text, so no notice window takes part in the scripted run of
// dialogs.
struct Notices : CZNTNotices {
    void mf_ShowTimedNotice(const QString& text) override { texts << text; }
    QStringList texts;
};

// Joins the real dialogs to a scripted link, messages and run state without a main window. A test
// queues its handlers with run.next, then calls the block's double click, which runs the dialog
// modally and returns once it is closed. Handlers therefore have to be queued first, in the order
// in which the dialogs open.
struct ControlDialogs : ::testing::Test {
    ControlDialogs()
    {
        RegisterAnalogClasses();
        RegisterLogicWordSources();
        kal::analog::RegisterAnalogDialogs();
        kal::analog::RegisterCurrentValueDialogs();
        // The services store addresses of the fixture's own members, so a test can change an
        // answer or the run state at any time and the dialogs see it at once.
        program.mp_WordEdit = &wordEdit;
        program.mp_ParamDialogs = &logicDialogs;
        program.mp_OnlineLink = &link;
        program.mp_Notices = &notices;
        program.mp_RunState = &runState;
        doc.mf_SetServices(&program);
        doc.mf_SetTargetPLC(3);
    }
    template <class T>
    T* place(unsigned number)
    {
        // All blocks share one position and differ by number. That is enough because the tests
        // call the double click handler directly instead of aiming the mouse at a place.
        return AddBlock(doc, new T(QPoint(100, 100), number, &doc), number);
    }

    // The document is given the address of the services, so they are declared ahead of it and are
    // destroyed after it.
    CZNTRunState runState;
    CZNTServices program;
    CFBDDoc doc;
    CZNTWordEditDialogs wordEdit;
    CZNTLogicParamDialogs logicDialogs;
    ScriptedLink link;
    Notices notices;
    kal::testfakes::ScriptedMessages messages;
    kal::testfakes::ScriptedDialogs run;
};

// The current-period dialog, opened from the parameter dialog while the
// program runs: refused while write-protected, else written as kind 34.
TEST_F(ControlDialogs, PulseWidthCurrentPeriodDialog)
{
    CZNTFuncPWM* pwm = place<CZNTFuncPWM>(6);
    pwm->mf_SetCurrentPeriod(3);
    runState.mf_SetMonitoring(1);
    // This handler serves the parameter dialog. Its click opens the current-period dialog, which
    // the second handler serves while the click is still in progress; reject() runs after the
    // inner dialog has closed.
    run.next([&](QDialog& d) {
        ClickControl(d, 8466);
        d.reject();
    });
    run.next([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Текущее значение периода");
        EXPECT_EQ(ControlOfId<QLineEdit>(d, 8460)->text(), "3");
        TypeInto(d, 8460, "8");
        // Protection is switched on while the dialog is already open, which shows that it is
        // looked at on each click of the write button and not just on opening.
        pwm->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 1;
        ClickControl(d, 8473);
        EXPECT_EQ(messages.last().stringId, 13347u);
        EXPECT_EQ(pwm->mfui_GetCurrentPeriod(), 3u);
        pwm->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 0;
        ClickControl(d, 8473);
        // A successful write does not close the dialog.
        EXPECT_TRUE(d.isVisible());
    });
    pwm->OnLButtonDblClk(0);
    // One entry for two clicks: the protected attempt never reached the link.
    ASSERT_EQ(link.written.size(), 1u);
    EXPECT_EQ(link.written[0], std::make_pair(34, 8));
    EXPECT_EQ(pwm->mfui_GetCurrentPeriod(), 8u);
}

// The analog value dialog's OK stores the value in the gain; a refused
// write leaves it there.
TEST_F(ControlDialogs, AnalogValueDialogStoresOnOk)
{
    CZNTAnalogValueUi ui;
    program.mp_AnalogValue = &ui;
    // The refusal is what gives this test its point: -250 has to be found both in the link's
    // record and in the gain.
    link.valueAnswer = -3;
    CZNTFuncGain* gain = place<CZNTFuncGain>(1);
    runState.mf_SetSimulating(1);
    run.next([&](QDialog& d) {
        TypeInto(d, 8140, "-250");
        PressOk(d);
    });
    // The value dialog is reached through mf_TestDevice here, not through a double click, which
    // belongs to the parameter dialog.
    gain->mf_TestDevice();
    ASSERT_EQ(link.written.size(), 1u);
    EXPECT_EQ(link.written[0], std::make_pair(7, -250));
    EXPECT_EQ(gain->mfi_GetAnalogValue(), -250);
}

// A wired input shows only its source's value; a constant shows its edit
// with the ranges beside it (both output modes' for the analog output).
TEST_F(ControlDialogs, WiredInputsShowTheirSourceValues)
{
    CZNTSig* sig = InputSignal(doc, 2, "ANALOG INPUT PT100");
    CZNTFuncAnalogOutput* out = place<CZNTFuncAnalogOutput>(4);
    AddWire(doc, sig, 0, out, 0);
    // The wire is put into the document first and then reported to the block's pin, so that the
    // block can find its source when it is told.
    out->mf_WireConnected(0);
    run.next([&](QDialog& d) {
        QComboBox* combo = ControlOfId<QComboBox>(d, 8455);
        ASSERT_TRUE(combo);
        EXPECT_EQ(combo->count(), 1);
        EXPECT_EQ(combo->currentText(), "SigAnalogPTVal");
        // isVisibleTo asks whether the control would show once the dialog does, so the answer does
        // not depend on the dialog being on the screen yet.
        EXPECT_TRUE(combo->isVisibleTo(&d));
        EXPECT_FALSE(ControlOfId<QWidget>(d, 8457)->isVisibleTo(&d));
        EXPECT_FALSE(ControlOfId<QWidget>(d, 8590)->isVisibleTo(&d));
        d.reject();
    });
    out->OnLButtonDblClk(0);

    // Left unwired on purpose: the same controls now have to appear the other way round, with the
    // edit and both range texts shown and the list hidden.
    CZNTFuncAnalogOutput* constant = place<CZNTFuncAnalogOutput>(5);
    run.next([&](QDialog& d) {
        EXPECT_TRUE(ControlOfId<QWidget>(d, 8457)->isVisibleTo(&d));
        EXPECT_TRUE(ControlOfId<QWidget>(d, 8590)->isVisibleTo(&d));
        EXPECT_TRUE(ControlOfId<QWidget>(d, 8589)->isVisibleTo(&d));
        EXPECT_FALSE(ControlOfId<QWidget>(d, 8455)->isVisibleTo(&d));
        // Six characters hold a sign and five digits, as in "-32768".
        EXPECT_EQ(ControlOfId<QLineEdit>(d, 8457)->maxLength(), 6);
        d.reject();
    });
    constant->OnLButtonDblClk(0);

    CZNTFuncPWM* pwm = place<CZNTFuncPWM>(6);
    // One signal may feed several blocks; here it goes to pin 1, whose list is 8456.
    AddWire(doc, sig, 0, pwm, 1);
    pwm->mf_WireConnected(1);
    run.next([&](QDialog& d) {
        QComboBox* combo = ControlOfId<QComboBox>(d, 8456);
        ASSERT_TRUE(combo);
        EXPECT_EQ(combo->count(), 1);
        EXPECT_EQ(combo->currentText(), "SigAnalogPTVal");
        EXPECT_FALSE(ControlOfId<QWidget>(d, 8523)->isVisibleTo(&d));
        EXPECT_FALSE(ControlOfId<QWidget>(d, 8454)->isVisibleTo(&d));
        d.reject();
    });
    pwm->OnLButtonDblClk(0);
}

// Each dialog keeps its help topic on its own help button.
TEST_F(ControlDialogs, HelpTopics)
{
    struct Case {
        // A function and not a block, so each block is created when its turn comes in the loop.
        std::function<CZNTBlockItem*()> make;
        int button;
        int topic;
    };
    // A topic is 0x20000 plus the number of the dialog: the pulse-width block's IDD_2043 has
    // 0x20000 + 2043. The help button itself is 8130 in some dialogs and 8113 in others.
    const Case cases[] = {
        {[&] { return place<CZNTFuncGain>(1); }, 8130, 0x20000 + 2018},
        {[&] { return place<CZNTFuncAnalogOutput>(2); }, 8130, 0x20000 + 2090},
        {[&] { return place<CZNTFuncPID>(3); }, 8130, 0x20000 + 1522},
        {[&] { return place<CZNTFuncPWM>(4); }, 8113, 0x20000 + 2043},
        {[&] { return place<CZNTFuncSpeedDetect>(5); }, 8113, 0x20000 + 1418},
        {[&] { return place<CZNTFuncUDCounter>(6); }, 8130, 0x20000 + 1340},
    };
    for (const Case& c : cases) {
        CZNTBlockItem* block = c.make();
        run.next([&](QDialog& d) {
            QWidget* help = d.findChild<QWidget*>(QStringLiteral("IDC_%1").arg(c.button));
            ASSERT_TRUE(help) << d.objectName().toStdString();
            EXPECT_EQ(help->property("helpContext").toInt(), c.topic) << d.objectName().toStdString();
            d.reject();
        });
        block->OnLButtonDblClk(0);
    }
    CZNTFuncGain* gain = place<CZNTFuncGain>(9);
    // Built directly and never run, so it needs no queued handler; its controls can be searched as
    // soon as it is constructed.
    CZNTAnalogValueDlg value(*gain, 0);
    QWidget* help = value.findChild<QWidget*>("IDC_8130");
    ASSERT_TRUE(help);
    EXPECT_EQ(help->property("helpContext").toInt(), 0x20000 + 2026);

    // The current-value dialogs, opened while the program runs: each from
    // its parameter dialog's button, each with the current values' topic.
    runState.mf_SetMonitoring(1);
    struct Current {
        CZNTBlockItem* block;
        int open, help;
    };
    // These blocks all exist before the loop starts, under numbers 10 to 13 that the cases above
    // have not taken. The first number is the button in the parameter dialog, the second the help
    // button in the dialog it opens.
    const Current currents[] = {{place<CZNTFuncPWM>(10), 8466, 8113},
                                {place<CZNTFuncPID>(11), 1105, 8113},
                                {place<CZNTFuncSpeedDetect>(12), 8466, 8113},
                                {place<CZNTFuncUDCounter>(13), 1105, 8130}};
    for (const Current& c : currents) {
        run.next([&](QDialog& d) {
            ClickControl(d, c.open);
            d.reject();
        });
        run.next([&](QDialog& d) {
            QWidget* currentHelp = d.findChild<QWidget*>(QStringLiteral("IDC_%1").arg(c.help));
            ASSERT_TRUE(currentHelp) << d.objectName().toStdString();
            EXPECT_EQ(currentHelp->property("helpContext").toInt(), 0x2006F) << d.objectName().toStdString();
            d.reject();
        });
        c.block->OnLButtonDblClk(0);
    }
    // The log also holds the dialogs of the first loop, so just the last eight names are compared:
    // four blocks, each with its parameter dialog followed by its current-value dialog.
    EXPECT_EQ(run.opened.mid(run.opened.size() - 8), (QStringList{"IDD_2043", "IDD_2076", "IDD_1522", "IDD_2091",
                                                                   "IDD_1418", "IDD_2075", "IDD_1340", "IDD_1354"}));
}

// Online from the schematic: the FBD twin carries the write and gets its
// old values back when the controller refuses.
TEST_F(ControlDialogs, GainOnlineFromTheSchematic)
{
    CHMIDoc hmi;
    hmi.mf_SetServices(&program);
    // The documents are linked in both directions, so either one can reach its counterpart.
    hmi.mf_SetPartnerDoc(&doc);
    doc.mf_SetPartnerDoc(&hmi);
    CZNTFuncGain* fbdGain = place<CZNTFuncGain>(3);
    auto* twin = new CZNTFuncGain(QPoint(10, 10), 3, &hmi);
    // Both gains carry the same id, which is what makes the one in the schematic the twin of the
    // one in the FBD document.
    twin->mf_SetId(fbdGain->mfi_GetId());
    hmi.mf_AddBlockItem(twin->mfi_GetId(), twin);
    runState.mf_SetSimulating(1);
    link.paramAnswer = -3;
    run.next([&](QDialog& d) {
        TypeInto(d, 8002, "4");
        PressOk(d);
    });
    twin->OnLButtonDblClk(0);
    // The pair causes a single write, although two blocks are involved.
    EXPECT_EQ(link.paramWrites, 1);
    // Both still have the numerator 1 they started with; checking one alone would miss a twin left
    // at the refused 4.
    EXPECT_EQ(twin->mfi_GetGainNumerator(), 1);
    EXPECT_EQ(fbdGain->mfi_GetGainNumerator(), 1);
    link.paramAnswer = 0;
    run.next([&](QDialog& d) {
        TypeInto(d, 8002, "4");
        PressOk(d);
    });
    twin->OnLButtonDblClk(0);
    EXPECT_EQ(twin->mfi_GetGainNumerator(), 4);
    EXPECT_EQ(fbdGain->mfi_GetGainNumerator(), 4);
    // Taken out of the document before deletion, so that no pointer to the freed twin stays in it.
    hmi.mf_RemoveBlockItem(twin->mfi_GetId());
    delete twin;
}

// A period out of range is reported while it is typed.
TEST_F(ControlDialogs, PulseWidthPeriodCheckedWhileTyped)
{
    CZNTFuncPWM* pwm = place<CZNTFuncPWM>(6);
    run.next([&](QDialog& d) {
        // Drops earlier messages, so anything found afterwards was caused by the typing; OK is
        // never pressed.
        messages.clear();
        TypeInto(d, 8457, "40000");
        EXPECT_FALSE(messages.shown().empty());
        d.reject();
    });
    pwm->OnLButtonDblClk(0);
}

// The manipulated value, the current period, speed and count the user
// writes stay in the block even when the controller refuses them.
TEST_F(ControlDialogs, CurrentValuesStayWhenRefused)
{
    link.valueAnswer = -2;
    CZNTFuncPID* pid = place<CZNTFuncPID>(5);
    CZNTFuncPWM* pwm = place<CZNTFuncPWM>(6);
    CZNTFuncSpeedDetect* speed = place<CZNTFuncSpeedDetect>(7);
    CZNTFuncUDCounter* counter = place<CZNTFuncUDCounter>(8);
    runState.mf_SetSimulating(1);
    struct Case {
        CZNTBlockItem* block;
        // The button opens the current-value dialog, the edit takes the 9 and the last control
        // sends it.
        int button, edit, write;
    };
    for (const Case& c : {Case{pid, 1105, 8591, 8473}, Case{pwm, 8466, 8460, 8473}, Case{speed, 8466, 8472, 8473},
                          Case{counter, 1105, 8310, 8379}}) {
        run.next([&](QDialog& d) {
            ClickControl(d, c.button);
            d.reject();
        });
        run.next([&](QDialog& d) {
            TypeInto(d, c.edit, "9");
            ClickControl(d, c.write);
        });
        c.block->OnLButtonDblClk(0);
    }
    // All four values were sent and refused with -2, so the values found below were kept in spite
    // of the answer.
    ASSERT_EQ(link.written.size(), 4u);
    EXPECT_EQ(pid->mfi_GetManipulatedValue(), 9);
    EXPECT_EQ(pwm->mfui_GetCurrentPeriod(), 9u);
    EXPECT_EQ(speed->mfui_GetCurrentSpeedValue(), 9u);
    int count = 0;
    counter->mf_GetCurrentValues(count);
    EXPECT_EQ(count, 9);
}


// The PID's set value fed by a temperature input offers only that input's
// value, with no device name beside it; the constant process value has its
// range text.
TEST_F(ControlDialogs, PidSetValueFedByATemperatureInput)
{
    CZNTSig* sig = InputSignal(doc, 2, "ANALOG INPUT PT100");
    CZNTFuncPID* pid = place<CZNTFuncPID>(4);
    // Pin 3 is the set value. The process value stays unwired and so remains a constant, whose
    // range text is checked further down.
    AddWire(doc, sig, 0, pid, 3);
    pid->mf_WireConnected(3);
    run.next([&](QDialog& d) {
        QComboBox* combo = ControlOfId<QComboBox>(d, 1121);
        ASSERT_TRUE(combo);
        EXPECT_EQ(combo->count(), 1);
        EXPECT_EQ(combo->currentText(), "SigAnalogPTVal");
        for (QLabel* label : d.findChildren<QLabel*>())
            EXPECT_FALSE(label->isVisibleTo(&d) && label->text() == "I02") << "no device name";
        auto* range = d.findChild<QLabel*>("IDC_1102");
        ASSERT_TRUE(range);
        EXPECT_EQ(range->text(), QString::fromUtf8("(от -32768 до 32767)"));
        d.reject();
    });
    pid->OnLButtonDblClk(0);
}

} // namespace controldialogs
