/*
 * Finds the document services that word inputs need and reads offline values from source blocks
 * through a registry keyed by type code. Block kinds add their readers with RegisterWordSource;
 * ReadSourceValue and ReadDisplayMode later look them up by the source's IsA. One mutex guards the
 * registry, and it is held only for the lookup or the insertion.
 */
#include "blocks/arith/wordsource.h"

#include "blocks/arith/fbddocwordhost.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/fbddoc.h"

#include <map>
#include <mutex>

namespace kal::arith {

namespace {

struct SourceEntry {
    ZNTValueReader values;
    ZNTDisplayModeReader mode;
};

std::mutex& registryLock()
{
    // Being local statics, the lock and the map are built on first use, so registration works even
    // during static initialisation elsewhere.
    static std::mutex lock;
    return lock;
}

std::map<unsigned, SourceEntry>& registry()
{
    static std::map<unsigned, SourceEntry> entries;
    return entries;
}

} // namespace

CZNTWordInputHost* WordInputHost(const CZNTDoc* doc)
{
    if (!doc || doc->IsA() != TypeCode::FbdDoc)
        return nullptr;
    auto* fbd = const_cast<CZNTDoc*>(doc);
    // A document that answers for itself (the tests' scripted one) does;
    // the program model's FBD document answers through its adapter.
    if (auto* host = dynamic_cast<CZNTWordInputHost*>(fbd))
        return host;
    return FbdDocWordHost(dynamic_cast<CFBDDoc*>(fbd));
}

void RegisterWordSource(unsigned typeCode, ZNTValueReader values, ZNTDisplayModeReader mode)
{
    std::lock_guard guard(registryLock());
    // Registering a type code again replaces both of its readers.
    registry()[typeCode] = SourceEntry{std::move(values), std::move(mode)};
}

bool ReadSourceValue(const CZNTBlockItem* source, int kind, qint32& value)
{
    if (!source)
        return false;
    const unsigned type = source->IsA();
    // Input signals (kind 8) and gain blocks (kind 7) offer their analog value.
    if ((type == TypeCode::Sig && kind == 8) || (type == TypeCode::Gain && kind == 7)) {
        value = source->mfi_GetAnalogValue();
        return true;
    }
    ZNTValueReader reader;
    {
        std::lock_guard guard(registryLock());
        const auto it = registry().find(type);
        if (it == registry().end() || !it->second.values)
            return false;
        // The reader is copied so that it runs after the lock is released. The mutex is not
        // recursive, so a reader that came back to this registry while it was held would lock up.
        reader = it->second.values;
    }
    return reader(*source, kind, value);
}

int ReadDisplayMode(const CZNTBlockItem* source)
{
    if (!source)
        return -1;
    ZNTDisplayModeReader reader;
    {
        std::lock_guard guard(registryLock());
        const auto it = registry().find(source->IsA());
        // A type registered without a mode reader also gives -1, which keeps it apart from the
        // valid mode 0.
        if (it == registry().end() || !it->second.mode)
            return -1;
        reader = it->second.mode;
    }
    return reader(*source);
}

} // namespace kal::arith
