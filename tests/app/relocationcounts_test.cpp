// Relocation copies kept for written programs: a write with the relocation
// option stores the program under its stamp with a block map and counts one
// reference; writes that replace it and clears take references back, and the
// last one deletes the files.
#include "controllershell.h"

#include "appstate/commandids.h"
#include "blocks/logic/gates.h"
#include "common/fbdwiring.h"
#include "common/testservices.h"
#include "online/relfileinfo.h"
#include "platform/compoundfile.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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
    QByteArray stamp() const
    {
        quint8 s[6];
        fbd()->mf_GetTimeStamp(s);
        return QByteArray(reinterpret_cast<const char*>(s), 6);
    }
    // Another controller: its program has another stamp.
    void otherController() { controller->setMemory(kal::link::HEADER_STAMP, QByteArray(6, '\0')); }
};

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
        {"older file", [](CFBDDoc& d) { d.mfr_ProgramData().mi_FileVersion = 300; }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(write());
        const QString old = name();
        change(*fbd());
        otherController();
        ASSERT_TRUE(write());
        fbd()->mfr_ProgramData().mi_FileVersion = 350;
        EXPECT_NE(name(), old);
        EXPECT_EQ(count(old), 1);
        EXPECT_TRUE(filesExist(old));
        EXPECT_EQ(count(name()), 1);
        EXPECT_TRUE(filesExist(name()));
    }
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

// The stamp a write gives the program is part of its file: the program then
// differs from its file until it is saved, and the close asks. A write whose
// copy still matches changes nothing in the program and leaves it as it was.
TEST_F(RelocationCounts, ANewStampIsKeptByTheSaveQuestionAndAnUnchangedWriteAsksNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("stamped.kal");
    shell.mfpC_MainFrame()->mfn_AskSavePath = [path](const QString&, const QString&) { return path; };
    shell.mfpC_MainFrame()->mfn_AskSaveType = [] { return 1; };
    ASSERT_TRUE(shell.OnFileSave());
    ASSERT_FALSE(fbd()->IsModified());

    ASSERT_TRUE(write());
    EXPECT_TRUE(fbd()->IsModified());
    messages.clear();
    messages.answer(kal::platform::IdYes);
    shell.OnFileClose();
    EXPECT_TRUE(messages.ids().contains(61699u));
    ASSERT_TRUE(shell.OpenDocumentFile(path));
    EXPECT_EQ(stamp(), controllerStamp());

    ASSERT_TRUE(write());
    ASSERT_TRUE(shell.OnFileSave());
    const QString saved = name();
    ASSERT_TRUE(write());
    EXPECT_EQ(name(), saved);
    EXPECT_FALSE(fbd()->IsModified());
    EXPECT_FALSE(fbd()->mfpC_GetPartnerDoc()->IsModified());
    messages.clear();
    shell.OnFileClose();
    EXPECT_FALSE(messages.ids().contains(61699u));
    EXPECT_FALSE(shell.mfb_IsProgramOpen());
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

} // namespace
