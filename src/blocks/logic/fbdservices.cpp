/*
 * Finds the FBD services of a document, asking the document itself before the installed finder,
 * and falls back to the document's host for the code-generation flag.
 */
#include "blocks/logic/fbdservices.h"

#include "kinds/typecodes.h"
#include "model/doc.h"
#include "model/fbdhost.h"

namespace kal::logic {

namespace {
ZNTFbdServicesFinder g_fbdFinder = nullptr;
} // namespace

CZNTFbdServices* FbdServices(const CZNTDoc* doc)
{
    if (!doc || doc->IsA() != TypeCode::FbdDoc)
        return nullptr;
    if (auto* own = dynamic_cast<CZNTFbdServices*>(const_cast<CZNTDoc*>(doc)))
        return own;
    return g_fbdFinder ? g_fbdFinder(doc) : nullptr;
}

bool IsGeneratingCode(const CZNTDoc* doc)
{
    if (CZNTFbdServices* services = FbdServices(doc))
        return services->mfb_IsGeneratingCode();
    CZNTFbdHost* host = doc && doc->IsA() == TypeCode::FbdDoc ? mfpC_FbdHostOf(doc) : nullptr;
    return host && host->mfb_IsGeneratingCode();
}

void SetFbdServicesFinder(ZNTFbdServicesFinder finder)
{
    // One finder serves the whole process; a new one replaces the last, and null removes it.
    g_fbdFinder = finder;
}

} // namespace kal::logic
