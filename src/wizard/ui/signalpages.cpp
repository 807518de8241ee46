/*
 * Lets the user pick signals on tabs and carries the choice between the tabs and the design. A
 * common base owns the tabs and a count of selected signals per tab type; the derived pages turn
 * those counts into the state of Back and Next. On activation a page sets the selection limit,
 * selects what the design holds and then calls the base. On leaving it reads the tabs into the
 * design first and calls the base last, because the base clears the selection.
 */
#include "wizard/ui/signalpages.h"

#include "platform/messageservice.h"
#include "platform/strings.h"
#include "wizard/model/blockset.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizpin.h"
#include "wizard/ui/dialogunits.h"
#include "wizard/ui/signaltabs.h"
#include "wizard/ui/timeswitchtab.h"
#include "wizard/ui/wizardsheet.h"

#include <QTabWidget>

using kal::platform::MessageButtons;
using kal::platform::MessageIcon;

// ---------------------------------------------------------------- base

CSelectSignalPage::CSelectSignalPage() = default;
CSelectSignalPage::~CSelectSignalPage() = default;

void CSelectSignalPage::AddTab(int type)
{
    // The order of the AddTab calls is the order of the tabs, and it fixes the positions
    // GetGuidanceOffset counts with.
    mC_Counts[type] = 0;
    if (type == CSignalTab::Internal)
        mC_Tabs.push_back(new CInternalSignalTab(this));
    else if (type == CSignalTab::TimeSwitch)
        mC_Tabs.push_back(new CTimeSwitchTab(this));
    else
        mC_Tabs.push_back(new CTerminalTab(type, this));
}

bool CSelectSignalPage::CreateControls()
{
    const CWizDialogUnits du(this);
    mp_TabCtrl = new QTabWidget(this);
    mp_TabCtrl->setObjectName(QStringLiteral("53251"));
    mp_TabCtrl->setGeometry(du.Rect(7, 22, 201, 152));
    for (CSignalTab* tab : mC_Tabs) {
        mp_TabCtrl->addTab(tab, tab->Title());
        tab->Open();
    }
    // Connected after the loop because adding the first tab already makes it current, which would
    // call Shown on a tab not yet opened.
    connect(mp_TabCtrl, &QTabWidget::currentChanged, this, [this](int position) {
        if (position >= 0 && position < TabCount()) {
            Tab(position)->Shown();
            ShowGuidance(0); // the page's offset counts the current tab
        }
    });
    return true;
}

bool CSelectSignalPage::OnSetActive()
{
    if (!mp_TabCtrl || mp_TabCtrl->currentIndex() >= TabCount())
        return false;
    // The derived pages call this after selecting their signals, so Shown runs with the selection
    // in place. The max covers an index of -1, when no tab is current.
    if (CSignalTab* tab = Tab(std::max(0, mp_TabCtrl->currentIndex())))
        tab->Shown();
    return CZNTWizardPage::OnSetActive();
}

bool CSelectSignalPage::OnKillActive(bool forward)
{
    for (CSignalTab* tab : mC_Tabs)
        tab->ClearSelection();
    for (auto& [type, count] : mC_Counts)
        count = 0;
    return CZNTWizardPage::OnKillActive(forward);
}

int CSelectSignalPage::GetGuidanceOffset() const
{
    // Each tab has a block of 32 guidance numbers. The third tab (index 2) with a page offset of
    // 640 gives 32 * 2 + 640 = 704.
    return 32 * std::max(0, mp_TabCtrl ? mp_TabCtrl->currentIndex() : 0) + mi_GuidanceOffset;
}

bool CSelectSignalPage::SelectInTabs(CWizBlockItem* item)
{
    // The first tab that accepts the item ends the search; false means no tab has it.
    for (CSignalTab* tab : mC_Tabs)
        if (tab->SelectSignal(item))
            return true;
    return false;
}

void CSelectSignalPage::OnSelectCount(int type, int count)
{
    // The count replaces the tab's former one and is not added to it, so a repeated report does no
    // harm to CountSum.
    mC_Counts[type] = count;
}

int CSelectSignalPage::CountSum() const
{
    int sum = 0;
    for (const auto& [type, count] : mC_Counts)
        sum += count;
    return sum;
}

// ---------------------------------------------------------------- page 1

COutputSignalPage::COutputSignalPage()
{
    AddTab(CSignalTab::OutputTerminals);
}

