/*
 * Prepares the process once for running without a screen or a user, and stores single objects into
 * memory.
 */
#include "fuzzsupport.h"

#include "app/storedclasses.h"
#include "model/programdata.h"
#include "platform/archive.h"
#include "platform/messageservice.h"

#include <QBuffer>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdlib>

namespace kal::fuzz {
namespace {

class QuietMessages : public kal::platform::MessageService {
public:
    int show(const kal::platform::Message& message) override
    {
        const QList<int> answers = kal::platform::answersOf(message.buttons);
        // Falls back to IdOk when the default button's index lies outside the list.
        return answers.value(message.defaultButton, kal::platform::IdOk);
    }
};

} // namespace

void Start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    static QTemporaryDir home;
    qputenv("KAL_HOME", home.path().toUtf8());
    // Must precede the QGuiApplication, which picks its platform plugin while being constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QGuiApplication keeps referring to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    static QuietMessages messages;
    kal::platform::setMessageService(&messages);
    // What File Open registers, so no reader is out of reach.
    RegisterStoredClasses();
}

QByteArray StoredBytes(kal::platform::Object& object)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Store);
    // Set before Serialize, so the object is written in the format of a newly made
    // CZNTProgramData.
    ar.setFormat(CZNTProgramData().mfo_Format());
    object.Serialize(ar);
    return buffer.data();
}

} // namespace kal::fuzz
