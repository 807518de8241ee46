// Starting the library's registration from the real window: the "Reg"
// button of the user-function bar and "Register" of the context menu, what
// they refuse, which operation they start, and the names of the program's
// user functions the registration dialog is offered. The library's dialogs
// are scripted here.
#include "editorshell.h"

#include "appstate/commandids.h"
#include "blocks/logic/gates.h"
#include "model/fbdbaserect.h"
#include "model/services.h"
#include "model/userfunc.h"
#include "platform/profile.h"
#include "userfunc/userfunclib.h"

#include <QDir>
#include <QMdiArea>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace {

// Notes every request for the registration dialog and cancels it.
class ScriptedLibrary : public CZNTUserFuncLibServices {
public:
    bool mfb_RunRegDialog(ZNTUFRegRequest& request) override
    {
        asked.push_back(request);
        return answer && answer(request);
    }
    QString mfC_AskExportPath(const QString&, const QString&) override { return {}; }
    QString mfC_AskImportPath(const QString&) override { return {}; }
    void mf_ReloadUserFuncPalette(bool) override {}

    std::vector<ZNTUFRegRequest> asked;
    // Fills the dialog's answer; none cancels it.
    std::function<bool(ZNTUFRegRequest&)> answer;
};

class UserFuncCommands : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        saved = shell.mfr_Services().mp_UserFuncLib;
        shell.mfr_Services().mp_UserFuncLib = &library;
        programGrid().mb_GridChecked = 0;
        sheet()->mf_EnlargeBaseRect(1400, 900);
        view()->viewport()->resize(1400, 1000);
    }
    void TearDown() override { shell.mfr_Services().mp_UserFuncLib = saved; }

    // A new user function (one bit input, one bit output) placed with the
    // bar's new-function button; the main sheet is active again afterwards.
    CZNTUserFunc* placeFunction(QPoint at)
    {
        std::set<int> before;
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            before.insert(e.key);
        whenDialog([](QDialog* d) {
            d->findChild<QSpinBox*>("IDC_8433")->setValue(1);
            d->findChild<QSpinBox*>("IDC_8436")->setValue(1);
            d->accept();
        });
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::NewUserFunc);
        click(at);
        shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
        editState().mf_SetTool(ZNTEditTool::Select);
        editState().mf_SetPaletteId(0);
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            if (auto* uf = dynamic_cast<CZNTUserFunc*>(e.value); uf && !before.count(e.key))
                return uf;
        return nullptr;
    }
    QToolButton* regButton() const { return shell.mfpC_MainFrame()->findChild<QToolButton*>("IDC_8447"); }
    void pressReg() { regButton()->click(); }
    // "Register" from the context menu at `at`.
    void registerAt(QPoint at)
    {
        std::unique_ptr<QMenu> menu(view()->mfpC_PrepareContextMenu(client(at)));
        ASSERT_TRUE(menu);
        QAction* reg = menu->findChild<QAction*>("ID_33133");
        ASSERT_TRUE(reg && reg->isEnabled());
        reg->trigger();
    }
    void writeCatalog(const std::vector<std::pair<QByteArray, QByteArray>>& entries)
    {
        using kal::platform::WriteProfileString;
        QDir().mkpath(theApp().userFuncDir());
        const QString inf = theApp().userFuncDir() + "/UserFunc.inf";
        WriteProfileString(inf, "Button Info", "Button Count", QByteArray::number(int(entries.size())));
        int n = 0;
        for (const auto& [name, time] : entries) {
            ++n;
            WriteProfileString(inf, "Button Info", "Button" + QByteArray::number(n), name);
            WriteProfileString(inf, "Button Info", "Button Time" + QByteArray::number(n), time);
        }
    }
    static QPoint inside(const CZNTBlockItem* b) { return b->mfC_GetIconRect().TopLeft() + QPoint(8, 8); }
    // A point of the sheet, from the frame's top left corner.
    QPoint at(int dx, int dy) const { return sheet()->mfpC_GetBaseRect()->mfC_GetRect().TopLeft() + QPoint(dx, dy); }

    ScriptedLibrary library;
    CZNTUserFuncLibServices* saved = nullptr;
};

TEST_F(UserFuncCommands, RegWithoutAFunctionOrOnAnotherBlockAndPressedAgain)
{
    CZNTBlockItem* gate = addBlock<CZNTFuncAnd>(at(450, 100));
    pressReg();
    EXPECT_EQ(shownIds(), std::vector<unsigned>{61475});

    ASSERT_TRUE(placeFunction(at(150, 100)));
    click(inside(gate));
    messages.clear();
    pressReg();
    EXPECT_EQ(shownIds(), std::vector<unsigned>{61473});
    EXPECT_TRUE(regButton()->isChecked());
    // The second press only lets the button up again.
    pressReg();
    EXPECT_EQ(shownIds(), std::vector<unsigned>{61473});
    EXPECT_FALSE(regButton()->isChecked());
    EXPECT_TRUE(library.asked.empty());
    pressReg();
    EXPECT_EQ(shownIds(), (std::vector<unsigned>{61473, 61473}));
    EXPECT_TRUE(library.asked.empty());
}

