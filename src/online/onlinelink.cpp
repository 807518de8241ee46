#include "online/onlinelink.h"

#include "online/tapiline.h"

#include "app/errormessages.h"
#include "linkbox/plcdevice.h"
#include "model/blockitem.h"
#include "model/doc.h"

QString CZNTOnlineLink::mfs_PortName()
{
    return CZNTDoc::mfb_IsSimulating() ? QStringLiteral("SIM1") : CZNTDoc::mfs_GetCommPort();
}

bool CZNTOnlineLink::mfb_MonitoringRealController() const
{
    // Monitoring always watches a controller on a port; the simulator runs
    // in the simulation mode.
    return CZNTDoc::mfb_IsMonitoring();
}

int CZNTOnlineLink::mfi_WriteOwnDevice(CZNTBlockItem* block, int value)
{
    if (!block || CZNTDoc::mfb_IsEditMode())
        return -1;
    if (!mfb_Open(block))
        return -1;
    tagPLCDev device;
    device.letter = std::int32_t(block->mfui_GetDeviceLetter());
    device.number = std::int32_t(block->mfui_GetDeviceNo());
    int result = 0;
    if (block->mfb_GetDeviceType() == 1) {
        result = mC_Link.SetWordDevices(&device, &value, 1);
    } else {
        const std::uint8_t bit = value ? 1 : 0;
        result = mC_Link.SetBitDevices(&device, &bit, 1);
    }
    if (result == -1)
        mf_ShowLinkError();
    mf_Close();
    return result;
}

bool CZNTOnlineLink::mfb_Open(CZNTBlockItem*)
{
    mf_Close();
    if (OpenControllerLink(mC_Link, mfs_PortName()) == 0)
        return true;
    mf_ShowLinkError();
    mf_Close();
    return false;
}

int CZNTOnlineLink::mfi_ChangeParameter(CZNTBlockItem* block)
{
    return mC_Link.ChangeParameter(block);
}

int CZNTOnlineLink::mfi_ChangeCurrentValue(CZNTBlockItem* block, int valueKind, int value)
{
    return mC_Link.ChangeCurrentValue(block, valueKind, value);
}

void CZNTOnlineLink::mf_ShowLinkError()
{
    const int code = mC_Link.GetCommError();
    mC_Link.ClearCommError();
    ShowCommError(code);
}

void CZNTOnlineLink::mf_Close()
{
    if (mC_Link.mfb_IsOpen())
        mC_Link.Close();
}
