/*
 * Saves compound files into temporary folders and checks them by reading them back, by comparing
 * raw bytes on disk and, where it is installed, with the gsf tool. The program also defines its
 * own fsync, which passes calls on to the system but can first note whether a save synced its
 * folder at the right moment. That watch goes through one global pointer, set just around the save
 * it observes. Other tests make a save fail midway, leave stale copies beside the target, or feed
 * the reader damaged data.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/compoundfile.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using kal::platform::CompoundFile;

namespace {

// What the save's syncs reach: whether the folder of `target` was synced
// while `target` already held the new bytes.
struct FolderSyncWatch {
    QString target;
    QByteArray newBytes;
    bool syncedAfterRename = false;
};
// Null except during the watched save, so other syncs go straight to the system.
FolderSyncWatch* g_syncWatch = nullptr;

// fsync receives a descriptor and no path, so the folder is recognised by device and inode number,
// which together identify it.
bool isFolderOf(int fd, const QString& path)
{
    struct stat opened {}, folder {};
    return ::fstat(fd, &opened) == 0 && S_ISDIR(opened.st_mode)
           && ::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) == 0
           && opened.st_dev == folder.st_dev && opened.st_ino == folder.st_ino;
}

} // namespace

// Every fsync of this program passes here on its way to the system.
extern "C" int fsync(int fd)
{
    // The target is read at the moment of the folder's sync. If the rename had not happened yet,
    // the old bytes would still be there and the flag would stay false.
    if (g_syncWatch && isFolderOf(fd, g_syncWatch->target)) {
        QFile file(g_syncWatch->target);
        if (file.open(QIODevice::ReadOnly) && file.readAll() == g_syncWatch->newBytes)
            g_syncWatch->syncedAfterRename = true;
    }
    // Uses the raw system call, since calling fsync() here would call this function again without
    // end.
    return int(::syscall(SYS_fsync, fd));
}

namespace {

// Bytes step by 31 and wrap at 256, so with seed 1 they run 1, 32, 63. Another seed changes each
// byte, so streams with different seeds cannot be mistaken for one another.
QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed) & 0xFF);
    return bytes;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file as another program might leave it: our stream and things we do not know.
CompoundFile foreignFile()
{
    CompoundFile file;
    file.root().classId = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    file.setStream("Contents", pattern(100, 1));
    file.setStream("\x05SummaryInformation", pattern(5000, 2)); // above the small-stream limit
    file.setStream("ObjectPool/_1234/\x01Ole", pattern(20, 3));
    file.setStream("ObjectPool/_1234/CONTENTS", QByteArray());
    // Relies on ObjectPool being the last child added to the root; a stream added to the root
    // after it would make back() something else.
    file.root().children.back()->children.front()->classId.fill(0xAB);
    return file;
}

} // namespace

TEST(CompoundFile, ContentsWrittenByUsIsReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.kal");
    CompoundFile out;
    ASSERT_TRUE(out.setStream("Contents", pattern(70000, 7)));
    ASSERT_TRUE(out.Save(path));

    CompoundFile in;
    ASSERT_TRUE(in.Open(path));
    EXPECT_EQ(in.entries(), QStringList{"Contents"});
    EXPECT_EQ(in.stream("contents"), pattern(70000, 7)); // names ignore case
    EXPECT_TRUE(in.hasStream("Contents"));
    EXPECT_FALSE(in.hasStream("Other"));
}

TEST(CompoundFile, UnknownStreamsAndStoragesSurviveLoadAndSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.kal");
    CompoundFile original = foreignFile();
    ASSERT_TRUE(original.Save(path));

    CompoundFile doc;
    ASSERT_TRUE(doc.Open(path));
    ASSERT_TRUE(doc.setStream("Contents", pattern(300, 9)));
    ASSERT_TRUE(doc.Save(path));

    CompoundFile again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(again.stream("Contents"), pattern(300, 9));
    EXPECT_EQ(again.stream("\x05SummaryInformation"), pattern(5000, 2));
    EXPECT_EQ(again.stream("ObjectPool/_1234/\x01Ole"), pattern(20, 3));
    EXPECT_TRUE(again.hasStream("ObjectPool/_1234/CONTENTS"));
    EXPECT_EQ(again.root().classId, original.root().classId);
    const CompoundFile::Node* pool = nullptr;
    // Found by name, so the test does not depend on the order of the children after loading.
    for (const auto& child : again.root().children) {
        if (child->name == "ObjectPool")
            pool = child.get();
    }
    ASSERT_TRUE(pool && pool->isStorage);
    EXPECT_EQ(pool->children.front()->classId, original.root().children.back()->children.front()->classId);
}

TEST(CompoundFile, FailedSaveLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.kal");
    CompoundFile first;
    first.setStream("Contents", pattern(2000, 1));
    ASSERT_TRUE(first.Save(path));
    const QByteArray before = fileBytes(path);

    CompoundFile second;
    second.setStream("Contents", pattern(9000, 2));
    kal::platform::testhooks::failCompoundWritesAfter(1000);
    const bool saved = second.Save(path);
    // Switched off before the first check, so that a failing check cannot leave the hook on for
    // later saves.
    kal::platform::testhooks::failCompoundWritesAfter(-1);
    EXPECT_FALSE(saved);
    EXPECT_EQ(second.lastError(), CompoundFile::Error::WriteFailed);
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.kal"}); // no temporary left

    EXPECT_FALSE(second.Save(dir.filePath("no/such/folder/x.kal")));
}

// A save that reported success survives a power cut: the rename that put
// the new file in place is synced with its folder.
TEST(CompoundFile, ASaveSyncsItsFolderAfterTheRename)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("durable.kal");
    CompoundFile first;
    first.setStream("Contents", pattern(2000, 1));
    ASSERT_TRUE(first.Save(path));

    CompoundFile second;
    second.setStream("Contents", pattern(3000, 2));
    // The expected bytes are made before the save, which works because SaveToData() and Save()
    // give the same bytes for the same tree; the comparison after the save confirms it.
    FolderSyncWatch watch{path, second.SaveToData()};
    g_syncWatch = &watch;
    const bool saved = second.Save(path);
    // The pointer refers to a local, so it is cleared before an ASSERT can leave the function.
    g_syncWatch = nullptr;
    ASSERT_TRUE(saved);
    ASSERT_EQ(fileBytes(path), watch.newBytes);
    EXPECT_TRUE(watch.syncedAfterRename);
}

TEST(CompoundFile, TheNextSaveRemovesCopiesAKilledSaveLeft)
{
    QTemporaryDir dir;
    // Near misses that must stay: a suffix of three or five characters instead of six, and a
    // six-character suffix on another file's name. keep.kal is the target and gets replaced.
    const QStringList others = {"keep.kal.bak", "keep.kal.abc12", "other.kal.Ab12Cd", "keep.kal"};
    for (const QString& name : QStringList{"keep.kal.Ab12Cd", "keep.kal.zz99yy"} + others) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("stale");
    }
    CompoundFile doc;
    doc.setStream("Contents", pattern(100, 3));
    ASSERT_TRUE(doc.Save(dir.filePath("keep.kal")));
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    QStringList expected = others;
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
}

TEST(CompoundFile, FilesThatAreNotCompoundAreRefused)
{
    QTemporaryDir dir;
    CompoundFile file;
    file.setStream("Contents", "x");
    EXPECT_FALSE(file.Open(dir.filePath("missing.kal")));
    EXPECT_EQ(file.lastError(), CompoundFile::Error::NotFound);
    EXPECT_FALSE(file.OpenData("plain text, not a compound file"));
    EXPECT_EQ(file.lastError(), CompoundFile::Error::NotCompound);
    EXPECT_EQ(file.stream("Contents"), "x"); // the tree is unchanged

    // a valid file cut short or with damaged bytes never crashes the reader
    const QByteArray good = foreignFile().SaveToData();
    // The result is ignored here and in the next loop, because some damage may still leave a
    // readable file; what counts is that the call returns.
    for (int cut = 0; cut < good.size(); cut += 97)
        CompoundFile().OpenData(good.left(cut));
    for (int at = 0; at < 2048; at += 3) {
        QByteArray bad = good;
        // XOR with a nonzero value changes the byte whatever it was.
        bad[at] = char(bad[at] ^ 0x5A);
        CompoundFile().OpenData(bad);
    }
    EXPECT_FALSE(file.setStream("a:b", "x"));
    // A name in a compound file has room for 31 characters, so 32 is the first length to be
    // refused.
    EXPECT_FALSE(file.setStream(QString(32, 'n'), "x"));
}

TEST(CompoundFile, ReadByTheGsfTool)
{
    const QString gsf = QStandardPaths::findExecutable("gsf");
    if (gsf.isEmpty())
        GTEST_SKIP() << "the gsf tool (libgsf-bin) is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath("tool.kal");
    CompoundFile file = foreignFile();
    // Replaces the 100-byte stream with one above the small-stream limit, so the tool reads its
    // contents from ordinary sectors.
    file.setStream("Contents", pattern(6000, 5));
    ASSERT_TRUE(file.Save(path));

    QProcess list;
    list.start(gsf, {"list", path});
    ASSERT_TRUE(list.waitForFinished(30000));
    EXPECT_EQ(list.exitCode(), 0);
    const QByteArray listing = list.readAllStandardOutput();
    EXPECT_TRUE(listing.contains("Contents")) << listing.constData();
    EXPECT_TRUE(listing.contains("ObjectPool")) << listing.constData();

    QProcess cat;
    cat.start(gsf, {"cat", path, "Contents"});
    ASSERT_TRUE(cat.waitForFinished(30000));
    EXPECT_EQ(cat.exitCode(), 0);
    EXPECT_EQ(cat.readAllStandardOutput(), pattern(6000, 5));
}
