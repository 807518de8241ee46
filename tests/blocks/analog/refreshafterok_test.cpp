// Which word blocks a parameter dialog's OK brings up to date: each dialog
// refreshes the word blocks (and display blocks) of its own list of kinds and
// leaves the others with the values they last fetched; the formula editor
// refreshes none.
#include "placeddialogs.h"

#include "blocks/analog/gain.h"
#include "blocks/arith/calculation.h"
#include "blocks/arith/wordblock.h"
#include "common/fbdwiring.h"
#include "common/recordbytes.h"
#include "common/testservices.h"
#include "kinds/blockkinds.h"
#include "kinds/typecodes.h"

#include <QLineEdit>
#include <QtEndian>

#include <set>

namespace {

using namespace analogdialogs;
using namespace kal::testfakes;

// Confirms one dialog per table row and looks at which blocks then hold their sources' new values.
// Each probe block is wired to a gain of its own, fetches 111 when the wire is connected, and
// keeps it when the gain moves on to 1234. After OK, 1234 in a probe means it was refreshed and
// 111 means it was left alone. The display block is checked the same way through its stored
// record. The order matters: the gains must change after the wiring and before the dialog is
// confirmed.
struct RefreshRow {
    const char* name;
    int dialogKind;       // the kind whose dialog is confirmed
    bool analogValue;     // the gain's analog value dialog (a click while simulating)
    std::set<int> listed; // the word kinds its OK refreshes
};

// Lets googletest print a row by its name instead of its raw bytes.
void PrintTo(const RefreshRow& row, std::ostream* os) { *os << row.name; }

class RefreshAfterOk : public BlockDialogShell, public testing::WithParamInterface<RefreshRow> {
protected:
    // Looks up the palette command for the kind and places the block with it. Failures are only
    // noted and the result may be null or of the wrong kind, so callers check it themselves.
    CZNTBlockItem* place(int kind, QPoint at)
    {
        const BlockKind* row = FindBlockKind(kind);
        EXPECT_TRUE(row && row->paletteCommand) << kind;
        CZNTBlockItem* block = row ? placeFromPalette(row->paletteCommand, at) : nullptr;
        EXPECT_TRUE(block && int(block->IsA()) == kind)
            << kind << " at " << at.x() << "," << at.y() << ", messages " << ::testing::PrintToString(messages.ids());
        return block;
    }
    // Searches the whole record for the value as four little-endian bytes: 1234 is D2 04 00 00. A
    // match anywhere counts, so the number has to be one the record does not hold for other
    // reasons.
    static bool recordHolds(CZNTBlockItem* block, qint32 value)
    {
        char le[4];
        qToLittleEndian(value, le);
        return kal::test::store(*block).contains(QByteArray(le, 4));
    }
};

TEST_P(RefreshAfterOk, OnlyTheDialogsListedKindsTakeTheirSourcesNewValues)
{
    const RefreshRow& row = GetParam();
    // A sample of the kinds the lists name. Together they tell the lists apart: the Gain row, for
    // one, names 338 (PID) but not 330 (PWM).
    const std::vector<int> probeKinds = {TypeCode::Addition,  TypeCode::PID, TypeCode::SpeedDetect,
                                         TypeCode::UDCounter, TypeCode::PWM, TypeCode::AnalogOutput};
    std::vector<CZNTWordBlock*> probes;
    std::vector<CZNTFuncGain*> sources;
    for (size_t i = 0; i < probeKinds.size(); ++i) {
        // One row per pair, from 80 down to 430 in steps of 70, with gains at x 80 and probes at x
        // 200. The column at 330 stays free for the display and the block whose dialog is opened.
        const int y = 80 + int(i) * 70;
        auto* gain = static_cast<CZNTFuncGain*>(place(TypeCode::Gain, QPoint(80, y)));
        // Gives null for a block that is not a word block, which the ASSERT below catches.
        auto* probe = dynamic_cast<CZNTWordBlock*>(place(probeKinds[i], QPoint(200, y)));
        ASSERT_TRUE(gain && probe) << probeKinds[i];
        gain->mf_SetAnalogValue(111);
        const int in = kal::testfakes::PinOfType(probe, PIN_WORD_IN);
        ASSERT_GE(in, 0);
        kal::testfakes::AddWire(*fbd(), gain, kal::testfakes::PinOfType(gain, PIN_WORD_OUT), probe, in);
        // Makes the probe fetch its source's value through the new wire, as the check for 111
        // confirms.
        probe->mf_WireConnected(in);
        ASSERT_EQ(probe->mfi_GetValue(1), 111) << probeKinds[i];
        gain->mf_SetAnalogValue(1234);
        // A changed source does not push its value on. Without this check, a 1234 found later
        // would not prove that OK caused the refresh.
        ASSERT_EQ(probe->mfi_GetValue(1), 111) << probeKinds[i] << " took the new value before any OK";
        sources.push_back(gain);
        probes.push_back(probe);
    }
    // The display block keeps its source's value in its record.
    auto* displaySource = static_cast<CZNTFuncGain*>(place(TypeCode::Gain, QPoint(330, 420)));
    // Set before the display block is placed, so that a dialog opened by the placing is accepted
    // and does not hold up the test.
    whenDialog([](QDialog* d) { d->accept(); });
    CZNTBlockItem* display = place(TypeCode::Display, QPoint(330, 320));
    QApplication::processEvents();
    ASSERT_TRUE(displaySource && display);
    displaySource->mf_SetAnalogValue(111);
    const int displayIn = kal::testfakes::PinOfType(display, PIN_WORD_IN);
    kal::testfakes::AddWire(*fbd(), displaySource, kal::testfakes::PinOfType(displaySource, PIN_WORD_OUT), display,
                            displayIn);
    display->mf_WireConnected(displayIn);
    displaySource->mf_SetAnalogValue(1234);
    // The new value must be absent now, or finding it after OK would mean nothing.
    ASSERT_FALSE(recordHolds(display, 1234));

    QStringList notices;
    CollectedNotices collected(shell.mfr_Services(), notices);
    // The analog value dialog opens by a single click in simulation; the parameter dialogs open by
    // a double click.
    if (row.analogValue) {
        // A gain of its own, so the sources of the probes keep their 1234.
        auto* gain = place(TypeCode::Gain, QPoint(330, 200));
        ASSERT_TRUE(gain);
        RunStateOf(shell).mf_SetSimulating(1);
        // The view waits out the double-click time before a click operates the
        // block, so the dialog is watched for until it opens.
        bool seen = false;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            // Stopped before anything is typed, so that another tick can't start this again while
            // a message opened by OK is up.
            watch.stop();
            seen = true;
            TypeOver(*d, 8140, "50");
            Press(*d, "IDOK");
            // A refused OK would leave the dialog modal and the test waiting for it.
            if (d->isVisible())
                d->reject();
        });
        watch.start();
        const DocRect r = gain->mfC_GetIconRect();
        // Clicks the middle of the block's icon.
        click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        // Keeps the event loop running for up to five seconds, which both the delayed click and
        // the watching timer need.
        QTRY_VERIFY_WITH_TIMEOUT(seen, 5000);
        RunStateOf(shell).mf_SetSimulating(0);
        ASSERT_TRUE(seen) << "no analog value dialog";
    } else {
        CZNTBlockItem* block = place(row.dialogKind, QPoint(330, 80));
        ASSERT_TRUE(block);
        if (row.dialogKind == TypeCode::Calculation)
            static_cast<CZNTFuncCalculation*>(block)->mf_SetFormula("Y=A+B");
        // OK is pressed with the entries untouched: the refresh is due even when nothing was
        // changed.
        const bool stillOpen = openDialog(block, [](QDialog* d) { Press(*d, "IDOK"); });
        // openDialog also answers false when no dialog came up, so this has to be checked before a
        // closed dialog counts as an accepted OK.
        ASSERT_TRUE(dialogSeen);
        ASSERT_FALSE(stillOpen) << "OK was refused: " << ::testing::PrintToString(messages.ids());
    }

    // In the Gain row the PID probe must show 1234, while the PWM probe must still show 111.
    for (size_t i = 0; i < probes.size(); ++i)
        EXPECT_EQ(probes[i]->mfi_GetValue(1), row.listed.count(probeKinds[i]) ? 1234 : 111)
            << "kind " << probeKinds[i];
    EXPECT_EQ(recordHolds(display, 1234), row.listed.count(TypeCode::Display) == 1) << "the display block";
}

