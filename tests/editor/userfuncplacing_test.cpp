// Placing a user function from the palette: a new one (properties dialog)
// or a registered one from the library, and where on the sheet it may go.
#include "appstate/commandids.h"
#include "editor/editorshell.h"
#include "model/fbdbaserect.h"

#include <QFile>

namespace {

constexpr quint16 kGhostCommand = 20999;

class UserFuncPlacing : public EditorShell {
protected:
    DocRect base() const { return sheet()->mfpC_GetBaseRect()->mfC_GetRect(); }
    // Arms the user-function tool as a person does: a new function from the
    // palette button, or a registered one from the user-function page.
    void armUserFunc(bool registered)
    {
        if (!registered) {
            arm(cmd::UserFuncPalette);
            return;
        }
        // A library entry whose file has gone from the library folder.
        shell.mfpC_MainFrame()->mf_OnCommand(kal::app::cmd::SelectUser);
        fbd()->mfb_AddAccUSigInfo(kGhostCommand, 3, 1, "Ghost");
        ASSERT_FALSE(QFile::exists(theApp().userFuncDir() + "/Ghost.ruf"));
        arm(kGhostCommand);
    }
    int userFunctions() const
    {
        int n = 0;
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            n += e.value->mfui_GetDeviceLetter() == 'F';
        return n;
    }
};

// Over the sheet's top or right edge neither a new nor a registered user
// function is placed: 13068 at the press, the tool off, no dialog, no file
// looked for.
TEST_F(UserFuncPlacing, OverTheSheetEdgeIsRefusedAtThePress)
{
    useGrid(false);
    const DocRect b = base();
    struct Case {
        const char* name;
        bool registered;
        QPoint at;
    };
    const Case cases[] = {
        {"new, top edge", false, {b.left + 200, b.top + 10}},
        {"registered, top edge", true, {b.left + 200, b.top + 10}},
        {"new, right edge", false, {b.right - 55, b.top + 160}},
        {"registered, right edge", true, {b.right - 55, b.top + 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZNTDrawObj* hit = sheet()->mfpC_HitTest(c.at);
        ASSERT_TRUE(!hit || hit->IsA() != 505);
        messages.clear();
        armUserFunc(c.registered);
        bool dialogOpened = false;
        whenDialog([&dialogOpened](QDialog* d) {
            dialogOpened = true;
            d->reject();
        });
        press(c.at);
        EXPECT_EQ(shownIds(), std::vector<unsigned>{13068});
        EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
        release(c.at);
        QApplication::processEvents();
        EXPECT_FALSE(dialogOpened);
        EXPECT_EQ(userFunctions(), 0);
    }
}

// A registered function whose file is missing: 61702 without icon at the
// press, the tool stays on until the release, and nothing is placed.
TEST_F(UserFuncPlacing, MissingFunctionFileEndsThePlacingAtTheRelease)
{
    useGrid(false);
    const DocRect b = base();
    const QPoint at(b.left + 250, b.top + 150);
    armUserFunc(true);
    press(at);
    ASSERT_EQ(shownIds(), std::vector<unsigned>{61702});
    EXPECT_EQ(messages.last().argument, "Ghost");
    EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::None);
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Place);
    release(at);
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
    EXPECT_EQ(userFunctions(), 0);
}

} // namespace
