// The "Reg" button of the user-function bar: after a registration run the
// next press only takes the button back; the press after that runs again.
#include "appstate/commandids.h"
#include "editorshell.h"

#include <QMdiArea>

namespace {

class RegButtonPress : public EditorShell {
protected:
    // Presses "Reg" and answers whether a dialog came up (it is closed).
    bool pressReg()
    {
        bool opened = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&opened] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened = true;
                d->reject();
            }
        });
        poll.start();
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::RegUserFunc);
        QApplication::processEvents();
        return opened;
    }
};

TEST_F(RegButtonPress, SecondPressOnlyReleasesTheButton)
{
    whenDialog([](QDialog* d) { d->accept(); });
    placeFromPalette(cmd::UserFuncPalette, {150, 150});
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    click({300, 400}); // empty ground, nothing selected
    EXPECT_TRUE(pressReg());
    EXPECT_FALSE(pressReg());
    EXPECT_TRUE(pressReg());
    EXPECT_TRUE(messages.ids().isEmpty());
}

} // namespace
