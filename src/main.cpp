// The kal program: starts the application shell.
#include <QApplication>
#include <QMainWindow>

#include "app/messagebox.h"
#include "platform/strings.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    kal::app::MessageBoxService messages;
    kal::platform::setMessageService(&messages);

    const QString title = kal::platform::LoadString(3);
    QApplication::setApplicationName(title);
    QMainWindow window;
    window.setWindowTitle(title);
    window.resize(1024, 768);
    window.show();
    const int result = app.exec();
    kal::platform::setMessageService(nullptr);
    return result;
}
