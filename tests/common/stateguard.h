#pragma once
// The guard for tests of the model and above: the application object's state
// plus the documents' program-wide data, recorded when the guard is made and
// restored when it goes.
#include "common/appstateguard.h"

#include "model/doc.h"

// The application object plus the documents' program-wide data: icon set,
// fonts, palette bar ranges and the installed seams.
class StateGuard : public AppStateGuard {
public:
    StateGuard()
        : m_Ints(ints()), m_IconPainter(CZNTDoc::ms_SystemIconPainter)
    {
        for (auto* value : m_Ints)
            m_SavedInts.push_back(*value);
    }
    ~StateGuard()
    {
        for (size_t i = 0; i < m_Ints.size(); ++i)
            *m_Ints[i] = m_SavedInts[i];
        CZNTDoc::ms_SystemIconPainter = m_IconPainter;
    }

private:
    static std::vector<int*> ints()
    {
        return {&CZNTDoc::mi_FuncBarFirst,    &CZNTDoc::mi_FuncBarLast,
                &CZNTDoc::mi_InputBarFirst,  &CZNTDoc::mi_InputBarLast,    &CZNTDoc::mi_OutputBarFirst,
                &CZNTDoc::mi_OutputBarLast,  &CZNTDoc::mi_UserFuncBarFirst, &CZNTDoc::mi_UserFuncCount};
    }

    std::vector<int*> m_Ints;
    std::vector<int> m_SavedInts;
    decltype(CZNTDoc::ms_SystemIconPainter) m_IconPainter;
};
