// The comment command at the context menu's point: how far inside the sheet
// frame its box must stay.
#include "appstate/commandids.h"
#include "editorshell.h"
#include "model/comment.h"
#include "model/fbdbaserect.h"

#include <set>

namespace {

using kal::platform::MessageButtons;

class CommentCommand : public EditorShell {
protected:
    // Returns the comment the command added, found as the one key missing from a snapshot taken
    // beforehand, or null if the command added none. Comments accepted in earlier cases stay on
    // the sheet, so the snapshot is taken anew on each call.
    CZNTComment* commentAt(QPoint p)
    {
        view()->mC_MenuPoint = p;
        view()->mb_InsertAtMenuPoint = 1;
        std::set<int> before;
        for (const auto& e : sheet()->mf_GetCommentMap())
            before.insert(e.key);
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::Comment);
        for (const auto& e : sheet()->mf_GetCommentMap())
            if (!before.count(e.key))
                return e.value;
        return nullptr;
    }
};

TEST_F(CommentCommand, TheFramesMarginsRefuseIt)
{
    // The cases differ by a single unit, which snapping to a grid could swallow.
    useGrid(false);
    const DocRect f = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    const int B = f.bottom - 1;
    struct Case {
        QPoint p;
        bool refused;
    };
    // Pairs straddle each limit: x = f.right - 114 is refused, f.right - 115 accepted. The top has
    // only its refused side.
    const Case cases[] = {
        {{200, B - 14 - 50}, true},  {{200, B - 15 - 50}, false}, {{f.right - 1 - 14 - 99, 200}, true},
        {{f.right - 15 - 100, 200}, false},
        {{f.left + 1 + 24, 200}, true}, {{f.left + 1 + 25, 200}, false}, {{200, f.top + 1 + 14}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x() << "," << c.p.y());
        messages.clear();
        CZNTComment* made = commentAt(c.p);
        EXPECT_EQ(made == nullptr, c.refused);
        if (c.refused) {
            EXPECT_EQ(messages.ids(), QList<unsigned>{13292});
            EXPECT_EQ(messages.last().buttons, MessageButtons::Ok);
            // commentAt set this to 1, so the refused command itself must have cleared it.
            EXPECT_EQ(view()->mb_InsertAtMenuPoint, 0);
        }
    }
}

} // namespace
