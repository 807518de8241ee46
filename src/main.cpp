// The kal program: starts the application shell.
#include <QApplication>
#include <QTimer>

#include "app/appshell.h"
#include "app/lazyiconstyle.h"
#include "app/messagebox.h"
#include "platform/strings.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(new kal::app::LazyIconStyle(QApplication::style()));
    kal::app::MessageBoxService messages;
    kal::platform::setMessageService(&messages);

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    CZNTAppShell::Options options;
    // The start-up benchmark measures the way to a usable main window: no
    // splash, and the program ends as soon as the window is up.
    const bool probe = qEnvironmentVariableIsSet("KAL_STARTUP_PROBE");
    if (probe)
        options.showSplash = false;

    int result = 0;
    {
        CZNTAppShell shell;
        if (!shell.InitInstance(arguments, options)) {
            kal::platform::setMessageService(nullptr);
            return 1;
        }
        if (shell.mfi_PrintVerbResult() >= 0) {
            result = shell.mfi_PrintVerbResult();
            shell.ExitInstance();
            kal::platform::setMessageService(nullptr);
            return result;
        }
        if (probe)
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        result = app.exec();
        shell.ExitInstance();
    }
    kal::platform::setMessageService(nullptr);
    return result;
}
