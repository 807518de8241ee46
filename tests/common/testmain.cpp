// Entry point of every test binary: Qt runs offscreen and the program's base
// folder is a fresh temporary folder, so tests never touch the user's files.
// A service the code reaches for that the test did not install fails the test.
// Fontconfig sees only the fonts of the packages the set-up installs, so
// texts draw alike on every machine; programs the tests start inherit it.
#include "common/missingservices.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

#ifdef KAL_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("FONTCONFIG_FILE", KAL_TEST_FONTCONFIG, 1);
    QTemporaryDir home;
    ::setenv("KAL_HOME", home.path().toLocal8Bit().constData(), 1);
    ::setenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit().constData(), 1);
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    FailOnMissingService();
    return RUN_ALL_TESTS();
}
