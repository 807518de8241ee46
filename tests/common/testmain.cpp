// Entry point of every test binary: Qt runs offscreen and the program's base
// folder is a fresh temporary folder, so tests never touch the user's files.
// A service the code reaches for that the test did not install fails the test.
// Fontconfig sees only the fonts of the packages the set-up installs, so
// texts draw alike on every machine; programs the tests start inherit it.
#include "common/missingservices.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

#include <sys/statvfs.h>
#include <unistd.h>

#ifdef KAL_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

namespace {

// Saving a program, a relocation copy or a setting syncs the file to disk,
// which on a busy machine takes longer than the rest of a test's work. The
// tests' files are thrown away: they go to the memory file system where the
// machine has a roomy one, unless TMPDIR names a place of its own.
void PutTemporaryFilesInMemory()
{
    const char* shm = "/dev/shm";
    struct statvfs fs {};
    if (std::getenv("TMPDIR") || ::statvfs(shm, &fs) != 0 || ::access(shm, W_OK) != 0)
        return;
    if (std::uint64_t(fs.f_bavail) * fs.f_frsize >= (std::uint64_t(1) << 30))
        ::setenv("TMPDIR", shm, 1);
}

} // namespace

int main(int argc, char** argv)
{
    PutTemporaryFilesInMemory();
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
