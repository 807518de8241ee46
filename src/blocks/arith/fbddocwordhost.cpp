#include "blocks/arith/fbddocwordhost.h"

#include "blocks/arith/wordsource.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"

namespace kal::arith {

namespace {

constexpr unsigned kSignal = TypeCode::Sig;
constexpr unsigned kUserFunc = TypeCode::UserFunc;

class CZNTFbdDocWordHost : public CZNTWordInputHost {
public:
    CFBDDoc* mp_Doc = nullptr;

    CZNTBlockItem* mfpC_GetBlockItem(unsigned letter, unsigned number, int wndId) const override
    {
        // The document finds signals on its current sheet only; the sheet
        // asked about is current just for this lookup.
        const int previous = mp_Doc->mfi_GetWndId();
        mp_Doc->mf_SetWndId(wndId);
        CZNTBlockItem* item = mp_Doc->mfpC_GetBlockItem(letter, number);
        mp_Doc->mf_SetWndId(previous);
        return item;
    }

    bool mfb_GetConnectDeviceInfo(const CZNTBlockItem* block, int pin, unsigned& letter,
                                  unsigned& number) const override
    {
        return block && block->mfb_GetConnectDeviceInfo(pin, letter, number);
    }

    CZNTBlockItem* mfpC_GetConnectBlk(const CZNTBlockItem* block, int pin, int* farPin) const override
    {
        CZNTBlockItem* far = block ? block->mfpC_GetConnectBlk(pin) : nullptr;
        if (far && farPin)
            *farPin = block->mfi_GetConnectedPin(pin);
        return far;
    }

    CZNTBlockItem* mfpC_GetSubSheetSignal(const CZNTBlockItem* userFunc, int pin) const override
    {
        // A user function's number is its sub-sheet's; 0 would be the main
        // sheet, which stands behind no function.
        if (!userFunc || userFunc->IsA() != kUserFunc || userFunc->mfui_GetDeviceNo() == 0)
            return nullptr;
        const CFBDWnd* sheet = mp_Doc->mfpC_GetFBDWindow(int(userFunc->mfui_GetDeviceNo()));
        if (!sheet)
            return nullptr;
        const CZNTFbdIoRect* slot = sheet->mfpC_GetIoRectById(sheet->mfi_GetIoRectIdOfPin(pin));
        if (!slot || !slot->mfb_IsIconPresent())
            return nullptr;
        CZNTBlockItem* signal = slot->mfpC_GetItem();
        return signal && signal->IsA() == kSignal ? signal : nullptr;
    }

    bool mfb_IsPasting() const override { return mp_Doc->mfb_IsPasting(); }

    std::vector<CZNTBlockItem*> mf_GetBlockItemsInMapOrder() const override
    {
        std::vector<CZNTBlockItem*> items;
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
    if (!doc)
        return nullptr;
    adapter.mp_Doc = doc;
    return &adapter;
}

} // namespace kal::arith
