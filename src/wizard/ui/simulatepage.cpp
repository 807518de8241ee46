/*
 * Runs the circuit on one worker, made when the sheet first creates the page and kept until the
 * page is destroyed. Each activation loads the circuit again before monitoring starts, so changes
 * made on earlier pages are taken up, and leaving the page stops the monitoring. Clicks on items
 * go to the same worker.
 */
#include "wizard/ui/simulatepage.h"

#include "model/fbddoc.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/trial/monitorthread.h"

CSimulateSettingsPage::CSimulateSettingsPage() : CCircuitSettingPage(ItemMode) {}

// The worker is stopped and joined here, while the design still exists.
CSimulateSettingsPage::~CSimulateSettingsPage() = default;

bool CSimulateSettingsPage::CreateControls()
{
    mp_Thread = std::make_unique<CWizMonitorThread>(GetDocument()->mfi_ControllerType());
    mp_Thread->SetCircuitMap(Circuit());
    mp_Thread->SetNotifyWindow(this);
    mp_Thread->CreateThread();
    return true;
}

bool CSimulateSettingsPage::OnSetActive()
{
    if (mp_Thread) {
        mp_Thread->LoadCircuit();
        mp_Thread->MonitorStart();
    }
    return CCircuitSettingPage::OnSetActive();
}

bool CSimulateSettingsPage::OnKillActive(bool forward)
{
    if (mp_Thread)
        mp_Thread->MonitorStop();
    return CCircuitSettingPage::OnKillActive(forward);
}

void CSimulateSettingsPage::OnItemClick(Qt::KeyboardModifiers, CWizBlockItem* item)
{
    // A click that hit no item, or an item with device code 'M', does not reach the worker.
    if (mp_Thread && item && item->GetDeviceCode() != 'M')
        mp_Thread->ClickItem(item);
}
