#pragma once
// Run-time class information and the serializable object root.
//
// Every class that travels in an archive carries a ClassInfo: its name (part of
// the file format, spelled exactly), its schema number, a factory and its base.
// Registration is explicit (registerClass) so that a static library's classes
// are never lost to the linker; each folder offers a Register...Classes()
// function that the program and its tests call.
#include <QByteArrayView>
#include <QtGlobal>

#include <vector>

namespace kal::platform {

class Archive;
class Object;

struct ClassInfo {
    const char* name;
    quint16 schema;
    Object* (*create)();
    const ClassInfo* base;

    bool isDerivedFrom(const ClassInfo* other) const;
};

class Object {
public:
    static const ClassInfo s_classInfo;

    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object();

    virtual const ClassInfo* classInfo() const;
    virtual void Serialize(Archive& ar);

    bool isKindOf(const ClassInfo* info) const;
};

// Makes the class known to ReadObject. Registering the same class twice is
// harmless; registering another class under a name already taken replaces it.
void registerClass(const ClassInfo* info);
const ClassInfo* findClass(QByteArrayView name);
// Every registered class, for checks that walk them all.
std::vector<const ClassInfo*> registeredClasses();

} // namespace kal::platform

#define KAL_CLASS(Class) (&Class::s_classInfo)

// Run-time type only: isKindOf works, but the class cannot be created by name.
#define KAL_DECLARE_DYNAMIC(Class)                                              \
public:                                                                         \
    static const ::kal::platform::ClassInfo s_classInfo;                        \
    const ::kal::platform::ClassInfo* classInfo() const override { return &s_classInfo; }

#define KAL_IMPLEMENT_DYNAMIC(Class, Base)                                      \
    const ::kal::platform::ClassInfo Class::s_classInfo = {#Class, 0xFFFF, nullptr, KAL_CLASS(Base)};

// Serializable: the archive creates the class by its name with its default
// constructor. Use the macros inside the class's own namespace; the name
// written to files is the bare class name.
#define KAL_DECLARE_SERIAL(Class)                                               \
    KAL_DECLARE_DYNAMIC(Class)                                                  \
    static ::kal::platform::Object* kalCreateObject();

#define KAL_IMPLEMENT_SERIAL(Class, Base, schemaNumber)                         \
    ::kal::platform::Object* Class::kalCreateObject() { return new Class; }     \
    const ::kal::platform::ClassInfo Class::s_classInfo = {                     \
        #Class, quint16(schemaNumber), &Class::kalCreateObject, KAL_CLASS(Base)};
