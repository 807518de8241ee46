#pragma once
// The calls of the compound-file library (libgsf), which is opened the first
// time a compound file is read or written rather than when the program
// starts: it brings a dozen libraries of its own (gio, libxml2, the mount and
// SELinux libraries) that the main window never needs. Only the compound
// file's source uses it: glib's headers must not meet the rest of the code.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

namespace kal::platform {

#define KAL_GSF_CALLS(X)                                                                                           \
    X(gsf_init)                                                                                                    \
    X(gsf_infile_child_by_index)                                                                                   \
    X(gsf_infile_get_type)                                                                                         \
    X(gsf_infile_msole_get_class_id)                                                                               \
    X(gsf_infile_msole_get_type)                                                                                   \
    X(gsf_infile_msole_new)                                                                                        \
    X(gsf_infile_num_children)                                                                                     \
    X(gsf_input_memory_new)                                                                                        \
    X(gsf_input_name)                                                                                              \
    X(gsf_input_read)                                                                                              \
    X(gsf_input_size)                                                                                              \
    X(gsf_outfile_msole_new)                                                                                       \
    X(gsf_outfile_msole_set_class_id)                                                                              \
    X(gsf_outfile_new_child)                                                                                       \
    X(gsf_output_close)                                                                                            \
    X(gsf_output_is_closed)                                                                                        \
    X(gsf_output_memory_get_bytes)                                                                                 \
    X(gsf_output_memory_new)                                                                                       \
    X(gsf_output_size)                                                                                             \
    X(gsf_output_write)                                                                                            \
    X(g_error_free)                                                                                                \
    X(g_log_remove_handler)                                                                                        \
    X(g_log_set_handler)                                                                                           \
    X(g_object_unref)                                                                                              \
    X(g_type_check_instance_is_a)

// One pointer per call, named as the call.
struct GsfCalls {
#define KAL_GSF_CALL_POINTER(name) decltype(&::name) name = nullptr;
    KAL_GSF_CALLS(KAL_GSF_CALL_POINTER)
#undef KAL_GSF_CALL_POINTER
};

// A log handler that drops the library's complaints about damaged files.
void quietGsfLog(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer);

// The library's calls, opened and initialised on the first call; null (with
// a warning) when the library cannot be opened.
const GsfCalls* gsfCalls();

} // namespace kal::platform
