/*
 * Lets the user add one new time switch to the design and keeps a plain pointer to it. Checking
 * the box takes a place in the selection count, creates the item and enables the button;
 * unchecking deletes the item and gives the place back. GetSelection passes the item on, while
 * ClearSelection only forgets it.
 */
#include "wizard/ui/timeswitchtab.h"

#include "wizard/model/blockset.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/ui/dialogunits.h"
#include "wizard/ui/signalpages.h"

#include <QCheckBox>

CTimeSwitchTab::CTimeSwitchTab(CSelectSignalPage* page) : CSignalTab(TimeSwitch, page)
{
    setObjectName(QStringLiteral("IDD_24614"));
    const CWizDialogUnits du(this);
    mp_Create = new QCheckBox(QStringLiteral("Create New TimeSwitch"), this);
    mp_Create->setObjectName(QString::number(kCreateCheck));
    mp_Create->setGeometry(du.Rect(20, 40, 150, 12));
    // Only the user's clicks make or drop the time switch.
    connect(mp_Create, &QCheckBox::clicked, this, &CTimeSwitchTab::CreateToggled);
    mp_Set = new QPushButton(QStringLiteral("Set New TimeSwitch"), this);
    mp_Set->setObjectName(QString::number(kSetButton));
    mp_Set->setGeometry(du.Rect(20, 64, 90, 14));
    mp_Set->setAutoDefault(false);
    mp_Set->setEnabled(false);
    connect(mp_Set, &QPushButton::clicked, this, &CTimeSwitchTab::EditTimeSwitch);
    resize(du.Size(195, 140));
}

void CTimeSwitchTab::CreateToggled(bool on)
{
    CWizBlockSet* design = Design();
    if (on) {
        CWizBlockItem* item = nullptr;
        // The place is taken before the item is made, so a failed creation has to give it back.
        if (IncSelect()) {
            item = design ? design->CreateItem(2010) : nullptr;
            if (!item)
                DecSelect();
        } else {
            ShowLimitReached();
            mp_Create->setEnabled(false);
        }
        mp_Item = item;
        // The click has already set the check mark, so it is taken back when no item was made.
        // setChecked does not emit clicked, so this method is not entered again.
        mp_Create->setChecked(item != nullptr);
        mp_Set->setEnabled(item != nullptr);
        if (item)
            ReportCount(1);
        return;
    }
    if (mp_Item && design)
        design->DeleteItem(mp_Item);
    // Dropped with the deletion, since EditTimeSwitch and GetSelection use the pointer whenever it
    // is not null.
    mp_Item = nullptr;
    ReportCount(0);
    mp_Set->setEnabled(false);
    DecSelect();
}

void CTimeSwitchTab::EditTimeSwitch()
{
    if (mp_Item && Design())
        mp_Item->EditParam(Design()->GetCircuitMap(), this);
}

void CTimeSwitchTab::Shown()
{
    // At the limit the box stays usable while this tab holds an item, because unchecking it is how
    // the user frees that place.
    mp_Create->setEnabled(GetSelectCount() < GetMaxSelect() || mp_Item);
}

void CTimeSwitchTab::GetSelection(CWizMapWWToOb* map)
{
    if (mp_Item)
        map->SetAt(mp_Item->GetDeviceCode(), mp_Item->GetDeviceNumber(), mp_Item);
}

// The time switch stays in the design; the other tabs of the page reset
// the shared count.
void CTimeSwitchTab::ClearSelection()
{
    mp_Item = nullptr;
    mp_Set->setEnabled(false);
    mp_Create->setChecked(false);
}
