#pragma once
// CZNTOnlineLink: the online writes of a running program, each through a
// short-lived link of its own: forcing a signal by a click, and a block's
// parameters or current values changed from its dialog. The link goes to
// the simulated controller while simulating, else to the configured port.
#include "blocks/logic/onlinechange.h"
#include "linkbox/linkbox.h"
#include "model/onlineservices.h"

#include <functional>

class CFBDDoc;
class CZNTDoc;
class CZNTDocHost;
class CZNTRunState;

class CZNTOnlineLink : public CZNTOnlineServices, public CZNTOnlineLinkService {
public:
    // `host` is the main window, whose port the link uses; `runState` says
    // which mode runs.
    CZNTOnlineLink(const CZNTDocHost& host, const CZNTRunState& runState) : mr_Host(host), mr_RunState(runState) {}

    // The port of the current mode.
    QString mfs_PortName() const;

    // The controller clock and date format for `program`; TRUE on success,
    // else after the message. Outside simulation the telephone line is made
    // ready first.
    bool mfb_WriteClockToCntr(CZNTDoc& program, int year, int month, int day, int hour, int minute, int second,
                              int dateFormat);
    bool mfb_WriteDateFormatToCntr(const CZNTDoc& program, int format);
    std::function<bool()> mfn_ConnectPhoneLine;

    // ---- CZNTOnlineServices
    int mfi_WriteOwnDevice(CZNTBlockItem* block, int value) override;
    bool mfb_MonitoringRealController() const override;
    void mf_ReadWriteProtection(const CZNTDoc& program) override;

    // ---- CZNTOnlineLinkService
    bool mfb_Open(CZNTBlockItem* block) override;
    int mfi_ChangeParameter(CZNTBlockItem* block) override;
    int mfi_ChangeCurrentValue(CZNTBlockItem* block, int valueKind, int value) override;
    void mf_ShowLinkError() override;
    void mf_Close() override;
    bool mfb_WriteRadioClockToCntr(const CFBDDoc& doc) override;

private:
    // A clock or date-format write goes only to a controller of the program's series.
    bool mfb_CheckModel(int series);
    bool mfb_OpenForDocument(const CZNTDoc& program);
    // Opens the link to a controller of `controllerType` for `program` (or
    // none); FALSE after the message.
    bool mfb_OpenFor(int controllerType, const CZNTDoc* program);

    const CZNTDocHost& mr_Host;
    const CZNTRunState& mr_RunState;
    CLinkbox mC_Link;
};
