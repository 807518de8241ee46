// Damaged archives: a valid stream cut short or with bytes changed must give
// an archive error of the expected kinds, never a crash, a hang or a huge
// allocation.
#include <gtest/gtest.h>

#include "archivefixture.h"
#include "platform/archivebytes.h"
#include "platform/collections.h"
#include "platform/objectmap.h"

using namespace archivetest;
using kal::platform::ArchiveError;
using kal::platform::StringObjectMap;
using kal::platform::WordObjectMap;

namespace {

// A stream with every kind of record the program files use.
QByteArray validStream(std::set<Object*>& keep, Backing backing = Backing::Bytes)
{
    auto* a = new TestItem(1);
    auto* b = new TestDerived;
    b->value = 2;
    b->text = QByteArray(300, 'b'); // long length prefix
    b->link = a;
    auto* c = new TestItem(3);
    c->link = c;
    auto* e = new TestEmpty;
    auto* d = new TestItem(4);
    keep.insert({a, b, c, d, e});

    WordObjectMap<TestItem> words;
    words.SetAt(1, a);
    words.SetAt(17, b);
    words.SetAt(300, c);
    StringObjectMap<Object> names;
    names.SetAt("\xC0\xC1", e);
    names.SetAt("d", d);
    QList<quint32> dwords{1, 2, 3};
    QList<QByteArray> strings{"x", QByteArray(260, 's')};
    QList<QPoint> points{QPoint(1, 2)};

    return store([&](Archive& ar) {
        ar << qint32(350) << QByteArray("MORVIK");
        words.Serialize(ar);
        names.Serialize(ar);
        ar.WriteObject(nullptr);
        ar.WriteObject(a);
        kal::platform::SerializeDWordArray(ar, dwords);
        kal::platform::SerializeStringArray(ar, strings);
        kal::platform::SerializePointArray(ar, points);
        ar << QRect(QPoint(1, 1), QPoint(463, 309)) << 1.5f;
    }, backing);
}

void readStream(Archive& ar)
{
    qint32 version;
    QByteArray tag;
    ar >> version >> tag;
    WordObjectMap<TestItem> words;
    words.Serialize(ar);
    StringObjectMap<Object> names;
    names.Serialize(ar);
    ar.ReadObject();
    ar.ReadReference();
    QList<quint32> dwords;
    QList<QByteArray> strings;
    QList<QPoint> points;
    kal::platform::SerializeDWordArray(ar, dwords);
    kal::platform::SerializeStringArray(ar, strings);
    kal::platform::SerializePointArray(ar, points);
    QRect r;
    float f;
    ar >> r >> f;
}

int readCause(const QByteArray& bytes, Backing backing)
{
    try {
        load(bytes, readStream, backing);
    } catch (const ArchiveError& e) {
        return e.cause();
    }
    return 0;
}

// 0 when the stream reads without error. Reading from bytes in memory and
// from a buffer must end the same way.
int readCause(const QByteArray& bytes)
{
    const int cause = readCause(bytes, Backing::Bytes);
    EXPECT_EQ(readCause(bytes, Backing::Buffer), cause) << "the backings disagree";
    return cause;
}

class ArchiveCorpus : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTestClasses();
        bytes = validStream(keep);
    }
    void TearDown() override { TestItem::deleteAllLive(); }

    std::set<Object*> keep;
    QByteArray bytes;
};

} // namespace

TEST_F(ArchiveCorpus, ValidStreamReads)
{
    EXPECT_EQ(readCause(bytes), 0);
}

TEST_F(ArchiveCorpus, BytesInMemoryAndABufferGetTheSameBytes)
{
    EXPECT_EQ(validStream(keep, Backing::Buffer), bytes);
    auto longString = [](Archive& ar) { ar << QByteArray(70000, 'w'); }; // the longest length prefix
    EXPECT_EQ(store(longString, Backing::Buffer), store(longString));
    // Bytes handed out stay as they were while writing goes on.
    kal::platform::ArchiveBytes device;
    device.write("ab", 2);
    const QByteArray first = device.written();
    device.write(QByteArray(5000, 'c'));
    EXPECT_EQ(first, "ab");
    const QByteArray second = device.written();
    EXPECT_EQ(second, "ab" + QByteArray(5000, 'c'));
    // An archive's plain values after that go after them, not into them,
    // also when room for more was made first.
    device.reserve(20000);
    Archive ar(&device, Archive::Mode::Store);
    ar << quint32(0x01020304) << 2.0;
    EXPECT_EQ(second, "ab" + QByteArray(5000, 'c'));
    EXPECT_EQ(device.written(), second + hex("04030201 0000000000000040"));
}

TEST_F(ArchiveCorpus, EveryCutIsEndOfFile)
{
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        ASSERT_EQ(readCause(bytes.left(cut)), ArchiveError::EndOfFile) << "cut at " << cut;
        TestItem::deleteAllLive(keep);
    }
}

TEST_F(ArchiveCorpus, ChangedBytesGiveOnlyArchiveErrors)
{
    const std::set<int> allowed{0, ArchiveError::EndOfFile, ArchiveError::BadIndex, ArchiveError::BadClass,
                                ArchiveError::BadSchema};
    std::map<int, int> seen;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        for (quint8 mask : {quint8(0x01), quint8(0x80), quint8(0xFF)}) {
            QByteArray bad = bytes;
            bad[at] = char(quint8(bad[at]) ^ mask);
            const int cause = readCause(bad);
            ASSERT_TRUE(allowed.count(cause)) << "byte " << at << " mask " << int(mask) << " cause " << cause;
            ++seen[cause];
            TestItem::deleteAllLive(keep);
        }
        // a word of the escape values at every place
        for (quint16 word : {quint16(0xFFFF), quint16(0x7FFF), quint16(0x8000), quint16(0xFFFE)}) {
            QByteArray bad = bytes;
            if (at + 1 >= bad.size())
                break;
            bad[at] = char(word & 0xFF);
            bad[at + 1] = char(word >> 8);
            const int cause = readCause(bad);
            ASSERT_TRUE(allowed.count(cause)) << "word at " << at << " cause " << cause;
            TestItem::deleteAllLive(keep);
        }
    }
    // the corpus reaches every kind of error
    for (int cause : {int(ArchiveError::EndOfFile), int(ArchiveError::BadIndex), int(ArchiveError::BadClass),
                      int(ArchiveError::BadSchema)})
        EXPECT_GT(seen[cause], 0) << cause;
}
