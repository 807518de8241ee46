// The rules a pasted signal or block meets before it joins the schematic:
// what the chosen controller can hold, user icons that still exist, the
// FBD program's item of the same number, and new numbers where the letter
// takes them. Data from another running copy of the program follows
// stricter rules, since its numbers mean nothing here.
#include "editor/hmiview.h"

#include "editor/pastecommon.h"
#include "kinds/blockkinds.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/messages.h"
#include "model/pin.h"
#include "platform/messageservice.h"
#include "platform/strings.h"

using kal::model::ShowError;

namespace {

// The controller of the program pasted into.
bool isSecondSeries(const CZNTDoc* doc)
{
    return doc->mfi_Series() == 1;
}

int controllerType(const CZNTDoc* doc)
{
    return doc->mfi_TargetPLC();
}

QString iconName(const CZNTBlockItem* block)
{
    return QString::fromLatin1(block->mfC_GetIconName());
}

// Link signals need the controller type with the link or the second series.
bool mfb_LinkAllowed(const CZNTDoc* doc, const CZNTBlockItem* block)
{
    if (controllerType(doc) == 2 || isSecondSeries(doc))
        return true;
    ShowError(33054, iconName(block));
    return false;
}

// A message shown only for the first object of a paste that earns it.
void showOncePerRun(unsigned id, ZNTPasteRun& run)
{
    if (run.shown.insert(id).second)
        ShowError(id);
}

// A plain message followed by the note that the block came from another copy.
void showForeign(unsigned id)
{
    kal::platform::ShowMessageText(kal::platform::LoadString(id) + kal::platform::LoadString(13277));
}

void showForeignPartner(const CZNTBlockItem* block)
{
    kal::platform::ShowMessage(13231, kal::platform::MessageIcon::None, kal::platform::MessageButtons::Ok,
                               QString::fromLatin1(block->mf_GetDeviceName()));
}

} // namespace

bool CHMIView::mfb_PasteItem(CZNTBlockItem* block, ZNTPasteRun& run)
{
    const unsigned letter = block->mfui_GetDeviceLetter();
    const int type = controllerType(mp_Doc);
    if ((letter == 'J' && type != 4 && type != 7) || (letter == 'P' && type != 5 && type != 8)) {
        showOncePerRun(12, run);
        return false;
    }
    const unsigned kind = block->IsA();
    if (!isSecondSeries(mp_Doc) && (IsSecondSeriesKind(int(kind)) || letter == 'J' || letter == 'P')) {
        showOncePerRun(13332, run);
        return false;
    }
    if (run.fromFbd)
        block->mf_DeletePins();
    CFBDDoc* fbd = mfpC_GetHmiDoc()->mfpC_GetFbd();
    if (kind == TypeCode::Sig && fbd && !fbd->mfb_IsValidUserSig(block))
        return false;
    return run.foreign ? mfb_InsertForeignItem(block, run) : mfb_InsertOwnItem(block, run);
}

// Adds `block` to the schematic under `id`; FALSE when the map refused it.
bool CHMIView::mfb_AddPastedItem(CZNTBlockItem* block, int id)
{
    block->mf_SetId(id);
    return mfpC_GetHmiDoc()->mf_AddBlockItem(id, block);
}

// A special output keeps its one id; the first needs the small controller
// with link or the second series, the others the second series.
bool CHMIView::mfb_AddSpecialOutput(CZNTBlockItem* block)
{
    const unsigned n = block->mfui_GetDeviceNo();
    if (!(isSecondSeries(mp_Doc) || (n == 1 && controllerType(mp_Doc) == 2))) {
        ShowError(33054, iconName(block));
        return false;
    }
    if (n < 1 || n > 4)
        return false;
    if (mfpC_GetHmiDoc()->mfpC_GetBlockItem(int(11200 + n))) {
        ShowError(61708);
        return false;
    }
    return mfb_AddPastedItem(block, int(11200 + n));
}

// A link signal under the next free link number of its direction.
bool CHMIView::mfb_AddLinkSignal(CZNTBlockItem* block)
{
    const unsigned letter = block->mfui_GetDeviceLetter();
    const int n = mfpC_GetHmiDoc()->mfi_GetFreeLinkSigNum(letter == 'A' ? 1 : 0);
    if (n < 0)
        return false;
    block->mf_SetDeviceInfo(letter, unsigned(n));
    return mfb_AddPastedItem(block, (letter == 'E' ? 10200 : 11400) + n);
}

// TRUE unless the FBD program holds another kind of block under this id.
bool CHMIView::mfb_CheckPartnerItem(CZNTBlockItem* block) const
{
    return kal::editor::mfb_CheckPartnerItem(mp_Doc, block);
}

