// Arming palette objects on the controller series that has them.
#include "appstate/commandids.h"
#include "common/appstateguard.h"
#include "editorshell.h"
#include "blocks/logic/gates.h"

#include <QToolButton>

#include <functional>

namespace {

using kal::platform::MessageIcon;

// Fixture whose shell starts only when the test calls open(), so that each test picks its
// controller type first. Nothing that uses the shell, the view or the document may come before
// that call.
class ArmedPalette : public EditorShell {
protected:
    void open(int type)
    {
        // The type has to be set before the base SetUp runs, because that is what starts the
        // shell.
        ms_ControllerType = type;
        EditorShell::SetUp();
    }
    // Left empty because the test framework calls SetUp before the test body, when no type has
    // been chosen yet.
    void SetUp() override {}
    void TearDown() override { ms_ControllerType = 3; }

    AppStateGuard app;
};

struct SeriesCase {
    int id;
    unsigned refusal; // 0: armed
};

class ArmedPaletteSeries : public ArmedPalette {
protected:
    // Arms each palette id from the same starting state: a selected block, the wire tool and item
    // 20301. A refusal must leave all three as they were and show one error; arming must replace
    // the tool and item and clear the selection. With type 0, for example, 20113 gives message
    // 33055 and the wire tool stays, while 20240 gives no message and becomes the item to place.
    void check(int type, std::initializer_list<SeriesCase> cases)
    {
        open(type);
        auto* block = addBlock<CZNTFuncAnd>({200, 200});
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << type << " id " << c.id);
            view()->mfi_SelectObj(block, false);
            editState().mf_SetTool(ZNTEditTool::Wire);
            // 20301 is in none of the case lists, so an item left unchanged can't be mistaken for
            // one just armed.
            editState().mf_SetPaletteId(20301);
            messages.clear();
            arm(c.id);
            if (c.refusal) {
                // Stops here on a mismatch, since the next line reads the last message and needs
                // one to exist.
                ASSERT_EQ(messages.ids(), QList<unsigned>{c.refusal});
                EXPECT_EQ(messages.last().icon, MessageIcon::Error);
                EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Wire);
                EXPECT_EQ(editState().mfi_PaletteId(), 20301);
                EXPECT_TRUE(view()->IsSelected(block));
            } else {
                EXPECT_TRUE(messages.ids().isEmpty());
                EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Place);
                EXPECT_EQ(editState().mfi_PaletteId(), c.id);
                EXPECT_EQ(view()->mfi_GetSelectedCount(), 0);
            }
        }
    }
};

// Type 0 refuses with two different messages: 33055 for items that type 2 arms, 61504 for items
// that the first series lacks even with the link module.
TEST_F(ArmedPaletteSeries, FirstSeriesWithoutLinkModule)
{
    check(0, {{20113, 33055}, {20114, 33055}, {20221, 33055}, {20223, 33055}, {20115, 61504}, {20117, 61504},
              {20232, 61504}, {20239, 61504}, {20241, 61504}, {20316, 61504}, {20317, 61504}, {20318, 61504},
              {20320, 61504}, {20325, 61504}, {20331, 61504},
              // the arithmetic, formula, shift and SMS blocks are second-series blocks everywhere else
              {20319, 61504}, {20321, 61504}, {20322, 61504}, {20323, 61504}, {20324, 61504},
              {20240, 0}, {20300, 0}, {20315, 0}, {20405, 0}, {20100, 0}});
}

TEST_F(ArmedPaletteSeries, FirstSeriesWithLinkModule)
{
    check(2, {{20113, 0}, {20114, 0}, {20221, 0}, {20222, 0}, {20223, 0}, {20115, 61504}, {20116, 61504},
              {20117, 61504}, {20324, 61504}});
}

// Each id here is refused with type 0, by one message or the other.
TEST_F(ArmedPaletteSeries, SecondSeriesArmsEverything)
{
    check(3, {{20113, 0}, {20115, 0}, {20241, 0}, {20318, 0}, {20319, 0}, {20324, 0}, {20331, 0}});
}

// The palette column's own controls and the zoom box name themselves in a
// tool tip and in the status line, as the palette buttons do.
TEST_F(ArmedPalette, TheColumnsControlsAndTheZoomBoxShowTheirTexts)
{
    open(3);
    const struct {
        int id;
        const char* text;
    } cases[] = {{cmd::SelectOut, "Выходные сигналы"},
                 {cmd::SelectIn, "Входные сигналы"},
                 {cmd::SelectFunc, "Функции"},
                 {cmd::SelectLogic, "Логические функции"},
                 {cmd::SelectUser, "Зарегистрированные функции пользователя"},
                 {cmd::ScrollDown, "Полоса прокрутки"},
                 {cmd::ScrollUp, "Полоса прокрутки"},
                 {cmd::ScrollTrack, "Полоса прокрутки"},
                 {cmd::RegUserFunc, "Регистрация функции пользователя"},
                 {cmd::NewUserFunc, "Функция пользователя"},
                 {cmd::ZoomBox, "Изменить размер окна"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Looked up as plain widgets by object name, because the controls need not share a more
        // specific class.
        auto* control = shell.mfpC_MainFrame()->findChild<QWidget*>(QStringLiteral("IDC_%1").arg(c.id));
        ASSERT_TRUE(control);
        EXPECT_EQ(control->toolTip(), QString::fromUtf8(c.text));
        EXPECT_EQ(control->statusTip(), QString::fromUtf8(c.text));
    }
}

// Showing a palette page or changing the controller type puts the place
// tool down but keeps the armed item; giving the placing up with Escape
// forgets it.
TEST_F(ArmedPalette, PuttingTheToolDownKeepsTheArmedItemAndEscapeForgetsIt)
{
    open(3);
    CMainFrame* frame = shell.mfpC_MainFrame();
    // Arms item 20400 by real clicks. The logic page is selected first each time, because the case
    // before may have left another page showing and the button must be visible to be clicked.
    auto armGate = [&] {
        QTest::mouseClick(frame->mfpC_SelectorButton(cmd::SelectLogic), Qt::LeftButton);
        auto* gate = frame->findChild<QToolButton*>(QStringLiteral("IDC_20400"));
        ASSERT_TRUE(gate && gate->isVisible());
        QTest::mouseClick(gate, Qt::LeftButton);
        ASSERT_EQ(editState().mfe_Tool(), ZNTEditTool::Place);
        ASSERT_EQ(editState().mfi_PaletteId(), 20400);
    };
    // The cases run in order on one shell, each starting from the type the last one left: 3
    // becomes 6, then 6 becomes 0.
    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"another palette page", [&] { QTest::mouseClick(frame->mfpC_SelectorButton(cmd::SelectFunc), Qt::LeftButton); }},
        {"a type of the same series", [&] { chooseControllerType(6, 0); }},
        {"a first-series type", [&] { chooseControllerType(0, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        armGate();
        const int type = fbd()->mfi_ControllerType();
        c.act();
        // Compares the pointers, not the text; that works because c refers to the array's own
        // element. Only the first case leaves the type alone, so the others must prove that it
        // really changed, or the checks below would show nothing about a type change.
        if (c.what != cases[0].what) {
            ASSERT_NE(fbd()->mfi_ControllerType(), type) << "the type changed";
        }
        EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
        EXPECT_EQ(editState().mfi_PaletteId(), 20400);
    }
    // Armed once more, now with the first-series type, so that the 0 after Escape is a change from
    // 20400.
    armGate();
    key(Qt::Key_Escape);
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
    EXPECT_EQ(editState().mfi_PaletteId(), 0);
}

} // namespace
