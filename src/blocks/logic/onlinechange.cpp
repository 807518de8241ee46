/*
 * Writes a block's parameters or one current value into the controller and turns the link's
 * negative answers into messages. Each write first finds the block to send, then opens a link that
 * lives for that one call, and reports true only when the controller accepted. The
 * write-protection check works on the document's own flag and needs no link.
 */
#include "blocks/logic/onlinechange.h"

#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/doc.h"
#include "model/messages.h"
#include "model/services.h"
#include "platform/strings.h"

namespace kal::logic {

namespace {

using kal::platform::MessageIcon;
using kal::platform::ShowMessage;

// A block of the schematic document is written through its FBD partner.
CZNTBlockItem* WritingBlock(CZNTBlockItem* block)
{
    // The partner block is found by the same id, so the two documents must keep their ids in step.
    // A schematic document without a partner gives null, and nothing is sent.
    CZNTDoc* doc = block->mfpC_GetDocument();
    if (!doc || doc->IsA() != TypeCode::HmiDoc)
        return block;
    CZNTDoc* fbd = doc->mfpC_GetPartnerDoc();
    return fbd ? fbd->mfpC_GetBlockItem(block->mfi_GetId()) : nullptr;
}

// The block's program's link, closed on every way out.
struct OpenLink {
    // open turns true only when a link service exists and its opening succeeded, so the destructor
    // never closes a link that was not opened.
    explicit OpenLink(CZNTBlockItem* block) : link(linkOf(block)) { open = link && link->mfb_Open(block); }
    static CZNTOnlineLinkService* linkOf(CZNTBlockItem* block)
    {
        CZNTDoc* doc = block->mfpC_GetDocument();
        return doc ? doc->mfr_Services().mp_OnlineLink : nullptr;
    }
    ~OpenLink()
    {
        if (open)
            link->mf_Close();
    }
    CZNTOnlineLinkService* link;
    bool open = false;
};

} // namespace

bool RefusedForWriteProtection(const CZNTBlockItem* block)
{
    const CZNTDoc* program = block ? block->mfpC_GetDocument() : nullptr;
    // A null block or one outside a document is not refused here; callers must test for null
    // themselves.
    return program && RefusedForWriteProtection(*program);
}

bool RefusedForWriteProtection(const CZNTDoc& program)
{
    if (program.mfr_ProgramData().mi_PLCWriteProtect.load() == 0)
        return false;
    kal::model::ShowError(13347);
    return true;
}

bool ChangeParamInCntr(CZNTBlockItem* block)
{
    CZNTBlockItem* target = block ? WritingBlock(block) : nullptr;
    if (!target)
        return false;
    // The link stays open until the function returns, so the link's own error is shown before it
    // is closed.
    OpenLink link(target);
    if (!link.open)
        return false;
    switch (link.link->mfi_ChangeParameter(target)) {
    case -3:
        kal::model::ShowError(13144);
        return false;
    case -2:
        ShowMessage(13122, MessageIcon::Information);
        return false;
    case -1:
        link.link->mf_ShowLinkError();
        return false;
    // Zero, positive numbers and unlisted negative ones all count as success.
    default:
        return true;
    }
}

bool ChangeCurValInCntr(CZNTBlockItem* block, int valueKind, int value)
{
    // The guard comes first so that a protected controller is refused before a link is opened. It
    // passes a null block, which the second test then catches.
    if (RefusedForWriteProtection(block) || !block)
        return false;
    CZNTBlockItem* target = WritingBlock(block);
    if (!target) {
        kal::model::ShowError(13216);
        return false;
    }
    OpenLink link(target);
    if (!link.open)
        return false;
    switch (link.link->mfi_ChangeCurrentValue(target, valueKind, value)) {
    case -4:
        // The controller can still answer that it is protected after the guard has passed, hence
        // the same message again.
        kal::model::ShowError(13347);
        return false;
    case -3:
        kal::model::ShowError(13142);
        return false;
    case -2:
        kal::model::ShowError(13141);
        return false;
    case -1:
        link.link->mf_ShowLinkError();
        return false;
    default:
        // The notice goes to the document of the block written, which for a schematic block is the
        // FBD partner.
        if (const CZNTDoc* doc = target->mfpC_GetDocument())
            doc->mf_ShowTimedMessage(kal::platform::LoadString(13173));
        return true;
    }
}

} // namespace kal::logic
