#pragma once
// CZNTOnlineLink: the online writes of a running program, each through a
// short-lived link of its own: forcing a signal by a click, and a block's
// parameters or current values changed from its dialog. The link goes to
// the simulated controller while simulating, else to the configured port.
#include "blocks/logic/onlinechange.h"
#include "linkbox/linkbox.h"
#include "model/onlineservices.h"

#include <functional>

class CZNTOnlineLink : public CZNTOnlineServices, public CZNTOnlineLinkService {
public:
    // The port of the current mode.
    static QString mfs_PortName();

    // ---- CZNTOnlineServices
    int mfi_WriteOwnDevice(CZNTBlockItem* block, int value) override;
    bool mfb_MonitoringRealController() const override;

    // ---- CZNTOnlineLinkService
    bool mfb_Open(CZNTBlockItem* block) override;
    int mfi_ChangeParameter(CZNTBlockItem* block) override;
    int mfi_ChangeCurrentValue(CZNTBlockItem* block, int valueKind, int value) override;
    void mf_ShowLinkError() override;
    void mf_Close() override;

private:
    CLinkbox mC_Link;
};