TEST_F(UserFuncCommands, RegisterOnEmptyGroundChoosesFromTheListAndRefusesTwoSelected)
{
    CZNTUserFunc* uf = placeFunction(at(150, 100));
    ASSERT_TRUE(uf);
    CZNTBlockItem* gate = addBlock<CZNTFuncAnd>(at(450, 100));
    const QPoint ground = at(350, 400);

    // Nothing selected: the function is chosen in the dialog.
    registerAt(ground);
    ASSERT_EQ(library.asked.size(), 1u);
    EXPECT_TRUE(library.asked[0].blockLabel.isEmpty());
    EXPECT_TRUE(messages.shown().empty());

    // On the function: that one is registered.
    registerAt(inside(uf));
    ASSERT_EQ(library.asked.size(), 2u);
    EXPECT_EQ(library.asked[1].blockLabel, "(F01)" + QByteArray(12, ' '));

    // Two objects selected.
    click(inside(uf));
    click(inside(gate), Qt::ShiftModifier);
    ASSERT_EQ(view()->mfC_Selection().size(), 2u);
    registerAt(ground);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{61474});
    EXPECT_EQ(library.asked.size(), 2u);
}

// The names the dialog offers: unnamed functions first, then the named
// ones under their names, marked when the library holds the same one.
TEST_F(UserFuncCommands, TheDialogListsFunctionsUnderTheirNames)
{
    CZNTUserFunc* unnamed = placeFunction(at(150, 60));
    CZNTUserFunc* gray = placeFunction(at(150, 180));
    CZNTUserFunc* pump = placeFunction(at(150, 300));
    CZNTUserFunc* valve = placeFunction(at(150, 420));
    ASSERT_TRUE(unnamed && gray && pump && valve);
    gray->mf_SetIconName("GRAY BITMAP");
    gray->mf_SetComment("MIXER");
    pump->mf_SetIconName("Pump");
    valve->mf_SetIconName("VALVE");
    fbd()->mfpC_GetFBDWindow(int(valve->mfui_GetDeviceNo()))->mf_SetWndName("2026/12/13 05:00:00");
    fbd()->mfpC_GetFBDWindow(int(pump->mfui_GetDeviceNo()))->mf_SetWndName("2026/12/13 05:00:00");
    const QByteArray gap(11, ' ');

    struct Case {
        const char* what;
        std::vector<std::pair<QByteArray, QByteArray>> catalogue;
        QList<QByteArray> choice;
    };
    const Case cases[] = {
        {"empty catalogue",
         {},
         {"(F01)" + gap, "(F02)" + gap + "MIXER", "(F03)" + gap + "Pump", "(F04)" + gap + "VALVE"}},
        {"names are case-sensitive; the time must match too",
         {{"PUMP", "2026/12/13 05:00:00"}, {"VALVE", "2026/12/13 05:00:00"}, {"MIXER", "older"}},
         {"(F01)" + gap, "(F02)" + gap + "MIXER", "(F03)" + gap + "Pump", "# (F04)" + gap + "VALVE"}},
    };
    for (const Case& c : cases) {
        writeCatalog(c.catalogue);
        library.asked.clear();
        registerAt(at(450, 200));
        ASSERT_EQ(library.asked.size(), 1u) << c.what;
        // The named ones follow in the block map's order.
        QList<QByteArray> offered = library.asked[0].choiceList;
        ASSERT_FALSE(offered.isEmpty()) << c.what;
        EXPECT_EQ(offered.front(), c.choice.front()) << c.what;
        std::sort(offered.begin(), offered.end());
        QList<QByteArray> expected = c.choice;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(offered, expected) << c.what;
    }
}

} // namespace

// A registration from the context menu of the function's own sheet marks
// the function registered and stamps its sheet: a change of the program
// that empties the undo store, so that Undo no longer takes back the
// comment placed before it.
TEST_F(UserFuncCommands, ARegistrationFromTheFunctionsSheetEmptiesTheUndoStore)
{
    CZNTUserFunc* uf = placeFunction(at(150, 100));
    ASSERT_TRUE(uf);
    mi_Sheet = int(uf->mfui_GetDeviceNo());
    ASSERT_TRUE(shell.mfpC_FbdFrame(mi_Sheet));
    shell.mfpC_FbdFrame(mi_Sheet)->showNormal();
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(mi_Sheet));
    view()->viewport()->resize(1000, 700);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::Comment);
    click(at(200, 120));
    ASSERT_EQ(sheet()->mf_GetCommentMap().GetCount(), 1);
    ASSERT_TRUE(view()->mfb_CanEditUndo());

    library.answer = [](ZNTUFRegRequest& r) {
        r.labelPart = "(F01)";
        r.name = "PUMP";
        return true;
    };
    const DocRect f = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    registerAt({(f.left + f.right) / 2, f.bottom - 30});
    ASSERT_EQ(library.asked.size(), 1u);
    EXPECT_TRUE(uf->mfb_IsRegdFunc());
    EXPECT_FALSE(view()->mfb_CanEditUndo());
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditUndo);
    EXPECT_EQ(sheet()->mf_GetCommentMap().GetCount(), 1);
}
