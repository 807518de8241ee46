// The up/down counter and the speed detection block in the real window:
// the ranges, spin buttons and sliders of their parameter and current-value
// dialogs, the writes of the current values, and a refused online change.
#include "placeddialogs.h"

#include "blocks/analog/speeddetect.h"
#include "common/modaldialogs.h"
#include "common/testservices.h"
#include "common/userinput.h"

#include <QLabel>
#include <QSlider>
#include <QToolButton>

using namespace analogdialogs;
using namespace kal::testfakes;

namespace {

// Clicks the up or down button of a spin control.
void CsStepSpin(QWidget* d, int id, Qt::ArrowType arrow)
{
    // A failed assertion here leaves this helper alone and not the calling test, which goes on
    // with its next check.
    auto* spin = d->findChild<QWidget*>(QString("IDC_%1").arg(id));
    ASSERT_TRUE(spin) << id;
    // Both buttons are children of the spin control and are told apart by the direction of their
    // arrow.
    for (auto* b : spin->findChildren<QToolButton*>())
        if (b->arrowType() == arrow) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    FAIL() << "no arrow button in " << id;
}

std::string CsEditText(QWidget* d, int id)
{
    auto* e = Ctl<QLineEdit>(d, id);
    // A missing control yields a text that no expectation uses, so the comparison fails with a
    // readable message instead of a null pointer being followed.
    return e ? e->text().toStdString() : "<none>";
}

std::string CsLabelText(QWidget* d, int id)
{
    auto* l = Ctl<QLabel>(d, id);
    return l ? l->text().toStdString() : "<none>";
}

int CsHelpOf(QWidget* d, int id)
{
    auto* w = d->findChild<QWidget*>(QString("IDC_%1").arg(id));
    // -1 means that there is no such control; a control without the property gives 0, because an
    // invalid QVariant converts to that.
    return w ? w->property("helpContext").toInt() : -1;
}

// Moves a slider as the keys do.
void CsSlideTo(QWidget* d, int id, Qt::Key key, int times = 1)
{
    // Keys make the slider move by its own steps and send its signals as for a user, which setting
    // the value from the test would not show in the same way.
    kal::testfakes::PressKey(Ctl<QSlider>(d, id), key, times);
}

constexpr int kCounterPalette = 20307;
constexpr int kSpeedPalette = 20316;

// The placed block's dialogs with the success notices of the writes kept
// out of the way.
template <class Block, int PaletteId, unsigned TypeCode>
class CsOnlineDialogs : public PlacedBlockDialogs<Block, PaletteId, TypeCode> {
protected:
    void SetUp() override
    {
        // The base class comes first because the collector needs the shell's services. Access
        // through this-> is required, since shell belongs to a base that depends on the template
        // parameters.
        PlacedBlockDialogs<Block, PaletteId, TypeCode>::SetUp();
        notices = std::make_unique<CollectedNotices>(this->shell.mfr_Services(), noticeTexts);
    }
    void TearDown() override
    {
        // The collector goes before the base class takes down the shell whose services it was
        // given, the reverse of SetUp.
        notices.reset();
        PlacedBlockDialogs<Block, PaletteId, TypeCode>::TearDown();
    }
    // Declared ahead of the collector that fills it, so the list outlives the collector even when
    // members are destroyed without a reset.
    QStringList noticeTexts;
    std::unique_ptr<CollectedNotices> notices;
};

using CounterOnline = CsOnlineDialogs<CZNTFuncUDCounter, kCounterPalette, 323>;
using SpeedOnline = CsOnlineDialogs<CZNTFuncSpeedDetect, kSpeedPalette, 329>;

} // namespace

