/*
 * Lets word blocks question an FBD document through the CZNTWordInputHost interface. Lookups of
 * blocks and wires go to the document's trace host, while the pasting state, the block list and
 * the map updates come from the document itself. The adapter holds nothing but the document
 * pointer, which FbdDocWordHost sets before handing the adapter out.
 */
#include "blocks/arith/fbddocwordhost.h"

#include "blocks/arith/wordsource.h"
#include "model/blockitem.h"
#include "model/fbddoc.h"

namespace kal::arith {

namespace {

class CZNTFbdDocWordHost : public CZNTWordInputHost {
public:
    // Not owned. The document must outlive the use of the adapter, as the methods that use it do
    // not test for null.
    CFBDDoc* mp_Doc = nullptr;

    const CZNTTraceHost* trace() const { return DocTraceHost(mp_Doc); }

    // The walk's lookups are the program model's own for the document.
    CZNTBlockItem* mfpC_GetBlockItem(unsigned letter, unsigned number, int wndId) const override
    {
        return trace()->mfpC_GetBlockItem(letter, number, wndId);
    }
    bool mfb_GetConnectDeviceInfo(const CZNTBlockItem* block, int pin, unsigned& letter,
                                  unsigned& number) const override
    {
        return trace()->mfb_GetConnectDeviceInfo(block, pin, letter, number);
    }
    CZNTBlockItem* mfpC_GetConnectBlk(const CZNTBlockItem* block, int pin, int* farPin) const override
    {
        return trace()->mfpC_GetConnectBlk(block, pin, farPin);
    }
    CZNTBlockItem* mfpC_GetSubSheetSignal(const CZNTBlockItem* userFunc, int pin) const override
    {
        return trace()->mfpC_GetSubSheetSignal(userFunc, pin);
    }

    bool mfb_IsPasting() const override { return mp_Doc->mfb_IsPasting(); }

    std::vector<CZNTBlockItem*> mf_GetBlockItemsInMapOrder() const override
    {
        std::vector<CZNTBlockItem*> items;
        // Entries without a block are left out, so callers get no null pointers.
        for (const auto& entry : mp_Doc->m_BlockItems)
            if (entry.value)
                items.push_back(entry.value);
        return items;
    }

    void mf_GenerateMapsForForge() override { mp_Doc->mf_GenerateMapsForForge(); }
    void mf_UpdateAfterForge() override { mp_Doc->mf_UpdateAfterForge(); }
    void mf_UpdateUserFuncComments(CZNTBlockItem* block) override
    {
        if (block)
            block->mf_UpdateUserFuncComments();
    }
};

} // namespace

CZNTWordInputHost* FbdDocWordHost(CFBDDoc* doc)
{
    // The blocks ask on the UI thread, one document at a time; one adapter
    // per thread serves, pointed at the document asked about.
    thread_local CZNTFbdDocWordHost adapter;
    // Returns before the adapter is touched, so it keeps the document it was last given.
    if (!doc)
        return nullptr;
    // A host obtained earlier on this thread is the same object and now answers for this document,
    // so callers should ask again rather than keep the pointer.
    adapter.mp_Doc = doc;
    return &adapter;
}

} // namespace kal::arith
