#pragma once
// Tests that change the application object's state give it back: the guard
// records every member when it is made and restores them when it goes, so the
// order the tests run in never matters. Tests of the model and above use
// StateGuard (stateguard.h), which also covers the documents' program-wide data.
#include "appstate/zntapp.h"

#include <array>
#include <atomic>
#include <vector>

// Every member of the application object.
class AppStateGuard {
public:
    AppStateGuard()
    {
        for (auto* value : values())
            m_Saved.push_back(value->load());
        m_BaseDir = theApp().baseDir();
        m_Simulating = theApp().mfr_RunState().mfb_IsSimulating();
        m_Monitoring = theApp().mfr_RunState().mfb_IsMonitoring();
    }
    ~AppStateGuard()
    {
        size_t i = 0;
        for (auto* value : values())
            value->store(m_Saved[i++]);
        if (theApp().baseDir() != m_BaseDir)
            theApp().setBaseDir(m_BaseDir);
        theApp().mfr_RunState().mf_SetSimulating(m_Simulating);
        theApp().mfr_RunState().mf_SetMonitoring(m_Monitoring);
    }
    AppStateGuard(const AppStateGuard&) = delete;
    AppStateGuard& operator=(const AppStateGuard&) = delete;

private:
    static std::vector<std::atomic<int>*> values()
    {
        CZNTApp& app = theApp();
        std::vector<std::atomic<int>*> all{&app.mb_AskControllerType, &app.mb_CreatingSchematic, &app.mb_StartingUp,
                                           &app.mb_ClosingProgram,     &app.mb_ProgramOpen,       &app.mb_OpeningFile,
                                           &app.mi_SimLCDPage};
        for (auto& block : app.mi_SimLCDBlocks)
            all.push_back(&block);
        return all;
    }

    std::vector<int> m_Saved;
    QString m_BaseDir;
    bool m_Simulating = false;
    bool m_Monitoring = false;
};
