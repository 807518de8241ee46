#pragma once
// The last page: the designed circuit runs in the simulated controller;
// clicking an input switches it, and the circuit shows the live states and
// values.
#include "wizard/ui/circuitpage.h"

#include <memory>

class CWizMonitorThread;

class CSimulateSettingsPage : public CCircuitSettingPage {
    Q_OBJECT
public:
    CSimulateSettingsPage();
    ~CSimulateSettingsPage() override;

    bool OnSetActive() override;
    bool OnKillActive(bool forward) override;
    CWizMonitorThread* Thread() const { return mp_Thread.get(); }

protected:
    bool CreateControls() override;
    void OnItemClick(Qt::KeyboardModifiers, CWizBlockItem* item) override;
    bool DrawsMarks() const override { return true; }

private:
    std::unique_ptr<CWizMonitorThread> mp_Thread;
};