// The set count's edit, buttons and range; the help topic.
TEST_F(CounterOnline, TheSetCountKeepsToItsRange)
{
    // This handler leaves the dialog open and openDialog answers true; where a handler presses OK
    // and the dialog closes, as in the speed tests, the answer is false.
    EXPECT_TRUE(openDialog([](QDialog* d) {
        EXPECT_EQ(CsLabelText(d, 8276), "(от -32768 до 32767)");
        ASSERT_TRUE(Ctl<QLineEdit>(d, 8272));
        EXPECT_EQ(Ctl<QLineEdit>(d, 8272)->maxLength(), 6);
        TypeOver(*d, 8272, "32767");
        // At a limit the step does nothing: 32767 neither grows nor wraps round to -32768.
        CsStepSpin(d, 8569, Qt::UpArrow);
        EXPECT_EQ(CsEditText(d, 8272), "32767");
        TypeOver(*d, 8272, "-32768");
        CsStepSpin(d, 8569, Qt::DownArrow);
        EXPECT_EQ(CsEditText(d, 8272), "-32768");
        // One step back from the limit does move the value, so the unchanged texts before it were
        // not due to dead buttons.
        CsStepSpin(d, 8569, Qt::UpArrow);
        EXPECT_EQ(CsEditText(d, 8272), "-32767");
        // 132412 is 0x20000 + 1340, the number of this dialog.
        EXPECT_EQ(CsHelpOf(d, 8130), 132412);
    }));
}

// The current-count dialog: its slider, edit and range, the write with
// value code 21 that leaves it open, and its help topic.
TEST_F(CounterOnline, TheCurrentCountIsWrittenWithItsValueCode)
{
    RunStateOf(shell).mf_SetMonitoring(1);
    // A start value other than zero shows that the dialog reads the block when it opens.
    block->mf_SetCurrentValues(7);
    bool curOpen = false;
    openDialog([&](QDialog* d) {
        // Has to be set up before the click on 1105, because that click does not return until the
        // inner dialog is closed.
        kal::testfakes::WhenDialog([&](QDialog* c) {
            EXPECT_EQ(c->objectName(), "IDD_1354");
            auto* slider = Ctl<QSlider>(c, 8398);
            ASSERT_TRUE(slider);
            EXPECT_EQ(slider->minimum(), 0);
            // The slider covers just 0 to 100 of the far wider count range; other counts are
            // entered in the edit.
            EXPECT_EQ(slider->maximum(), 100);
            EXPECT_EQ(slider->singleStep(), 1);
            EXPECT_EQ(slider->value(), 7);
            EXPECT_EQ(CsEditText(c, 8310), "7");
            EXPECT_EQ(CsLabelText(c, 8375), "(от -32768 до 32767)");
            for (int hidden : {8399, 8400, 8297}) {
                auto* w = c->findChild<QWidget*>(QString("IDC_%1").arg(hidden));
                // A control that is absent passes as well as one that is hidden.
                EXPECT_TRUE(!w || !w->isVisible()) << hidden;
            }
            TypeOver(*c, 8310, "40");
            EXPECT_EQ(slider->value(), 40);
            TypeOver(*c, 8310, "");
            // An empty edit sends this slider to 0, unlike the period and speed sliders below,
            // which keep their last value.
            EXPECT_EQ(slider->value(), 0);
            TypeOver(*c, 8310, "32767");
            CsStepSpin(c, 8570, Qt::UpArrow);
            EXPECT_EQ(CsEditText(c, 8310), "32767");
            TypeOver(*c, 8310, "-32768");
            CsStepSpin(c, 8570, Qt::DownArrow);
            EXPECT_EQ(CsEditText(c, 8310), "-32768");
            // The edit holds -32768 and the slider stands at its minimum 0, so three steps to the
            // right give 3.
            CsSlideTo(c, 8398, Qt::Key_Right, 3);
            EXPECT_EQ(CsEditText(c, 8310), "3");
            EXPECT_EQ(CsHelpOf(c, 8130), 131183);
            Click(Ctl<QPushButton>(c, 8379));
            // Visibility is noted between the write and the closing click; after the dialog has
            // closed it could no longer be told.
            curOpen = c->isVisible();
            Click(Ctl<QPushButton>(c, 1104));
        });
        Click(Ctl<QPushButton>(d, 1105));
        d->reject();
    });
    EXPECT_TRUE(curOpen) << "the write leaves the dialog open";
    // A single entry: the values typed and stepped through earlier were never sent, just the 3
    // present when the button was clicked.
    EXPECT_EQ((link.values), (std::vector<std::pair<int, int>>{{21, 3}}));
    int count = 0;
    block->mf_GetCurrentValues(count);
    EXPECT_EQ(count, 3);
}

