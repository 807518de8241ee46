#include "platform/gsfcalls.h"

#include <QtGlobal>

#include <dlfcn.h>

namespace kal::platform {
namespace {

const GsfCalls* open()
{
    // Local: the library's symbols stay out of the program's own lookups.
    void* library = dlopen(KAL_GSF_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        qWarning("Compound files cannot be read or written: %s", dlerror());
        return nullptr;
    }
    static GsfCalls calls;
    bool complete = true;
    // glib's and gobject's calls are found among the library's dependencies.
#define KAL_GSF_FIND(name)                                                                                         \
    calls.name = reinterpret_cast<decltype(calls.name)>(dlsym(library, #name));                                    \
    complete = complete && calls.name;
    KAL_GSF_CALLS(KAL_GSF_FIND)
#undef KAL_GSF_FIND
    if (!complete) {
        qWarning("Compound files cannot be read or written: %s lacks a call", KAL_GSF_LIBRARY);
        return nullptr;
    }
    calls.gsf_init();
    // A damaged file is ordinary input here: the reader reports it as not a
    // compound file, so the library's complaints about it stay quiet.
    for (const char* domain : {"libgsf", "libgsf:msole"})
        calls.g_log_set_handler(domain, GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL), quietGsfLog, nullptr);
    return &calls;
}

} // namespace

void quietGsfLog(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

const GsfCalls* gsfCalls()
{
    static const GsfCalls* const calls = open();
    return calls;
}

} // namespace kal::platform