void COutputSignalPage::UpdateButtons()
{
    // This page has no internal tab, so the second lookup adds an entry of 0. A total above 1
    // leaves the buttons as they are.
    const int total = mC_Counts[CSignalTab::OutputTerminals] + mC_Counts[CSignalTab::Internal];
    if (!GetSheet())
        return;
    if (total == 0)
        GetSheet()->EnableButtons(0);
    else if (total == 1)
        GetSheet()->EnableButtons(CZNTWizardSheet::NextOn);
}

bool COutputSignalPage::OnSetActive()
{
    // The limit is static and so shared by the tabs of all pages, which is why each page sets its
    // own before it selects anything.
    CSignalTab::SetMaxSelect(1);
    CWizBlockSet* design = GetDesignSet();
    if (design && design->GetCircuitMap()->GetOutputItem())
        SelectInTabs(design->GetCircuitMap()->GetOutputItem());
    else
        ShowGuidance(0);
    UpdateButtons();
    return CSelectSignalPage::OnSetActive();
}

void COutputSignalPage::OnSelectCount(int type, int count)
{
    CSelectSignalPage::OnSelectCount(type, count);
    UpdateButtons();
}

bool COutputSignalPage::OnKillActive(bool forward)
{
    // Going back leaves the design's output alone. Going forward, one association is enough since
    // the limit is 1, and an empty selection changes nothing.
    if (forward) {
        CWizMapWWToOb selection;
        for (int i = 0; i < TabCount(); ++i)
            Tab(i)->GetSelection(&selection);
        auto pos = selection.GetStartPosition();
        if (pos) {
            unsigned a = 0, b = 0;
            CWizObject* value = nullptr;
            selection.GetNextAssoc(pos, a, b, value);
            // A No to discarding the design keeps the design as it was.
            if (CWizBlockSet* design = GetDesignSet())
                design->SetOutputItem(static_cast<CWizBlockItem*>(value));
        }
    }
    return CSelectSignalPage::OnKillActive(forward);
}

bool COutputSignalPage::CanClearTerminal(CWizBlockItem* item)
{
    CWizBlockSet* design = GetDesignSet();
    // Clearing the terminal that is the circuit's output also takes the output from the design, so
    // the answer of SetOutputItem decides whether it may be cleared.
    if (design && item == design->GetOutputItem())
        return design->SetOutputItem(nullptr);
    return true;
}

// ---------------------------------------------------------------- drive pages

CDriveSignalPage::CDriveSignalPage(int input) : mi_Input(input)
{
    AddTab(CSignalTab::InputTerminals);
    AddTab(CSignalTab::OutputTerminals);
    AddTab(CSignalTab::Internal);
    AddTab(CSignalTab::TimeSwitch);
}

bool CDriveSignalPage::OnSetActive()
{
    CWizBlockSet* design = GetDesignSet();
    const int slots = design ? design->GetNoOfDriveSlots(mi_Input) : 0;
    if (slots == 0)
        return false; // always active, or no such input: skipped
    CSignalTab::SetMaxSelect(slots);
    int d = 0;
    // Each chain input owns four keys: input 0 has 0 to 3, input 1 has 4 to 7.
    for (const auto& [key, item] : design->DriveItems(4 * mi_Input, 4 * mi_Input + 3)) {
        SelectInTabs(item);
        ++d;
    }
    // The offset is reset on each activation, so the single-input guidance does not linger if the
    // chain has changed.
    mi_GuidanceOffset = 0;
    if (mi_Input == 0 && GetSheet() && GetSheet()->GetFuncChain()->GetNoOfInputs() == 1) {
        GetSheet()->setWindowTitle(kal::platform::LoadString(32711));
        mi_GuidanceOffset = 640;
    }
    if (GetSheet())
        GetSheet()->EnableButtons(d > 0 ? CZNTWizardSheet::BackOn | CZNTWizardSheet::NextOn : CZNTWizardSheet::BackOn);
    return CSelectSignalPage::OnSetActive();
}

void CDriveSignalPage::OnSelectCount(int type, int count)
{
    CSelectSignalPage::OnSelectCount(type, count);
    // The buttons belong to the sheet and are shared by its pages, so a count reported while this
    // page is hidden is stored without touching them.
    if (GetSheet() && isVisible())
        GetSheet()->EnableButtons(CountSum() > 0 ? CZNTWizardSheet::BackOn | CZNTWizardSheet::NextOn
                                                 : CZNTWizardSheet::BackOn);
}

