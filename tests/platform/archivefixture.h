#pragma once
// Small serializable classes and helpers shared by the archive tests.
#include <QBuffer>
#include <functional>
#include <set>

#include "platform/archive.h"

namespace archivetest {

using kal::platform::Archive;
using kal::platform::Object;

// A value and a non-owning link to another object. Every live item is tracked
// so tests can free whatever graph a load produced, however it ended.
class TestItem : public Object {
    KAL_DECLARE_SERIAL(TestItem)
public:
    TestItem();
    explicit TestItem(qint32 v) : TestItem() { value = v; }
    ~TestItem() override;
    void Serialize(Archive& ar) override;

    qint32 value = 0;
    Object* link = nullptr;

    // Every live object of the test classes.
    static std::set<Object*>& live();
    // Deletes every live object except those in `keep` (objects of the test itself).
    static void deleteAllLive(const std::set<Object*>& keep = {});
};

class TestDerived : public TestItem {
    KAL_DECLARE_SERIAL(TestDerived)
public:
    void Serialize(Archive& ar) override;
    QByteArray text;
};

// A class with nothing of its own to store.
class TestEmpty : public Object {
    KAL_DECLARE_SERIAL(TestEmpty)
public:
    TestEmpty();
    TestEmpty(const TestEmpty&);
    ~TestEmpty() override;
};

// A class of schema 2.
class TestVersioned : public Object {
    KAL_DECLARE_SERIAL(TestVersioned)
};

void registerTestClasses();

// What the archive reads from and writes to: bytes in memory as program
// files are read and written (ArchiveBytes), or a QBuffer.
enum class Backing { Bytes, Buffer };

QByteArray store(const std::function<void(Archive&)>& write, Backing backing = Backing::Bytes);
void load(const QByteArray& bytes, const std::function<void(Archive&)>& read, Backing backing = Backing::Bytes);

// Bytes given as "FF 00 1A" plus text appended by the caller.
QByteArray hex(const char* spaced);

} // namespace archivetest