// While monitoring, OK sends period and thresholds; a refusal leaves them,
// the comment and the options as they were.
TEST_F(SpeedOnline, AnOnlineChangeIsSentAndARefusalChangesNothing)
{
    RunStateOf(shell).mf_SetMonitoring(1);
    EXPECT_FALSE(openDialog([](QDialog* d) {
        TypeOver(*d, 8483, "300");
        TypeOver(*d, 8484, "-20");
        TypeOver(*d, 8465, "250");
        TypeOver(*d, 8025, "Belt");
        Press(*d, "IDOK");
    }));
    // Three changed numbers and a comment still make one parameter write for the whole block.
    ASSERT_EQ(link.sent, std::vector<CZNTBlockItem*>{block});
    EXPECT_EQ(block->mfs_GetInputA()->mi_Value, 300);
    EXPECT_EQ(block->mfs_GetInputB()->mi_Value, -20);
    EXPECT_EQ(block->mfui_GetPeriod(), 250u);
    EXPECT_EQ(block->mfC_GetComment(), "Belt");

    // Set after the first change was accepted, so 300, -20, 250 and "Belt" are the old values that
    // must survive.
    link.paramResult = -2;
    messages.clear();
    EXPECT_FALSE(openDialog([](QDialog* d) {
        TypeOver(*d, 8483, "1");
        TypeOver(*d, 8484, "2");
        TypeOver(*d, 8465, "3");
        TypeOver(*d, 8025, "Other");
        Click(Ctl<QCheckBox>(d, 8117));
        Press(*d, "IDOK");
    }));
    // The refusal -2 is reported with 13122, and the dialog closes all the same, as the false from
    // openDialog shows.
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13122});
    EXPECT_EQ(block->mfs_GetInputA()->mi_Value, 300);
    EXPECT_EQ(block->mfs_GetInputB()->mi_Value, -20);
    EXPECT_EQ(block->mfui_GetPeriod(), 250u);
    EXPECT_EQ(block->mfC_GetComment(), "Belt");
    // The click on 8117 was part of the refused change, so the flag keeps its value too.
    EXPECT_EQ(block->mfb_GetMntrInfoDspFlag(), 1);
}

// The period slider shows the first hundred periods; at 0 it gives period 1.
TEST_F(SpeedOnline, ThePeriodSliderAndEditFollowEachOther)
{
    EXPECT_FALSE(openDialog([this](QDialog* d) {
        auto* slider = Ctl<QSlider>(d, 8464);
        ASSERT_TRUE(slider);
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), 100);
        EXPECT_EQ(slider->value(), 100) << "the period 100";
        CsSlideTo(d, 8464, Qt::Key_Home);
        // The slider can stand at 0 but the smallest period is 1, so the edit shows 1.
        EXPECT_EQ(CsEditText(d, 8465), "1");
        CsSlideTo(d, 8464, Qt::Key_Right, 5);
        // The slider itself stayed at 0 and was not pushed to 1; otherwise five steps would give
        // 6.
        EXPECT_EQ(CsEditText(d, 8465), "5");
        TypeOver(*d, 8465, "42");
        EXPECT_EQ(slider->value(), 42);
        TypeOver(*d, 8465, "");
        EXPECT_EQ(slider->value(), 42) << "an empty edit leaves the slider at the last period";
        // Cleared so that the count below covers the typed 0 alone.
        messages.clear();
        TypeOver(*d, 8465, "0");
        EXPECT_EQ(messages.shown().size(), 1u) << "the range is checked as the period is typed";
        TypeOver(*d, 8465, "32767");
        CsStepSpin(d, 8560, Qt::UpArrow);
        EXPECT_EQ(CsEditText(d, 8465), "32767");
        CsStepSpin(d, 8560, Qt::DownArrow);
        EXPECT_EQ(CsEditText(d, 8465), "32766");
        Press(*d, "IDOK");
    }));
    // The step down from 32767 was the last change before OK, and the block takes that value.
    EXPECT_EQ(block->mfui_GetPeriod(), 32766u);
}

