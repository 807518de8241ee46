#pragma once
// The application's two format versions set for one read or write of a
// function file, each put back to its own value on every way out.
#include "appstate/zntapp.h"

namespace kal::userfunc {

class ZNTVersionScope {
public:
    ZNTVersionScope() : m_file(theApp().mi_FileVersion.load()), m_app(theApp().mi_AppVersion.load()) {}
    ZNTVersionScope(int fileVersion, int appVersion) : ZNTVersionScope() { mf_Set(fileVersion, appVersion); }
    ~ZNTVersionScope()
    {
        theApp().mi_FileVersion = m_file;
        theApp().mi_AppVersion = m_app;
    }
    ZNTVersionScope(const ZNTVersionScope&) = delete;
    ZNTVersionScope& operator=(const ZNTVersionScope&) = delete;

    void mf_Set(int fileVersion, int appVersion)
    {
        theApp().mi_FileVersion = fileVersion;
        theApp().mi_AppVersion = appVersion;
    }

private:
    int m_file;
    int m_app;
};

} // namespace kal::userfunc
