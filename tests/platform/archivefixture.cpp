/*
 * Implements the test classes and the helpers that run a callback on an archive in memory.
 * Constructors and destructors keep one set of live objects, shared by the classes, from which
 * deleteAllLive() frees what a load left behind. store() and load() build the chosen device, run
 * the callback on it and let archive errors pass to the caller.
 */
#include "archivefixture.h"

#include "platform/archivebytes.h"

#include <vector>

namespace archivetest {

KAL_IMPLEMENT_SERIAL(TestItem, kal::platform::Object, 0)
KAL_IMPLEMENT_SERIAL(TestDerived, TestItem, 0)
KAL_IMPLEMENT_SERIAL(TestEmpty, kal::platform::Object, 0)
KAL_IMPLEMENT_SERIAL(TestVersioned, kal::platform::Object, 2)

TestItem::TestItem() { live().insert(this); }
TestItem::~TestItem() { live().erase(this); }

void TestItem::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        ar << value;
        ar.WriteObject(link);
    } else {
        ar >> value;
        // Reads the linked object from inside this one, so a chain of links nests one call deeper
        // per object; a cycle ends at a back-reference.
        link = ar.ReadObject();
    }
}

TestEmpty::TestEmpty() { TestItem::live().insert(this); }
// A copy has its own address and must enter the set itself, because its destructor will erase that
// address.
TestEmpty::TestEmpty(const TestEmpty&) : Object() { TestItem::live().insert(this); }
TestEmpty::~TestEmpty() { TestItem::live().erase(this); }

std::set<Object*>& TestItem::live()
{
    static std::set<Object*> items;
    return items;
}

void TestItem::deleteAllLive(const std::set<Object*>& keep)
{
    // Collected first, because each destructor erases from live() and would invalidate the
    // iterator of a loop running over it.
    std::vector<Object*> doomed;
    for (Object* item : live()) {
        if (!keep.count(item))
            doomed.push_back(item);
    }
    for (Object* item : doomed)
        delete item;
}

void TestDerived::Serialize(Archive& ar)
{
    TestItem::Serialize(ar);
    if (ar.IsStoring())
        ar << text;
    else
        ar >> text;
}

void registerTestClasses()
{
    kal::platform::registerClass(KAL_CLASS(TestItem));
    kal::platform::registerClass(KAL_CLASS(TestDerived));
    kal::platform::registerClass(KAL_CLASS(TestEmpty));
    kal::platform::registerClass(KAL_CLASS(TestVersioned));
}

QByteArray store(const std::function<void(Archive&)>& write, Backing backing)
{
    QByteArray bytes;
    if (backing == Backing::Bytes) {
        kal::platform::ArchiveBytes device;
        Archive ar(&device, Archive::Mode::Store);
        write(ar);
        return device.written();
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Mode::Store);
    write(ar);
    return bytes;
}

void load(const QByteArray& bytes, const std::function<void(Archive&)>& read, Backing backing)
{
    if (backing == Backing::Bytes) {
        kal::platform::ArchiveBytes device(bytes);
        Archive ar(&device, Archive::Mode::Load);
        read(ar);
        return;
    }
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    Archive ar(&buffer, Archive::Mode::Load);
    read(ar);
}

QByteArray hex(const char* spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

} // namespace archivetest
