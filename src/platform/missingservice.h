#pragma once
// A service GUI-free code calls through an interface that the application
// has not installed yet. Doing nothing would look like a broken command, so
// the program tells the user the function is not available yet; the test
// binaries install a handler that fails the running test instead.
#include <functional>

namespace kal::platform {

// String shown for a function whose service is not installed.
inline constexpr unsigned kFunctionNotAvailableMessage = 16;

// Tells that `service` is missing: through the installed handler, or, when
// none is installed, with a message box the first time for each service.
void ReportMissingService(const char* service);

// Null restores the message box, which tells each service once again.
using MissingServiceHandler = std::function<void(const char* service)>;
void setMissingServiceHandler(MissingServiceHandler handler);

// `service` itself; when it is null, it is reported missing first.
template <class Service>
Service* RequireService(Service* service, const char* name)
{
    if (!service)
        ReportMissingService(name);
    return service;
}

} // namespace kal::platform
