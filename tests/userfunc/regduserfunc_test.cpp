// The record at the head of a registered function's file.
#include <gtest/gtest.h>

#include <QtEndian>
#include "model/fbddoc.h"
#include "platform/archive.h"
#include "userfunc/regduserfunc.h"

#include <QBuffer>

namespace {

// The bytes are copied out while the archive still exists, so Serialize must have put them in the
// buffer by the time it returns.
QByteArray store(CZNTRegdUserFunc& record)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Store);
    record.Serialize(ar);
    return buffer.data();
}

void load(const QByteArray& bytes, CZNTRegdUserFunc& record, CFBDDoc* doc = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Load);
    // The document has to be attached before Serialize runs, because reading a record also hands
    // its pin kinds to the document. Without one, only the record is filled.
    ar.setDocument(doc);
    record.Serialize(ar);
}

// The valid record that the refusal cases start from, each spoiling one rule. Kind 1 is a bit pin
// and 0 a word pin, so the five input kinds hold three 1s and two 0s, matching the counts.
CZNTRegdUserFunc pump()
{
    CZNTRegdUserFunc r;
    r.mf_SetBitInputCount(3);
    r.mf_SetWordInputCount(2);
    r.mf_SetBitOutputCount(1);
    r.mf_SetWordOutputCount(0);
    r.m_RegdInputKinds = {1, 0, 1, 0, 1};
    r.m_RegdOutputKinds = {1};
    r.mf_SetFileVersion(350);
    r.mf_SetSubVersion(350);
    return r;
}

// Fixes the byte order, so the expected bytes are the same on a big-endian host.
QByteArray le32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(v, b.data());
    return b;
}

} // namespace

TEST(RegdUserFunc, PumpIsStoredCountsVersionsAndKinds)
{
    CZNTRegdUserFunc record = pump();
    // The stored order pairs inputs with outputs: bit inputs 3, bit outputs 1, word inputs 2, word
    // outputs 0, then both versions.
    QByteArray want = le32(3) + le32(1) + le32(2) + le32(0) + le32(350) + le32(350);
    // Each kind list is a 16-bit count followed by 32-bit values. The explicit length 2 keeps the
    // zero byte, which would otherwise end the literal.
    want += QByteArray("\x05\x00", 2) + le32(1) + le32(0) + le32(1) + le32(0) + le32(1);
    want += QByteArray("\x01\x00", 2) + le32(1);
    EXPECT_EQ(store(record), want);

    CFBDDoc doc;
    CZNTRegdUserFunc back;
    load(want, back, &doc);
    EXPECT_EQ(back.mfi_GetBitInputCount(), 3);
    EXPECT_EQ(back.mfi_GetWordInputCount(), 2);
    EXPECT_EQ(back.mfi_GetFileVersion(), 350);
    // The block built next takes the stored kinds.
    EXPECT_EQ(doc.m_UFInputKinds, (QList<qint32>{1, 0, 1, 0, 1}));
    EXPECT_EQ(doc.m_UFOutputKinds, QList<qint32>{1});
    EXPECT_EQ(doc.mb_UFKindsFromLists, 1);
}

TEST(RegdUserFunc, RecordsThatCannotDescribeAFunctionAreRefusedChangingNothing)
{
    struct Case {
        const char* what;
        std::function<void(CZNTRegdUserFunc&)> damage;
    };
    // Where a count is changed to a large value or to zero, the kinds are changed to agree with
    // it, so that the count itself causes the refusal. "31 pins a side" has 2 bit and 29 word
    // inputs with 31 matching kinds; "word kinds for bit pins" keeps five kinds but holds only two
    // 1s for three bit pins.
    const Case cases[] = {
        {"no bit input", [](auto& r) { r.mf_SetBitInputCount(0); r.m_RegdInputKinds = {0, 0}; }},
        {"31 bit inputs", [](auto& r) { r.mf_SetBitInputCount(31); r.mf_SetWordInputCount(0); r.m_RegdInputKinds = QList<qint32>(31, 1); }},
        {"30 word outputs", [](auto& r) { r.mf_SetWordOutputCount(30); r.m_RegdOutputKinds = QList<qint32>(30, 0) << 1; }},
        {"31 pins a side", [](auto& r) { r.mf_SetBitInputCount(2); r.mf_SetWordInputCount(29); r.m_RegdInputKinds = QList<qint32>(29, 0) << 1 << 1; }},
        {"kinds fewer than pins", [](auto& r) { r.m_RegdInputKinds = {1, 0, 1, 0}; }},
        {"kind 2", [](auto& r) { r.m_RegdOutputKinds = {2}; }},
        {"word kinds for bit pins", [](auto& r) { r.m_RegdInputKinds = {1, 0, 0, 0, 1}; }},
        {"a newer version", [](auto& r) { r.mf_SetFileVersion(351); }},
        {"negative count", [](auto& r) { r.mf_SetWordInputCount(-1); }},
    };
    for (const Case& c : cases) {
        CZNTRegdUserFunc bad = pump();
        c.damage(bad);
        EXPECT_FALSE(bad.mfb_IsValid()) << c.what;
        // Storing does not check the record: a bad one is written out in full, and the refusal
        // comes on reading.
        const QByteArray bytes = store(bad);
        CFBDDoc doc;
        // The 7 is a marker: if it survives the throw, the kinds were not handed over before the
        // record had been checked.
        doc.m_UFInputKinds = {7};
        CZNTRegdUserFunc back;
        EXPECT_THROW(load(bytes, back, &doc), kal::platform::ArchiveError) << c.what;
        EXPECT_EQ(doc.m_UFInputKinds, QList<qint32>{7}) << c.what;
        EXPECT_EQ(doc.mb_UFKindsFromLists, 0) << c.what;
    }
    CZNTRegdUserFunc valid = pump();
    const QByteArray good = store(valid);
    // Every proper prefix of the 52 bytes must throw, from the empty one up to 51 bytes. The full
    // length is left out because it is a valid record.
    for (int n = 0; n < good.size(); ++n) {
        CZNTRegdUserFunc cut;
        EXPECT_THROW(load(good.left(n), cut), kal::platform::ArchiveError) << n;
    }
}
