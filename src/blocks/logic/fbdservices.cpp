#include "blocks/logic/fbdservices.h"

#include "model/doc.h"

namespace kal::logic {

namespace {
ZNTFbdServicesFinder g_fbdFinder = nullptr;
} // namespace

CZNTFbdServices* FbdServices(const CZNTDoc* doc)
{
    if (!doc || doc->IsA() != 101)
        return nullptr;
    if (auto* own = dynamic_cast<CZNTFbdServices*>(const_cast<CZNTDoc*>(doc)))
        return own;
    return g_fbdFinder ? g_fbdFinder(doc) : nullptr;
}

void SetFbdServicesFinder(ZNTFbdServicesFinder finder)
{
    g_fbdFinder = finder;
}

} // namespace kal::logic
