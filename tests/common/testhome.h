#pragma once
// A base folder of the test's own: while the object lives, $KAL_HOME and the
// application's base folder name a fresh temporary folder, so the settings,
// model files and libraries a test writes there are gone with it. $KAL_HOME is
// put back as it was when the object goes.
#include "appstate/zntapp.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

class TestHome {
public:
    TestHome() : m_WasSet(qEnvironmentVariableIsSet("KAL_HOME")), m_Saved(qgetenv("KAL_HOME"))
    {
        EXPECT_TRUE(m_Dir.isValid());
        qputenv("KAL_HOME", m_Dir.path().toLocal8Bit());
        theApp().setBaseDir(m_Dir.path());
    }
    ~TestHome()
    {
        if (m_WasSet)
            qputenv("KAL_HOME", m_Saved);
        else
            qunsetenv("KAL_HOME");
    }
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    bool isValid() const { return m_Dir.isValid(); }
    QString path() const { return m_Dir.path(); }
    QString filePath(const QString& name) const { return m_Dir.filePath(name); }

private:
    bool m_WasSet;
    QByteArray m_Saved;
    QTemporaryDir m_Dir;
};
