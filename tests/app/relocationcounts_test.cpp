// Relocation copies kept for written programs: a write with the relocation
// option stores the program under its stamp with a block map and counts one
// reference; writes that replace it and clears take references back, and the
// last one deletes the files.
#include "controllershell.h"

#include "app/commandids.h"
#include "blocks/logic/gates.h"
#include "common/fbdwiring.h"
#include "common/testservices.h"
#include "online/relfileinfo.h"
#include "platform/compoundfile.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

using namespace kal::testfakes;

namespace {

class RelocationCounts : public ControllerShell {
protected:
    void SetUp() override
    {
        ControllerShell::SetUp();
        QDir(CZNTRelFileInfo().mfC_Folder()).removeRecursively();
        kal::testfakes::AddBlock(*fbd(), new CZNTFuncAnd(QPoint(0, 0), 1, fbd()), 1);
    }
    // The write command with the relocation option as given; TRUE on success.
    bool write(int relocation = 1)
    {
        QStringList notices;
        CollectedNotices collect(shell.mfr_Services(), notices);
        ui.relocation = relocation;
        ui.start = 0;
        action(kal::app::cmd::WriteToController)->trigger();
        return notices.size() == 1;
    }
    // The clear command; the erased controller holds no password.
    void clear()
    {
        action(kal::app::cmd::ClearController)->trigger();
        setPassword(0xFFFF);
    }
    QString name() const
    {
        quint8 stamp[6];
        fbd()->mf_GetTimeStamp(stamp);
        return RelocationName(stamp);
    }
    QString folder() const { return CZNTRelFileInfo().mfC_Folder(); }
    // -1: no key; -2: an empty value.
    int count(const QString& n) const
    {
        int c = 0;
        if (!CZNTRelFileInfo().mfb_ReadCount(n, c))
            return -2;
        const QString ini = CZNTRelFileInfo().mfC_IniPath();
        QFile f(ini);
        if (!f.open(QIODevice::ReadOnly) || !f.readAll().contains(n.toLatin1() + "="))
            return -1;
        return c;
    }
    bool filesExist(const QString& n) const
    {
        const bool copy = QFile::exists(folder() + "/" + n), map = QFile::exists(folder() + "/" + RelocationMapName(n));
        EXPECT_EQ(copy, map) << n.toStdString();
        return copy && map;
    }
    QByteArray controllerStamp() const { return controller->memory(kal::link::HEADER_STAMP, 6); }
    // Another controller: its program has another stamp.
    void otherController() { controller->setMemory(kal::link::HEADER_STAMP, QByteArray(6, '\0')); }
};

// Two controllers with the same unchanged program share one copy with count
// 2; clearing one leaves 1, clearing the other deletes key, copy and map.
TEST_F(RelocationCounts, TwoControllersShareOneCopyUntilBothAreCleared)
{
    ASSERT_TRUE(write());
    const QString n = name();
    EXPECT_TRUE(n.endsWith(".REL"));
    EXPECT_EQ(n.size(), 16);
    EXPECT_EQ(n.left(12), n.left(12).toUpper());
    EXPECT_EQ(controllerStamp().toHex().toUpper(), n.left(12).toLatin1());
    EXPECT_TRUE(filesExist(n));
    EXPECT_EQ(count(n), 1);
    const QByteArray stamp = controllerStamp();

    otherController();
    ASSERT_TRUE(write());
    EXPECT_EQ(name(), n);
    EXPECT_EQ(count(n), 2);

    clear();
    EXPECT_EQ(count(n), 1);
    EXPECT_TRUE(filesExist(n));
    controller->setMemory(kal::link::HEADER_STAMP, stamp); // the first controller
    clear();
    EXPECT_EQ(count(n), -1);
    EXPECT_FALSE(QFile::exists(folder() + "/" + n));
    EXPECT_FALSE(QFile::exists(folder() + "/" + RelocationMapName(n)));
}

// Writing the same program again to the controller that holds it counts one
// and takes one; a write without the option still takes one.
TEST_F(RelocationCounts, OverwritingTakesTheReplacedProgramsReference)
{
    ASSERT_TRUE(write());
    const QString n = name();
    ASSERT_TRUE(write());
    EXPECT_EQ(name(), n);
    EXPECT_EQ(count(n), 1);
    ASSERT_TRUE(write(0));
    EXPECT_EQ(count(n), -1);
    EXPECT_FALSE(filesExist(n));
    EXPECT_EQ(controllerStamp(), QByteArray(6, '\0'));
}

// A changed program, another controller type's map, other model indexes or
// an older file version make the stored map differ: the document gets a new
// stamp and its own copy; the old copy keeps its count.
TEST_F(RelocationCounts, AChangedProgramGetsANewStampAndTheOldCopyStays)
{
    const std::vector<std::pair<const char*, std::function<void(CFBDDoc&)>>> changes = {
        {"block added", [](CFBDDoc& d) { AddBlock(d, new CZNTFuncOr(QPoint(0, 0), 2, &d), 2); }},
        {"GSM model", [](CFBDDoc& d) { d.mi_GSMModel = 3; }},
        {"modem model", [](CFBDDoc& d) { d.mi_ModemModel = 2; }},
        {"older file", [](CFBDDoc&) { theApp().mi_FileVersion = 300; }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(write());
        const QString old = name();
        change(*fbd());
        otherController();
        ASSERT_TRUE(write());
        theApp().mi_FileVersion = 350;
        EXPECT_NE(name(), old);
        EXPECT_EQ(count(old), 1);
        EXPECT_TRUE(filesExist(old));
        EXPECT_EQ(count(name()), 1);
        EXPECT_TRUE(filesExist(name()));
    }
}

// A key taken out of "RelFile.ini" by hand reads as 0: the next release
// deletes the files. An empty value changes nothing.
TEST_F(RelocationCounts, AMissingKeyReleasesTheFilesAndAnEmptyValueKeepsThem)
{
    ASSERT_TRUE(write());
    const QString n = name();
    CZNTRelFileInfo info;
    info.mf_RemoveEntry(n);
    clear();
    EXPECT_FALSE(filesExist(n));
    ASSERT_TRUE(write());
    const QString n2 = name();
    ASSERT_EQ(count(n2), 1);
    QFile ini(info.mfC_IniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    QByteArray text = ini.readAll();
    ini.close();
    text.replace(n2.toLatin1() + "=1", n2.toLatin1() + "=");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(text);
    ini.close();
    ASSERT_EQ(count(n2), -2);
    clear();
    EXPECT_EQ(count(n2), -2);
    EXPECT_TRUE(filesExist(n2));
}

// The block map: file version, controller type, the blocks, then the modem
// and GSM model indexes, 4 bytes each little-endian around the map.
TEST_F(RelocationCounts, TheBlockMapHoldsVersionTypeBlocksAndModelIndexes)
{
    fbd()->mi_ModemModel = 2;
    fbd()->mi_GSMModel = 5;
    ASSERT_TRUE(write());
    kal::platform::CompoundFile file;
    ASSERT_TRUE(file.Open(folder() + "/" + RelocationMapName(name())));
    const QByteArray bytes = file.stream("Contents");
    ASSERT_GE(bytes.size(), 16);
    const auto word = [&bytes](int at) { return qFromLittleEndian<qint32>(bytes.constData() + at); };
    EXPECT_EQ(word(0), 350);
    EXPECT_EQ(word(4), int(fbd()->mfui_GetTargetPLC()));
    EXPECT_EQ(word(bytes.size() - 8), 2);
    EXPECT_EQ(word(bytes.size() - 4), 5);
    kal::platform::CompoundFile copy;
    EXPECT_TRUE(copy.Open(folder() + "/" + name()));
    EXPECT_TRUE(copy.hasStream("Contents"));
}

// A copy that cannot be deleted: 13193 with its path after the key is gone.
TEST_F(RelocationCounts, ACopyThatCannotBeDeletedIsReported)
{
    ASSERT_TRUE(write());
    const QString n = name(), path = folder() + "/" + n;
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path + "/inside"));
    messages.clear();
    clear();
    EXPECT_EQ(count(n), -1);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, kal::platform::LoadString(13193) + path);
    EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::Error);
    EXPECT_TRUE(QFile::exists(folder() + "/" + RelocationMapName(n))); // kept: the copy was not deleted
    QDir(path).removeRecursively();
}

// A rel folder that cannot be made: 13212 names the program folder, which
// then holds copies, maps and counts.
TEST_F(RelocationCounts, WithoutARelFolderTheProgramFolderIsUsed)
{
    const QString rel = folder();
    QDir(rel).removeRecursively();
    QFile blocker(rel);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    messages.clear();
    CZNTRelFileInfo info;
    ASSERT_TRUE(messages.ids().contains(13212u));
    const QString base = kal::platform::baseDir();
    EXPECT_EQ(QDir(info.mfC_Folder()).canonicalPath(), QDir(base).canonicalPath());
    EXPECT_EQ(info.mfC_IniPath(), info.mfC_Folder() + "/RelFile.ini");
    EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::Error);
    EXPECT_TRUE(messages.last().argument.startsWith(base)) << messages.last().argument.toStdString();
    ASSERT_TRUE(write());
    EXPECT_TRUE(QFile::exists(base + "/" + name()));
    EXPECT_TRUE(QFile::exists(base + "/" + RelocationMapName(name())));
    QFile::remove(base + "/" + name());
    QFile::remove(base + "/" + RelocationMapName(name()));
    QFile::remove(base + "/RelFile.ini");
    QFile::remove(rel);
}

} // namespace
