/*
 * Holds one program-wide host pointer, null until set and never freed here.
 */
#include "editor/editorhost.h"

namespace {
CZNTEditorHost* g_editorHost = nullptr;
}

CZNTEditorHost* editorHost()
{
    return g_editorHost;
}

void setEditorHost(CZNTEditorHost* host)
{
    g_editorHost = host;
}
