/*
 * Answers class questions by following base pointers from one ClassInfo to the next, and keeps a
 * name-to-class table behind one mutex. The table stores pointers only, so a registered ClassInfo
 * must stay alive.
 */
#include "platform/object.h"

#include <QByteArray>
#include <QHash>
#include <mutex>

namespace kal::platform {

const ClassInfo Object::s_classInfo = {"CObject", 0xFFFF, nullptr, nullptr};

Object::~Object() = default;

const ClassInfo* Object::classInfo() const { return &s_classInfo; }

void Object::Serialize(Archive&) {}

bool Object::isKindOf(const ClassInfo* info) const { return classInfo()->isDerivedFrom(info); }

bool ClassInfo::isDerivedFrom(const ClassInfo* other) const
{
    // Starts at the class itself, so a class counts as derived from itself; a null `other` gives
    // false.
    for (const ClassInfo* c = this; c; c = c->base) {
        if (c == other)
            return true;
    }
    return false;
}

namespace {

struct Registry {
    std::mutex lock;
    QHash<QByteArray, const ClassInfo*> byName;
};

Registry& registry()
{
    // Built on first use, so registering works even during static initialisation.
    static Registry r;
    return r;
}

} // namespace

void registerClass(const ClassInfo* info)
{
    if (!info || !info->name)
        return;
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    r.byName.insert(QByteArray(info->name), info);
}

const ClassInfo* findClass(QByteArrayView name)
{
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    return r.byName.value(name.toByteArray(), nullptr);
}

std::vector<const ClassInfo*> registeredClasses()
{
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    // A copy in no particular order, so callers walk it without the lock.
    return std::vector<const ClassInfo*>(r.byName.cbegin(), r.byName.cend());
}

} // namespace kal::platform
