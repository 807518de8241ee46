#pragma once
// The guard for tests of the model and above: the application object's state
// plus the seams installed into the documents, recorded when the guard is
// made and restored when it goes.
#include "common/appstateguard.h"

#include "model/doc.h"

// The application object plus the built-in icon painter the documents draw
// with.
class StateGuard : public AppStateGuard {
public:
    StateGuard() : m_IconPainter(CZNTDoc::ms_SystemIconPainter) {}
    ~StateGuard() { CZNTDoc::ms_SystemIconPainter = m_IconPainter; }

private:
    decltype(CZNTDoc::ms_SystemIconPainter) m_IconPainter;
};
