// Finding blocks by comment or by device number, and renumbering. A match
// on another sheet opens that sheet; every match ends up selected in the
// view of its own sheet. Objects of the display manager cannot be shown,
// so meeting one ends the search with a message.
#include "editor/zntview.h"

#include "editor/searchdlgs.h"
#include "editor/undobuffer.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "platform/codepage.h"
#include "platform/messageservice.h"

#include <set>

namespace {

using kal::platform::MessageButtons;
using kal::platform::MessageIcon;

struct FindMessages {
    unsigned controlDisplay, displayBlock, nothing;
};

// TRUE when the match is a display-manager object: its message is shown
// (none for other objects there).
bool isDisplayManagerObject(const CZNTBlockItem* block, const FindMessages& texts)
{
    if (block->mfi_GetWndId() != CFBDDoc::kDispManagerWndId)
        return false;
    if (block->IsA() == TypeCode::ControlDisplay)
        kal::platform::ShowMessage(texts.controlDisplay, MessageIcon::None, MessageButtons::Ok);
    else if (block->IsA() == TypeCode::Display)
        kal::platform::ShowMessage(texts.displayBlock, MessageIcon::None, MessageButtons::Ok);
    return true;
}

} // namespace

// The view a match is shown in: this one in the schematic, else the view
// of the match's sheet (opened when needed; its selection emptied once).
CZNTView* CZNTView::mfpC_ViewForMatch(CZNTBlockItem* block, std::set<int>& opened)
{
    auto* fbd = dynamic_cast<CFBDDoc*>(mp_Doc);
    if (!fbd)
        return this;
    const int wnd = block->mfi_GetWndId();
    if (wnd != mfi_GetCurWndId() && opened.insert(wnd).second) {
        fbd->mf_OpenFbdWnd(wnd);
        if (CFBDWnd* sheet = fbd->mfpC_GetFBDWindow(wnd))
            if (auto* view = dynamic_cast<CZNTView*>(sheet->mfpC_GetView()))
                view->mfi_SelectObj(nullptr, false);
    }
    if (wnd == mfi_GetCurWndId())
        return this;
    CFBDWnd* sheet = fbd->mfpC_GetFBDWindow(wnd);
    return sheet ? dynamic_cast<CZNTView*>(sheet->mfpC_GetView()) : nullptr;
}

void CZNTView::mf_SelectMatches(const std::function<bool(const CZNTBlockItem*)>& matches, bool checkFirst,
                                unsigned controlDisplay, unsigned displayBlock, unsigned nothing)
{
    const FindMessages texts{controlDisplay, displayBlock, nothing};
    if (!mC_SelectionList.empty())
        mfi_SelectObj(nullptr, false);
    std::vector<CZNTBlockItem*> found;
    for (const auto& e : *mp_Doc->mf_GetBlockItemsMap())
        if (e.value && matches(e.value))
            found.push_back(e.value);
    const bool fbd = mp_Doc->IsA() == TypeCode::FbdDoc;
    std::set<int> opened;
    if (checkFirst && fbd) {
        for (CZNTBlockItem* block : found)
            if (isDisplayManagerObject(block, texts))
                return;
        for (CZNTBlockItem* block : found)
            mfpC_ViewForMatch(block, opened);
    }
    for (CZNTBlockItem* block : found) {
        if (fbd && !checkFirst && isDisplayManagerObject(block, texts))
            return;
        if (CZNTView* view = mfpC_ViewForMatch(block, opened)) {
            view->mfi_SelectObj(block, true);
            block->mf_ScrollIntoView(view);
        }
    }
    if (found.empty())
        kal::platform::ShowMessage(nothing, MessageIcon::Information, MessageButtons::Ok);
    mp_Doc->UpdateAllViews();
}

void CZNTView::OnFindByComment()
{
    CZNTCommentSearchDlg dlg(this);
    if (dlg.exec() != QDialog::Accepted || !mp_Doc)
        return;
    // Blanks around a comment do not count, on either side: a stray blank
    // typed in the search or stored with the block would otherwise make a
    // search find nothing.
    const QString text = dlg.mfC_GetComment().trimmed();
    mf_SelectMatches(
        [&text](const CZNTBlockItem* b) {
            return kal::platform::fromCp1251(b->mfC_GetComment()).trimmed().compare(text, Qt::CaseInsensitive) == 0;
        },
        false, 61775, 61776, 13093);
}

void CZNTView::OnFindByNumber()
{
    CZNTSignalSearchDlg dlg(this);
    if (dlg.exec() != QDialog::Accepted || !mp_Doc)
        return;
    unsigned letter = 0;
    int number = 0;
    dlg.mf_GetSignal(letter, number);
    mf_SelectMatches(
        [&](const CZNTBlockItem* b) {
            return b->mfui_GetDeviceLetter() == letter && b->mfui_GetDeviceNo() == unsigned(number);
        },
        true, 61773, 61774, 13094);
}

void CZNTView::OnRenumber()
{
    if (!mp_Doc || kal::platform::ShowMessage(13095, MessageIcon::Question, MessageButtons::YesNo) != kal::platform::IdYes)
        return;
    auto* fbd = dynamic_cast<CFBDDoc*>(mp_Doc->IsA() == TypeCode::FbdDoc ? mp_Doc : mp_Doc->mfpC_GetPartnerDoc());
    if (!fbd)
        return;
    for (const auto& e : *fbd->mf_GetBlockItemsMap())
        if (e.value && e.value->mfi_GetWndId() == CFBDDoc::kDispManagerWndId) {
            kal::platform::ShowMessage(61772, MessageIcon::None, MessageButtons::Ok);
            return;
        }
    fbd->mf_RenumberBlocks();
    fbd->mf_RenumberConnectObjs();
    fbd->mf_UpdateReNumBlk();
    mp_Doc->SetModifiedFlag();
    fbd->UpdateAllViews();
    if (CZNTDoc* partner = fbd->mfpC_GetPartnerDoc())
        partner->UpdateAllViews();
}
