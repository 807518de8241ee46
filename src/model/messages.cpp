/*
 * Passes a timed notice to the one handler kept for the whole process, or to the platform's
 * information message while that handler is empty.
 */
#include "model/messages.h"

namespace kal::model {
namespace {
std::function<void(const QString&)>& handler()
{
    static std::function<void(const QString&)> h;
    return h;
}
} // namespace

void ShowTimedNotice(const QString& text)
{
    if (handler())
        handler()(text);
    else
        kal::platform::ShowMessageText(text, kal::platform::MessageIcon::Information);
}

void setTimedNoticeHandler(std::function<void(const QString&)> h)
{
    handler() = std::move(h);
}

} // namespace kal::model
