// Relocation copies of written programs: names, reference counts, the
// folder, and whether the next write may keep the stored copy.
#include "common/scriptedmessages.h"
#include "common/stateguard.h"
#include "common/testhome.h"
#include "storedblockclasses.h"

#include "appstate/zntapp.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "online/relfileinfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kal::platform::MessageIcon;

namespace relocationcopies {

// The assertion leaves only this helper when the file cannot be opened; the calling test is marked
// failed but runs on.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

// Gives an empty array when the ini cannot be opened, so a check that a key is absent also passes
// when there is no file at all.
QByteArray iniText(const CZNTRelFileInfo& info)
{
    QFile f(info.mfC_IniPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The array starts zeroed, so a stamp equal to a default-made array means none was set.
std::array<quint8, 6> stampOf(const CFBDDoc& doc)
{
    std::array<quint8, 6> s{};
    doc.mf_GetTimeStamp(s.data());
    return s;
}

} // namespace relocationcopies

using relocationcopies::iniText;
using relocationcopies::touch;

// Takes one copy through its counts: 3 stays 3 while the folder has no copy, 2 drops to 1 with the
// files kept, and 1 deletes the copy, its map and its ini key.
TEST(RelocationCopies, ReleasingCountsDownAndTheLastReferenceDeletesTheFiles)
{
    QTemporaryDir dir;
    CZNTRelFileInfo info(dir.path());
    EXPECT_EQ(QFileInfo(info.mfC_IniPath()).fileName(), QStringLiteral("RelFile.ini"));
    const QString name = QStringLiteral("000000000001.REL");
    const QString copy = QDir(dir.path()).filePath(name);
    const QString map = QDir(dir.path()).filePath(RelocationMapName(name));

    // No copy in the folder: nothing happens.
    info.mf_WriteCount(name, 3);
    ReleaseRelocationFile(name, info);
    // Starts at -1, which no step here expects, so a read that leaves the variable alone shows up.
    int count = -1;
    EXPECT_TRUE(info.mfb_ReadCount(name, count));
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(iniText(info).contains("[RelocationFiles]"));
    EXPECT_TRUE(iniText(info).contains("000000000001.REL=3"));

    touch(copy);
    touch(map);
    info.mf_WriteCount(name, 2);
    ReleaseRelocationFile(name, info);
    EXPECT_TRUE(info.mfb_ReadCount(name, count));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(QFile::exists(copy));

    // The count was 1, so this release is the last: the key goes from the ini too, instead of
    // staying there as 0.
    ReleaseRelocationFile(name, info);
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(QFile::exists(map));
    EXPECT_FALSE(iniText(info).contains("000000000001.REL"));

    // A key removed by hand reads as 0: the next release deletes the files.
    touch(copy);
    touch(map);
    // A missing key is a successful read of 0, unlike a key with an empty value, whose read fails.
    EXPECT_TRUE(info.mfb_ReadCount(name, count));
    EXPECT_EQ(count, 0);
    ReleaseRelocationFile(name, info);
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(QFile::exists(map));
}

TEST(RelocationCopies, AnEmptyCountChangesNothing)
{
    QTemporaryDir dir;
    CZNTRelFileInfo info(dir.path());
    const QString name = QStringLiteral("000000000002.REL");
    // The copy has to exist, since a release without one changes nothing whatever the count says.
    touch(QDir(dir.path()).filePath(name));
    {
        // The inner block closes the file, so the buffered bytes are written before the count is
        // read.
        QFile ini(info.mfC_IniPath());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[RelocationFiles]\r\n000000000002.REL=\r\n");
    }
    int count = -1;
    EXPECT_FALSE(info.mfb_ReadCount(name, count));
    ReleaseRelocationFile(name, info);
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(name)));
    EXPECT_TRUE(iniText(info).contains("000000000002.REL="));
}

TEST(RelocationCopies, FolderThatCannotBeMadeFallsBackToTheProgramFolder)
{
    StateGuard guard;
    kal::testfakes::ScriptedMessages messages;
    TestHome base;
    touch(base.filePath(QStringLiteral("rel"))); // a file where the folder should go
    CZNTRelFileInfo info;
    // Stops the test here if no message came, because the checks below read the last one.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().stringId, 13212u);
    EXPECT_EQ(messages.last().icon, MessageIcon::Error);
    EXPECT_TRUE(messages.last().argument.startsWith(QDir(base.path()).absolutePath()))
        << messages.last().argument.toStdString();
    EXPECT_EQ(QDir(info.mfC_Folder()).absolutePath(), QDir(base.path()).absolutePath());
    EXPECT_EQ(QFileInfo(info.mfC_IniPath()).absolutePath(), QDir(base.path()).absolutePath());
}

TEST(RelocationCopies, UnchangedProgramKeepsItsCopyAndAChangedOneGetsANewStamp)
{
    StateGuard guard;
    RegisterStoredBlockClasses();
    kal::testfakes::ScriptedMessages messages;
    QTemporaryDir dir;
    CZNTRelFileInfo info(dir.path());
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram(nullptr, 0);
    ASSERT_TRUE(program);
    CFBDDoc& doc = *program.mp_Fbd;

    // A result of 1 means a new stamp was given and the files must be saved; 0 means the stored
    // copy stays in use.
    EXPECT_EQ(PrepareRelocation(doc, info), 1);
    const auto first = relocationcopies::stampOf(doc);
    EXPECT_NE(first, (std::array<quint8, 6>{}));
    ASSERT_TRUE(SaveRelocationFiles(doc, info));
    const QString name = RelocationName(first.data());
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(name)));
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(RelocationMapName(name))));
    int count = -1;
    EXPECT_TRUE(info.mfb_ReadCount(name, count));
    EXPECT_EQ(count, 1);

    // Nothing changed since the save, so the stamp stays and the same copy gains a reference, from
    // 1 to 2, without another save.
    EXPECT_EQ(PrepareRelocation(doc, info), 0);
    EXPECT_EQ(relocationcopies::stampOf(doc), first);
    EXPECT_TRUE(info.mfb_ReadCount(name, count));
    EXPECT_EQ(count, 2);

    // A map written under another file version no longer matches.
    doc.mfr_ProgramData().mi_FileVersion = 340;
    EXPECT_FALSE(CheckRelocationMap(doc, name, dir.path()));
    // Back to the version the map was saved under, so that the controller type is the only
    // difference in the next step.
    doc.mfr_ProgramData().mi_FileVersion = 350;
    EXPECT_TRUE(CheckRelocationMap(doc, name, dir.path()));

    // Another controller type: a new stamp, and the old copy keeps its count.
    doc.mf_SetTargetPLC(1);
    EXPECT_EQ(PrepareRelocation(doc, info), 1);
    EXPECT_NE(relocationcopies::stampOf(doc), first);
    // The name still comes from the first stamp, so this reads the old copy's count: preparing
    // under a new stamp neither adds to it nor releases it.
    EXPECT_TRUE(info.mfb_ReadCount(name, count));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(messages.shown().empty());
}