bool CHMIView::mfb_InsertOwnItem(CZNTBlockItem* block, ZNTPasteRun& run)
{
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    const unsigned letter = block->mfui_GetDeviceLetter();
    const unsigned number = block->mfui_GetDeviceNo();
    const int id = block->mfi_GetId();
    switch (letter) {
    case 'A':
    case 'E':
        if (!mfb_LinkAllowed(mp_Doc, block))
            return false;
        if (!run.fromFbd)
            return mfb_AddLinkSignal(block);
        if (hmi->mfpC_GetBlockItem(id)) {
            showOncePerRun(13086, run);
            return false;
        }
        return mfb_CheckPartnerItem(block) && mfb_AddPastedItem(block, id);
    case 'I':
    case 'J':
    case 'O':
    case 'P':
        if (hmi->mfpC_GetBlockItem(id)) {
            showOncePerRun(13086, run);
            return false;
        }
        if (!mfb_CheckPartnerItem(block) || !mfb_AddPastedItem(block, id))
            return false;
        block->mf_UpdatePartnerItem(1);
        return true;
    case 'N': return mfb_AddSpecialOutput(block);
    case 'M':
        if ((number == 6 || number == 7) && controllerType(mp_Doc) != 2 && !isSecondSeries(mp_Doc)) {
            ShowError(33054, iconName(block));
            return false;
        }
        [[fallthrough]];
    case 'K': {
        const int fresh = hmi->mfi_CreateBlockItemsId(letter, 0, nullptr);
        return fresh >= 0 && mfb_AddPastedItem(block, fresh);
    }
    default: break;
    }
    if (run.fromFbd) {
        if (hmi->mfpC_GetBlockItem(id)) {
            showOncePerRun(13086, run);
            return false;
        }
        if (!mfb_CheckPartnerItem(block))
            return false;
        block->mf_ResetInputRefs();
        return mfb_AddPastedItem(block, id);
    }
    const int fresh = hmi->mfi_CreateBlockItemsId(letter, 0, nullptr);
    if (fresh < 0) {
        // The numbers are used up: nothing after this is pasted either.
        run.ended = true;
        return false;
    }
    block->mf_SetDeviceInfo(letter, unsigned(fresh));
    block->mf_ResetInputRefs();
    return mfb_AddPastedItem(block, fresh);
}

bool CHMIView::mfb_InsertForeignItem(CZNTBlockItem* block, ZNTPasteRun&)
{
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    const unsigned letter = block->mfui_GetDeviceLetter();
    const unsigned number = block->mfui_GetDeviceNo();
    switch (letter) {
    case 'A':
    case 'E':
        if (!mfb_LinkAllowed(mp_Doc, block))
            return false;
        return mfb_AddLinkSignal(block);
    case 'I':
    case 'O':
    case 'J':
    case 'P': return mfb_InsertForeignSignal(block);
    case 'N': return mfb_AddSpecialOutput(block);
    default: break;
    }
    if (letter == 'M' && ((number >= 6 && number <= 7 && controllerType(mp_Doc) != 2 && !isSecondSeries(mp_Doc)) ||
                          (number >= 8 && !isSecondSeries(mp_Doc)))) {
        ShowError(33054, iconName(block));
        return false;
    }
    const int fresh = hmi->mfi_CreateBlockItemsId(letter, 0, nullptr);
    if (fresh < 0)
        return false;
    if (letter == 'B')
        block->mf_SetDeviceInfo(letter, unsigned(fresh));
    return mfb_AddPastedItem(block, fresh);
}

// An input or output signal from another copy: it must fit the controller
// and match the FBD program's signal of that number.
bool CHMIView::mfb_InsertForeignSignal(CZNTBlockItem* sig)
{
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    CFBDDoc* fbd = hmi->mfpC_GetFbd();
    const unsigned letter = sig->mfui_GetDeviceLetter();
    const unsigned number = sig->mfui_GetDeviceNo();
    const bool input = letter == 'I' || letter == 'J';
    if (letter == 'I' || letter == 'O') {
        int inputs = 0, outputs = 0, expInputs = 0, expOutputs = 0;
        CFBDDoc::mf_CalculateIO(controllerType(mp_Doc), inputs, outputs, expInputs, expOutputs);
        const int count = input ? inputs + expInputs : outputs + expOutputs;
        if (int(number) > count) {
            const QString what = QStringLiteral("%1 %2").arg(count).arg(
                input ? QStringLiteral("Входные сигналы") : QStringLiteral("Выходные сигналы"));
            kal::platform::ShowMessageArgs(13274, {QString::fromLatin1(sig->mf_GetDeviceName()), what});
            return false;
        }
    }
    const int id = sig->mfi_GetId();
    CZNTBlockItem* partner = fbd ? fbd->mfpC_GetBlockItem(id) : nullptr;
    CZNTBlockItem* here = hmi->mfpC_GetBlockItem(id);
    if (!partner) {
        showForeignPartner(sig);
        return false;
    }
    const bool hereFree = !here || here->mfb_IsVacantSig();
    if (here && !hereFree) {
        showForeignPartner(sig);
        return false;
    }
    if (!partner->mfb_IsVacantSig() && partner->mfC_GetIconName() != sig->mfC_GetIconName()) {
        showForeignPartner(sig);
        return false;
    }
    if (sig->mfb_GetDeviceType() == 1) {
        const CZNTPin* pin = partner->mfb_IsVacantSig() ? partner->mfpC_GetPinObj(0) : nullptr;
        if (pin && pin->mfi_GetRawWireId() != -1) {
            showForeign(33026);
            return false;
        }
        if (number >= 9) {
            showForeign(13271);
            return false;
        }
    }
    if (here) {
        hmi->mf_RemoveBlockItem(id);
        delete here;
    }
    if (!mfb_AddPastedItem(sig, id))
        return false;
    if (partner->mfb_IsVacantSig())
        sig->mf_UpdatePartnerItem(1);
    return true;
}