// The current-speed dialog: 0..32767, the slider, the write with value
// code 32 that leaves it open, and its help topic.
TEST_F(SpeedOnline, TheCurrentSpeedIsWrittenWithItsValueCode)
{
    RunStateOf(shell).mf_SetMonitoring(1);
    block->mf_SetCurrentSpeedValue(12);
    bool curOpen = false;
    openDialog([&](QDialog* d) {
        kal::testfakes::WhenDialog([&](QDialog* c) {
            EXPECT_EQ(c->objectName(), "IDD_2075");
            auto* slider = Ctl<QSlider>(c, 8469);
            ASSERT_TRUE(slider);
            EXPECT_EQ(slider->maximum(), 100);
            EXPECT_EQ(slider->value(), 12);
            EXPECT_EQ(CsEditText(c, 8472), "12");
            // As the default button, it is also what Enter triggers.
            EXPECT_TRUE(Ctl<QPushButton>(c, 8473)->isDefault());
            TypeOver(*c, 8472, "0");
            CsStepSpin(c, 8545, Qt::DownArrow);
            EXPECT_EQ(CsEditText(c, 8472), "0");
            // One above the largest speed. The dialog stops it itself, so the link records
            // nothing.
            TypeOver(*c, 8472, "32768");
            Click(Ctl<QPushButton>(c, 8473));
            EXPECT_TRUE(link.values.empty()) << "32768 is refused";
            TypeOver(*c, 8472, "20");
            EXPECT_EQ(slider->value(), 20);
            TypeOver(*c, 8472, "");
            EXPECT_EQ(slider->value(), 20);
            CsSlideTo(c, 8469, Qt::Key_Right, 2);
            // The empty edit left the slider at 20, and two steps to the right make 22.
            EXPECT_EQ(CsEditText(c, 8472), "22");
            EXPECT_EQ(CsHelpOf(c, 8113), 131183);
            Click(Ctl<QPushButton>(c, 8473));
            curOpen = c->isVisible();
            c->reject();
        });
        Click(Ctl<QPushButton>(d, 8466));
        d->reject();
    });
    EXPECT_TRUE(curOpen);
    // One write in all, with neither the refused 32768 nor the typed 20 in it.
    EXPECT_EQ((link.values), (std::vector<std::pair<int, int>>{{32, 22}}));
    EXPECT_EQ(block->mfui_GetCurrentSpeedValue(), 22u);
}


// The current speed is checked as it is typed: the range message comes before
// any write.
TEST_F(SpeedOnline, ACurrentSpeedOutOfRangeIsReportedAsTyped)
{
    RunStateOf(shell).mf_SetMonitoring(1);
    QList<unsigned> whileTyped;
    openDialog([&](QDialog* d) {
        kal::testfakes::WhenDialog([&](QDialog* c) {
            messages.clear();
            TypeOver(*c, 8472, "40000");
            // Copied before the dialog is closed, so the result shows what the typing alone
            // caused.
            whileTyped = messages.ids();
            c->reject();
        });
        Click(Ctl<QPushButton>(d, 8466));
        d->reject();
    });
    // Reported once: 4, 40, 400 and 4000 on the way are within range, and just the full 40000
    // exceeds 32767.
    EXPECT_EQ(whileTyped, QList<unsigned>{61713});
    EXPECT_TRUE(link.values.empty());
}

// The captions of the parameter dialogs' groups, units and ranges.
TEST_F(SpeedOnline, ThePeriodStandsInItsGroupWithItsUnit)
{
    QStringList texts;
    // The texts are gathered while the dialog exists and compared after it is gone, so the list
    // holds copies.
    openDialog([&](QDialog* d) { texts = TextsOf(d); });
    for (const char* text : {"Порог", "Верхний", "Нижний", "Период", "x 10ms", "(от 1 до 32767)"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
}

TEST_F(CounterOnline, TheSetCountStandsInItsGroup)
{
    QStringList texts;
    openDialog([&](QDialog* d) { texts = TextsOf(d); });
    // The caption must match in full here as well; it is the one text checked, as the range has
    // its own test above.
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Число подсчетов")));
}
