#include "blocks/logic/fbddocservices.h"

#include "blocks/logic/fbdservices.h"
#include "model/blockitem.h"
#include "model/fbddoc.h"

namespace kal::logic {

namespace {

class CZNTFbdDocAdapter : public CZNTFbdServices {
public:
    CFBDDoc* mp_Doc = nullptr;

    int mfb_GetBoolOperator() const override { return mp_Doc->mfb_GetBoolOperator(); }
    void mf_SetBoolOperator(int style) override { mp_Doc->mf_SetBoolOperator(style); }
    void mf_GenerateMapsForForge() override { mp_Doc->mf_GenerateMapsForForge(); }
    void mf_UpdateAfterForge() override { mp_Doc->mf_UpdateAfterForge(); }
    bool mfb_IsGeneratingCode() const override { return mp_Doc->mfb_IsGeneratingCode(); }
    void mf_UpdateUserFuncComments(CZNTBlockItem* block) override
    {
        if (block)
            block->mf_UpdateUserFuncComments();
    }
};

} // namespace

CZNTFbdServices* FbdDocServices(const CZNTDoc* doc)
{
    // One program is open at a time and the blocks ask on the UI thread
    // only, so one adapter serves, pointed at the document asked about.
    static CZNTFbdDocAdapter adapter;
    auto* fbd = dynamic_cast<CFBDDoc*>(const_cast<CZNTDoc*>(doc));
    if (!fbd)
        return nullptr;
    adapter.mp_Doc = fbd;
    return &adapter;
}

} // namespace kal::logic