// The numbers are kind codes, and their order within a list has no meaning since they go into a
// set. An empty list demands that every probe and the display block keep 111. Gain and AnalogValue
// share a kind and differ in which of its dialogs is confirmed. The names become part of the test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, RefreshAfterOk,
    testing::Values(RefreshRow{"Pwm", TypeCode::PWM, false, {331, 332, 334, 333, 336, 323, 330, 329, 315}},
                    RefreshRow{"Gain", TypeCode::Gain, false, {331, 332, 334, 333, 336, 338, 339}},
                    RefreshRow{"UpDownCounter", TypeCode::UDCounter, false,
                               {331, 332, 334, 333, 336, 323, 330, 329, 339, 338}},
                    RefreshRow{"AnalogValue", TypeCode::Gain, true, {331, 332, 334, 333, 339, 338, 336, 323, 330}},
                    RefreshRow{"DelayAlt", TypeCode::DelayAlt, false, {331, 332, 334, 333, 336, 323, 330, 315, 338, 339}},
                    RefreshRow{"RandomOneShot", TypeCode::RandomOneShot, false, {331, 332, 334, 333, 336, 323, 330, 315}},
                    RefreshRow{"Formula", TypeCode::Calculation, false, {}},
                    RefreshRow{"RetentiveTimer", TypeCode::RetTimer, false, {331, 332, 334, 333, 338, 339}},
                    RefreshRow{"Addition", TypeCode::Addition, false, {331, 332, 334, 333, 338, 339, 336, 323, 330, 329}},
                    RefreshRow{"Subtraction", TypeCode::Subtraction, false,
                               {331, 332, 334, 333, 336, 323, 330, 329, 315, 339, 338}},
                    RefreshRow{"Division", TypeCode::Division, false,
                               {331, 332, 334, 333, 336, 323, 330, 329, 315, 338, 339}},
                    RefreshRow{"Pid", TypeCode::PID, false, {331, 332, 334, 333, 339, 338, 336, 323, 330, 329, 315}},
                    RefreshRow{"SpeedDetect", TypeCode::SpeedDetect, false,
                               {331, 332, 334, 333, 336, 323, 330, 329, 315, 339, 338}},
                    RefreshRow{"Counter", TypeCode::Counter, false, {331, 332, 334, 333, 336, 323, 330, 329, 338, 339}},
                    RefreshRow{"DelayOneShot", TypeCode::DelayOneShot, false,
                               {331, 332, 334, 333, 336, 323, 330, 329, 338, 339}},
                    // Nothing reads the values of these blocks' dialogs.
                    RefreshRow{"AnalogOutput", TypeCode::AnalogOutput, false, {}},
                    RefreshRow{"Compare", TypeCode::Compare, false, {}},
                    RefreshRow{"ZoneCompare", TypeCode::ZoneCmp, false, {}},
                    RefreshRow{"Schmitt", TypeCode::Schmitt, false, {}}),
    [](const testing::TestParamInfo<RefreshRow>& info) { return std::string(info.param.name); });

} // namespace
