/*
 * Checks the archive's byte format from both sides: a test stores values or objects, compares the
 * bytes with a hex string written out by hand, then loads them and compares the results. Object
 * records are tags into one table of indexes that classes and objects share, so an expected tag
 * depends on what came before it in the stream. Other tests load hand-made bytes that are damaged
 * and check which ArchiveError::Cause comes out. The reading functions make objects on the heap,
 * and most tests drop those pointers and leave the freeing to the set of live objects kept by the
 * test classes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "archivefixture.h"
#include "platform/collections.h"
#include "platform/sharedreference.h"

using namespace archivetest;
using kal::platform::ArchiveError;

namespace {

// Classes are registered before each test because loading has to find them by the name in the
// stream. TearDown runs after the test body's locals are gone, and their destructors have taken
// them out of the live set, so deleteAllLive() meets heap objects and not those on the stack.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override { registerTestClasses(); }
    void TearDown() override { TestItem::deleteAllLive(); }
};

// Turns the outcome of a load into a value that can be compared. Cause(0) stands for "no error";
// an exception of another type is not caught and fails the test.
ArchiveError::Cause loadError(const QByteArray& bytes, const std::function<void(Archive&)>& read)
{
    try {
        load(bytes, read);
    } catch (const ArchiveError& e) {
        return e.cause();
    }
    return ArchiveError::Cause(0);
}

// "FFFF 0000 0800 TestItem": the record of TestItem's first appearance.
const QByteArray kItemClass = hex("FFFF 0000 0800") + "TestItem";

} // namespace

TEST_F(ArchiveTest, PlainValuesAreLittleEndianInTheirSizes)
{
    const QByteArray bytes = store([](Archive& ar) {
        ar << quint8(0x12) << quint16(0x3456) << qint16(-2) << qint32(-1) << quint32(0x01020304)
           << 1.0f << 2.0 << QRect(QPoint(1, 2), QPoint(3, 4)) << QPoint(-5, 6) << QSize(7, 8);
    });
    // Low byte first: 0x3456 is stored as 56 34 and -2 as FE FF. The rectangle is stored as its
    // four edges, not as a position and a size: its height is 4 - 2 + 1 = 3, yet the fourth number
    // is 04.
    EXPECT_EQ(bytes, hex("12 5634 FEFF FFFFFFFF 04030201 0000803F 0000000000000040"
                         "01000000 02000000 03000000 04000000 FBFFFFFF 06000000 07000000 08000000"));
    load(bytes, [](Archive& ar) {
        quint8 b; quint16 w; qint16 s; qint32 i; quint32 d; float f; double g; QRect r; QPoint p; QSize z;
        ar >> b >> w >> s >> i >> d >> f >> g >> r >> p >> z;
        EXPECT_EQ(b, 0x12); EXPECT_EQ(w, 0x3456); EXPECT_EQ(s, -2); EXPECT_EQ(i, -1);
        EXPECT_EQ(d, 0x01020304u); EXPECT_EQ(f, 1.0f); EXPECT_EQ(g, 2.0);
        EXPECT_EQ(r.left(), 1); EXPECT_EQ(r.top(), 2); EXPECT_EQ(r.right(), 3); EXPECT_EQ(r.bottom(), 4);
        EXPECT_EQ(p, QPoint(-5, 6)); EXPECT_EQ(z, QSize(7, 8));
        EXPECT_EQ(ar.bytesLeft(), 0);
    });
}

TEST_F(ArchiveTest, StringLengthPrefixes)
{
    struct Case { int length; QByteArray prefix; };
    // The lengths sit on both sides of each change of form. Up to 254 one byte is enough; from 255
    // on, FF announces a word. A word of 0xFFFE is the marker of a wide string, so 0xFFFD is the
    // longest length a word can hold, and length 0xFFFE already takes FF, FFFF and a dword.
    const Case cases[] = {
        {0, hex("00")},
        {254, hex("FE")},
        {255, hex("FF FF00")},
        {0xFFFD, hex("FF FDFF")},
        {0xFFFE, hex("FF FFFF FEFF0000")},
        {0x10000, hex("FF FFFF 00000100")},
    };
    for (const Case& c : cases) {
        const QByteArray text(c.length, 'x');
        const QByteArray bytes = store([&](Archive& ar) { ar << text; });
        EXPECT_EQ(bytes, c.prefix + text) << c.length;
        load(bytes, [&](Archive& ar) {
            QByteArray back;
            ar >> back;
            EXPECT_EQ(back, text) << c.length;
        });
    }
}

TEST_F(ArchiveTest, WideStringIsReadIntoCodePage1251)
{
    // marker, then 2 characters: 'A' and CYRILLIC CAPITAL ZHE (0xC6 in 1251)
    load(hex("FF FEFF 02 4100 1604") + "z", [](Archive& ar) {
        // The length counts characters, not bytes: 2 means four bytes, 0x0041 and 0x0416. The "z"
        // behind them must stay unread, which shows that the reader took neither too much nor too
        // little.
        QByteArray text;
        ar >> text;
        EXPECT_EQ(text, QByteArray("A\xC6"));
        EXPECT_EQ(ar.bytesLeft(), 1);
    });
    // the length after the marker may take the long form too
    load(hex("FF FEFF FF 0001") + QByteArray(512, '\0'), [](Archive& ar) {
        // After the marker, FF 0001 is the word 0x0100, so 256 characters fill 512 bytes. The zero
        // characters count like others and do not end the text.
        QByteArray text;
        ar >> text;
        EXPECT_EQ(text.size(), 256);
    });
}

TEST_F(ArchiveTest, CountsBelowAndAtTheWordLimit)
{
    // Unlike a string length, a count of 0xFFFE still fits the word form, as it marks nothing
    // here. 0xFFFF is the escape, so that count itself must be written as FFFF and a dword.
    EXPECT_EQ(store([](Archive& ar) { ar.WriteCount(0xFFFE); }), hex("FEFF"));
    EXPECT_EQ(store([](Archive& ar) { ar.WriteCount(0xFFFF); }), hex("FFFF FFFF0000"));
    load(hex("FEFF FFFF FFFF0000"), [](Archive& ar) {
        EXPECT_EQ(ar.ReadCount(0), 0xFFFEu);
        EXPECT_EQ(ar.ReadCount(0), 0xFFFFu);
    });
}

TEST_F(ArchiveTest, NullPointerIsAZeroWord)
{
    // Index 0 is kept for null, which is why the table hands out indexes from 1.
    EXPECT_EQ(store([](Archive& ar) { ar.WriteObject(nullptr); }), hex("0000"));
    load(hex("0000"), [](Archive& ar) { EXPECT_EQ(ar.ReadObject(), nullptr); });
}

TEST_F(ArchiveTest, SecondObjectOfAClassRefersToTheClassRecord)
{
    TestItem a(5), b(6);
    const QByteArray bytes = store([&](Archive& ar) {
        ar.WriteObject(&a);
        ar.WriteObject(&b);
    });
    // class takes index 1, a index 2; b names class 1 as 0x8001
    EXPECT_EQ(bytes, kItemClass + hex("05000000 0000") + hex("0180 06000000 0000"));
    load(bytes, [](Archive& ar) {
        // Nothing is deleted here: the objects entered the live set when they were constructed,
        // and TearDown frees them from there.
        auto* x = ar.ReadObjectAs<TestItem>();
        auto* y = ar.ReadObjectAs<TestItem>();
        ASSERT_TRUE(x && y);
        EXPECT_NE(x, y);
        EXPECT_EQ(x->value, 5);
        EXPECT_EQ(y->value, 6);
    });
}

TEST_F(ArchiveTest, ObjectWrittenTwiceIsReadBackAsOnePointer)
{
    TestItem a(7);
    a.link = &a; // refers to itself from inside its own fields
    const QByteArray bytes = store([&](Archive& ar) {
        ar.WriteObject(&a);
        ar.WriteObject(&a);
    });
    // The class is index 1 and the object index 2, so both the link and the second write are the
    // bare word 2. This works only if the object gets its index before its fields are written, and
    // enters the reader's table before its fields are read; otherwise the link to itself could not
    // be resolved.
    EXPECT_EQ(bytes, kItemClass + hex("07000000 0200") + hex("0200"));
    load(bytes, [](Archive& ar) {
        Object* first = ar.ReadObject();
        Object* second = ar.ReadObject();
        EXPECT_EQ(first, second);
        EXPECT_EQ(static_cast<TestItem*>(first)->link, first);
    });
}

TEST_F(ArchiveTest, EveryObjectWrittenAgainRefersBackToItsOwnIndex)
{
    // Enough objects for the table of written objects to grow many times.
    std::vector<TestEmpty> empties(5000);
    QByteArray again;
    const QByteArray bytes = store([&](Archive& ar) {
        for (const TestEmpty& e : empties)
            ar.WriteObject(&e);
        // Going backwards makes the expected tail count down from 5001 to 2, so an object that got
        // its neighbour's index would show. The vector is not resized after the first loop, so the
        // addresses by which the objects are known stay the same.
        for (size_t i = empties.size(); i-- > 0;) {
            EXPECT_TRUE(ar.IsStored(&empties[i]));
            ar.WriteObject(&empties[i]);
        }
        // A fresh object of a class that is already in the table must still count as not stored.
        TestEmpty unwritten;
        EXPECT_FALSE(ar.IsStored(&unwritten));
    });
    // The class takes index 1, the objects 2 .. 5001.
    for (quint16 index = 5001; index >= 2; --index) {
        // A back-reference is just the index, low byte first: 5001 is 0x1389 and gives 89 13.
        const char tag[2] = {char(index & 0xFF), char(index >> 8)};
        again.append(tag, 2);
    }
    EXPECT_TRUE(bytes.endsWith(again));
}

TEST_F(ArchiveTest, IndexesPastTheWordRangeUseTheLongForms)
{
    // TestEmpty class = 1, then objects 2 .. 0x7FFF; the next class gets 0x8000.
    std::vector<TestEmpty> empties(0x7FFE);
    TestItem late(1);
    QByteArray bytes = store([&](Archive& ar) {
        for (const TestEmpty& e : empties)
            ar.WriteObject(&e);
        ar.WriteObject(&late);        // class 0x8000, object 0x8001
        ar.WriteObject(&empties.back()); // object 0x7FFF: long back-reference
        TestItem again(2);
        ar.WriteObject(&again);       // class 0x8000 by the long class form
    });
    // 0x7FFF is the escape word for a dword tag, so index 0x7FFF cannot be written as a plain word
    // and becomes FF7F FF7F0000. In the long form the class bit is the top bit of the dword: class
    // 0x8000 gives 0x80008000, stored as 00 80 00 80.
    const QByteArray tail = kItemClass + hex("01000000 0000")
                          + hex("FF7F FF7F0000")
                          + hex("FF7F 00800080 02000000 0000");
    EXPECT_TRUE(bytes.endsWith(tail));

    load(bytes, [](Archive& ar) {
        // Freeing these here does not clash with TearDown, because the destructors take the
        // objects out of the live set.
        std::vector<std::unique_ptr<Object>> owned;
        for (int i = 0; i < 0x7FFE; ++i)
            owned.emplace_back(ar.ReadObject());
        owned.emplace_back(ar.ReadObject());
        // The vector counts from 0, so the last of the 0x7FFE empty objects is at 0x7FFD. This
        // read yields a pointer that the vector already owns, so it must not be added a second
        // time.
        EXPECT_EQ(ar.ReadObject(), owned[0x7FFD].get());
        auto* again = ar.ReadObjectAs<TestItem>();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->value, 2);
        delete again;
    });
}

TEST_F(ArchiveTest, DerivedClassWritesBasePartFirstAndPassesABaseCheck)
{
    TestDerived d;
    d.value = 3;
    d.text = "ab";
    const QByteArray bytes = store([&](Archive& ar) { ar.WriteObject(&d); });
    // The name length 0B00 is 11. Value and link of the base come first, then the derived class's
    // text with its one-byte length; a reader that took them in another order would misread what
    // follows.
    EXPECT_EQ(bytes, hex("FFFF 0000 0B00") + "TestDerived" + hex("03000000 0000 02") + "ab");
    load(bytes, [](Archive& ar) {
        auto* item = ar.ReadObjectAs<TestItem>();
        ASSERT_TRUE(item && item->isKindOf(KAL_CLASS(TestDerived)));
        EXPECT_EQ(static_cast<TestDerived*>(item)->text, "ab");
    });
}

TEST_F(ArchiveTest, MalformedRecordsGiveTheFrameworkCauses)
{
    // The pointers can be dropped, because an object still alive after the error is in
    // TestItem::live() and goes in TearDown.
    auto readOne = [](Archive& ar) { ar.ReadObject(); };
    auto readItem = [](Archive& ar) { ar.ReadObjectAs<TestDerived>(); };
    struct Case { const char* what; QByteArray bytes; std::function<void(Archive&)> read; ArchiveError::Cause cause; };
    // In the cases that start with a good TestItem record, the class holds index 1 and the object
    // index 2. So 0280, the tag 0x8002, asks for an object where a class is needed, and 0100 asks
    // for a class where an object is needed. The two huge lengths claim 0x7FFFFFFF items with two
    // or three bytes left, and must end as EndOfFile.
    const Case cases[] = {
        {"unknown class", hex("FFFF 0000 0500") + "CNope", readOne, ArchiveError::BadClass},
        {"over-long name", hex("FFFF 0000 4100") + QByteArray(0x41, 'A'), readOne, ArchiveError::BadClass},
        {"wrong schema", hex("FFFF 0100 0800") + "TestItem" + hex("00000000 0000"), readOne, ArchiveError::BadSchema},
        {"schema 2 class as 0", hex("FFFF 0000 0D00") + "TestVersioned", readOne, ArchiveError::BadSchema},
        {"object index past table", hex("0500"), readOne, ArchiveError::BadIndex},
        {"class index past table", hex("0580"), readOne, ArchiveError::BadIndex},
        {"long index past table", hex("FF7F 00000100"), readOne, ArchiveError::BadIndex},
        {"class index names an object", kItemClass + hex("00000000 0000 0280"), [](Archive& ar) { ar.ReadObject(); ar.ReadObject(); }, ArchiveError::BadIndex},
        {"object index names a class", kItemClass + hex("00000000 0000 0100"), [](Archive& ar) { ar.ReadObject(); ar.ReadObject(); }, ArchiveError::BadIndex},
        {"not the expected class", kItemClass + hex("00000000 0000"), readItem, ArchiveError::BadClass},
        {"second owner of one object", kItemClass + hex("00000000 0000 0200"), [](Archive& ar) { ar.ReadOwnedObject(); ar.ReadOwnedObject(); }, ArchiveError::BadIndex},
        {"reference to an object nobody owns", kItemClass + hex("00000000 0000"), [](Archive& ar) { ar.ReadReference(); }, ArchiveError::BadIndex},
        {"huge string length", hex("FF FFFF FFFFFF7F") + "abc", [](Archive& ar) { QByteArray s; ar >> s; }, ArchiveError::EndOfFile},
        {"huge count", hex("FFFF FFFFFF7F 0000"), [](Archive& ar) { QList<quint32> v; kal::platform::SerializeDWordArray(ar, v); }, ArchiveError::EndOfFile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loadError(c.bytes, c.read), c.cause) << c.what;
}

// A pointer that is not its object's owner may hold the object itself when it
// comes first in the stream: the archive keeps it until its owner meets its
// back-reference, and frees it if no owner does.
TEST_F(ArchiveTest, ASharedPointerMayHoldItsObjectUntilTheOwnerClaimsIt)
{
    // The object stands in full where the shared pointer is read, and its owner then finds only
    // the back-reference 2.
    const QByteArray inlineFirst = kItemClass + hex("05000000 0000") + hex("0200");
    load(inlineFirst, [](Archive& ar) {
        Object* shared = kal::platform::ReadSharedReference(ar);
        std::unique_ptr<Object> owned(ar.ReadOwnedObject());
        ASSERT_TRUE(shared);
        EXPECT_EQ(owned.get(), shared);
        EXPECT_EQ(static_cast<TestItem*>(shared)->value, 5);
        // The object must outlive the archive for the count below, so the unique_ptr gives it up
        // here; the live set still knows it.
        owned.release();
    });
    EXPECT_EQ(TestItem::live().size(), 1u) << "the claimed object is its owner's";
    // Without this the object from the first load would still be counted when the next check
    // expects an empty set.
    TestItem::deleteAllLive();

    load(kItemClass + hex("05000000 0000"), [](Archive& ar) { EXPECT_TRUE(kal::platform::ReadSharedReference(ar)); });
    EXPECT_TRUE(TestItem::live().empty()) << "an object nobody claimed goes with the archive";

    // A plain reference may not keep a pointer to an object nobody owns yet.
    EXPECT_EQ(loadError(inlineFirst, [](Archive& ar) {
                  // This pointer is let through, but it does not make an owner, so the plain
                  // reference that follows must be refused.
                  kal::platform::ReadSharedReference(ar);
                  ar.ReadReference();
              }),
              ArchiveError::BadIndex);
}

TEST_F(ArchiveTest, NestingIsBoundedSoADamagedStreamCannotExhaustTheStack)
{
    // Builds `depth` objects, each read from inside the link of the one before. Depth 2 is the
    // class record with value 0, then tag 0x8001 with value 0, then a null link that ends the
    // chain.
    auto chain = [](int depth) {
        QByteArray bytes = kItemClass + hex("00000000");
        for (int i = 1; i < depth; ++i)
            bytes += hex("0180 00000000");
        return bytes + hex("0000");
    };
    EXPECT_EQ(loadError(chain(Archive::kMaxObjectDepth), [](Archive& ar) { ar.ReadObject(); }),
              ArchiveError::Cause(0));
    // Clears the chain that loaded well, so that the emptiness check below speaks of the failed
    // load alone.
    TestItem::deleteAllLive();
    EXPECT_EQ(loadError(chain(Archive::kMaxObjectDepth + 1), [](Archive& ar) { ar.ReadObject(); }),
              ArchiveError::Generic);
    EXPECT_TRUE(TestItem::live().empty()); // the half-read chain was freed
}

TEST_F(ArchiveTest, StreamCutAnywhereIsEndOfFile)
{
    TestDerived d;
    d.value = 9;
    // 300 bytes need the long prefix FF 2C01, so some cuts fall inside the prefix itself.
    d.text = QByteArray(300, 'q');
    TestItem other(4);
    other.link = &d;
    const QByteArray bytes = store([&](Archive& ar) {
        ar.WriteObject(&d);
        ar.WriteObject(&other);
        ar << QByteArray("tail") << 2.5;
    });
    auto readAll = [](Archive& ar) {
        ar.ReadObject();
        ar.ReadObject();
        QByteArray s; double g;
        ar >> s >> g;
    };
    // `d` and `other` live on the stack and are in the live set too. Passing them as the set to
    // keep stops deleteAllLive() from deleting them after each cut.
    const std::set<Object*> mine = TestItem::live();
    // A cut exactly between two records is an error as well, because readAll goes on to ask for
    // the next one. The full length is left out here and checked after the loop.
    for (int cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_EQ(loadError(bytes.left(cut), readAll), ArchiveError::EndOfFile) << cut;
        TestItem::deleteAllLive(mine);
    }
    EXPECT_EQ(loadError(bytes, readAll), ArchiveError::Cause(0));
    TestItem::deleteAllLive(mine);
}

TEST_F(ArchiveTest, ArraysOfValues)
{
    QList<quint32> dwords{1, 0xFFFFFFFF};
    QList<quint16> words{2, 3};
    QList<QByteArray> strings{"a", ""};
    QList<QPoint> points{QPoint(1, -1)};
    const QByteArray bytes = store([&](Archive& ar) {
        kal::platform::SerializeDWordArray(ar, dwords);
        kal::platform::SerializeWordArray(ar, words);
        kal::platform::SerializeStringArray(ar, strings);
        kal::platform::SerializePointArray(ar, points);
    });
    // Each array is a count word and then its elements: the strings "a" and "" give 0200, 01 61
    // and 00.
    EXPECT_EQ(bytes, hex("0200 01000000 FFFFFFFF 0200 0200 0300 0200 0161 00 0100 01000000 FFFFFFFF"));
    load(bytes, [&](Archive& ar) {
        // Starts with a value in it to show that loading replaces the list's contents and does not
        // append to them.
        QList<quint32> d{99};
        QList<quint16> w;
        QList<QByteArray> s;
        QList<QPoint> p;
        kal::platform::SerializeDWordArray(ar, d);
        kal::platform::SerializeWordArray(ar, w);
        kal::platform::SerializeStringArray(ar, s);
        kal::platform::SerializePointArray(ar, p);
        EXPECT_EQ(d, dwords); EXPECT_EQ(w, words); EXPECT_EQ(s, strings); EXPECT_EQ(p, points);
    });
}