bool CDriveSignalPage::OnKillActive(bool forward)
{
    CWizBlockSet* design = GetDesignSet();
    if (design) {
        CWizBlockItemMap selection;
        for (int i = 0; i < TabCount(); ++i)
            Tab(i)->GetSelection(&selection);
        // Dropped signals are removed before new ones are added, so their slots are free again:
        // with one slot, replacing A by B needs A gone first. Unlike the output page, this happens
        // in both directions.
        for (const auto& [key, item] : design->DriveItems(4 * mi_Input, 4 * mi_Input + 3))
            if (!selection.FindSameItem(item))
                design->RemoveDriveSignal(item, mi_Input);
        for (CWizBlockItem* item : selection.Items()) {
            if (design->IsDriveSignal(item, 4 * mi_Input, 4 * mi_Input + 3))
                continue;
            // The signal stands in for a pulse item and is connected through it. Its entry is
            // erased first, or the loop below would delete the pulse item now in use.
            if (const auto it = mC_PulseInputs.find(item); it != mC_PulseInputs.end()) {
                CWizBlockItem* pulse = it->second;
                mC_PulseInputs.erase(it);
                design->AddDriveSignalVia(item, pulse, mi_Input);
            } else {
                design->AddDriveSignal(item, mi_Input);
            }
        }
        // Pulse items whose input signal was dropped again leave the design.
        for (const auto& [input, pulse] : mC_PulseInputs)
            design->DeleteItem(pulse);
        mC_PulseInputs.clear();
    }
    return CSelectSignalPage::OnKillActive(forward);
}

bool CDriveSignalPage::CanClearTerminal(CWizBlockItem* item)
{
    CWizBlockSet* design = GetDesignSet();
    // The output terminal cannot be cleared from a drive page; only the output page does that.
    if (design && item == design->GetOutputItem()) {
        kal::platform::ShowCaptionedMessage(24704, 24660, MessageIcon::Warning);
        return false;
    }
    return true;
}

// A pulse item cannot drive a chain input; its own input signal can.
bool CDriveSignalPage::CanSelectSignal(CWizBlockItem* item)
{
    CWizBlockSet* design = GetDesignSet();
    if (!design)
        return false;
    // The logical condition that belongs to the other chain input may not drive this one.
    if (item == design->GetCondition(mi_Input == 0 ? 1 : 0)) {
        kal::platform::ShowMessage(24705, MessageIcon::Warning);
        return false;
    }
    // Items other than pulse items are accepted here. From here on each path returns false, so the
    // pulse item itself is not selected.
    if (item->IsA() != 2005)
        return true;
    CWizPin* pin = item->GetPinObj(item->GetInputPinNo());
    if (!pin || !pin->IsConnected()) {
        kal::platform::ShowMessage(24708, MessageIcon::Warning);
        return false;
    }
    // A pulse item that already feeds one of the four pins of either condition is in use and is
    // refused.
    if (design->GetCircuitMap()->FindSameItem(item))
        for (int n : {0, 1})
            if (CWizBlockItem* condition = design->GetCondition(n))
                for (int p = 0; p < 4; ++p)
                    if (design->FindConnected(condition, p) == item) {
                        kal::platform::ShowMessage(24705, MessageIcon::Warning);
                        return false;
                    }
    if (kal::platform::ShowMessage(24709, MessageIcon::Question, MessageButtons::YesNo) != kal::platform::IdYes)
        return false;
    // The source is looked up among the design's connections first, then through GetConnectedItem.
    CWizBlockItem* source = design->FindPinConnected(pin);
    if (!source)
        source = design->GetConnectedItem(pin);
    if (!source) {
        kal::platform::ShowMessage(24707, MessageIcon::Warning);
        return false;
    }
    if (source->IsIOSignal() && source->GetOperationFlag() == CWizBlockItem::DeviceItem) {
        kal::platform::ShowMessage(24708, MessageIcon::Warning);
        return false;
    }
    // The pair is kept until OnKillActive, which connects the source through this pulse item or
    // deletes the pulse item if the source was deselected.
    mC_PulseInputs[source] = item;
    SelectInTabs(source);
    return false;
}
