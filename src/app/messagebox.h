#pragma once
// The message service of the running program: a QMessageBox over the active
// window, captioned with the program's name unless the message names its own
// caption.
#include "platform/messageservice.h"

class QMessageBox;

namespace kal::app {

class MessageBoxService : public kal::platform::MessageService {
public:
    int show(const kal::platform::Message& message) override;

    // The box for a message, not yet shown (tests look at it).
    static QMessageBox* buildBox(const kal::platform::Message& message);
    // The service's answer for the button the user pressed.
    static int answerOf(int standardButton);
};

} // namespace kal::app
