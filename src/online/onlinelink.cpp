/*
 * Carries single requests from the program to the controller. The write methods open the link,
 * make one exchange, report a failure and close again. mfb_OpenFor is the common way in;
 * mfb_OpenForDocument adds the phone line before it and the model check after it.
 * mfi_ChangeParameter and mfi_ChangeCurrentValue open nothing themselves, so the caller has to
 * open the link before them and close it afterwards.
 */
#include "online/onlinelink.h"

#include "appstate/runstate.h"
#include "online/tapiline.h"

#include "online/errormessages.h"
#include "kinds/programheader.h"
#include "linkbox/linkencoder.h"
#include "linkbox/plcdevice.h"
#include "linkbox/plcdiagnosis.h"
#include "linkbox/portmap.h"
#include "model/messages.h"
#include "platform/strings.h"
#include "model/blockitem.h"
#include "model/doc.h"
#include "model/dochost.h"
#include "model/fbddoc.h"
#include "online/plcaccess.h"

#include <algorithm>
#include <mutex>

QString CZNTOnlineLink::mfs_PortName() const
{
    // The simulator is reached under a port name of its own, so the same opening code serves both
    // cases.
    return mr_RunState.mfb_IsSimulating() ? QStringLiteral("SIM1") : mr_Host.mfs_GetCommPort();
}

bool CZNTOnlineLink::mfb_MonitoringRealController() const
{
    // Monitoring always watches a controller on a port; the simulator runs
    // in the simulation mode.
    return mr_RunState.mfb_IsMonitoring();
}

void CZNTOnlineLink::mf_ReadWriteProtection(const CZNTDoc& program)
{
    // Opening the link reads the controller's diagnosis, which carries the
    // write protection; the link closes at once.
    CZNTPLCAccess access(mr_Host.mfs_GetCommPort(), nullptr, program.mfi_ControllerType(), &program);
}

int CZNTOnlineLink::mfi_WriteOwnDevice(CZNTBlockItem* block, int value)
{
    // A missing block or one in edit mode gives -1 like a link failure, but without a message.
    if (!block || block->mfb_IsEditMode())
        return -1;
    if (!mfb_Open(block))
        return -1;
    tagPLCDev device;
    device.letter = std::int32_t(block->mfui_GetDeviceLetter());
    device.number = std::int32_t(block->mfui_GetDeviceNo());
    int result = 0;
    // Type 1 is written as a word with the full value, any other type as a single bit.
    if (block->mfb_GetDeviceType() == 1) {
        result = mC_Link.SetWordDevices(&device, &value, 1);
    } else {
        const std::uint8_t bit = value == 1 ? 1 : 0; // only 1 sets a bit
        result = mC_Link.SetBitDevices(&device, &bit, 1);
    }
    // Only -1 brings up a message here; other codes go back to the caller unannounced.
    if (result == -1)
        mf_ShowLinkError();
    mf_Close();
    return result;
}

bool CZNTOnlineLink::mfb_Open(CZNTBlockItem* block)
{
    // Without a block or its document, the link keeps the controller type it was last given and
    // gets no write protection flag.
    const CZNTDoc* program = block ? block->mfpC_GetDocument() : nullptr;
    return mfb_OpenFor(program ? program->mfi_ControllerType() : mC_Link.mfi_ControllerType(), program);
}

bool CZNTOnlineLink::mfb_OpenFor(int controllerType, const CZNTDoc* program)
{
    // Ends an earlier opening first, so that its connection and its program's flag do not carry
    // over. The flag set below is a pointer into the program, which must therefore stay alive
    // until the link lets go of it.
    mf_Close();
    mC_Link.mf_SetControllerType(controllerType);
    // The link outlives the programs it opens for: each opening hands in
    // the program's flag anew, and closing lets go of it.
    mC_Link.mf_SetWriteProtection(program ? &program->mfr_ProgramData().mi_PLCWriteProtect : nullptr);
    const QString port = mfs_PortName();
    const int result = OpenControllerLink(mC_Link, port);
    if (result == 0)
        return true;
    // An open answers its error without storing it in the link.
    ShowCommError(result, kal::link::PortDeviceLabel(port));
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
    // The code is read before it is cleared, and cleared so that a later failure does not show
    // this one again.
    const int code = mC_Link.GetCommError();
    mC_Link.ClearCommError();
    ShowCommError(code, kal::link::PortDeviceLabel(mfs_PortName()));
}

void CZNTOnlineLink::mf_Close()
{
    if (mC_Link.mfb_IsOpen())
        mC_Link.Close();
    // Done even when the link is not open, so that closing after a failed opening also drops the
    // pointer into the program.
    mC_Link.mf_SetWriteProtection(nullptr);
}

// The order matters: a refused phone connection ends the attempt before the port is opened, and
// the model is read only over an open link. When the model check fails the link is still open,
// which is why callers close it on false as well.
bool CZNTOnlineLink::mfb_OpenForDocument(const CZNTDoc& program)
{
    if (!mr_RunState.mfb_IsSimulating() && mfn_ConnectPhoneLine && !mfn_ConnectPhoneLine())
        return false;
    return mfb_OpenFor(program.mfi_ControllerType(), &program) && mfb_CheckModel(program.mfi_Series());
}

bool CZNTOnlineLink::mfb_CheckModel(int series)
{
    // Only a real controller on the port is checked; a running mode already did.
    if (!mr_RunState.mfb_IsEditMode())
        return true;
    // The diagnosis supplies the model text, which must equal the one stored for the program's
    // series. A failed read shows the link's error, a different model its own message.
    CPLCDiagnosis diagnosis;
    if (mC_Link.ReadDiagnosis(&diagnosis) != 0) {
        mf_ShowLinkError();
        return false;
    }
    const unsigned model = series == 1 ? 32535 : 32527;
    if (diagnosis.mC_Model != kal::platform::LoadString(model)) {
        kal::model::ShowError(13210);
        return false;
    }
    return true;
}

bool CZNTOnlineLink::mfb_WriteClockToCntr(CZNTDoc& program, int year, int month, int day, int hour, int minute,
                                          int second, int dateFormat)
{
    if (!mfb_OpenForDocument(program)) {
        mf_Close();
        return false;
    }
    const int result = mC_Link.SetRTC(std::uint16_t(year), std::uint16_t(month), std::uint16_t(day), std::uint16_t(hour),
                                      std::uint16_t(minute), std::uint16_t(second), dateFormat);
    // -1 is a failure of the link and -2 has its own message. Any other code except 0 only makes
    // the method return false.
    if (result == -1)
        mf_ShowLinkError();
    else if (result == -2)
        kal::model::ShowError(13140);
    mf_Close();
    if (result != 0)
        return false;
    // The program's own clock follows only after the controller has taken the time, so a failed
    // write leaves it unchanged.
    program.mf_SetCurrentTime(year, month, day, hour, minute, second);
    return true;
}

bool CZNTOnlineLink::mfb_WriteDateFormatToCntr(const CZNTDoc& program, int format)
{
    if (!mfb_OpenForDocument(program)) {
        mf_Close();
        return false;
    }
    // The format goes to the controller only; the program is const here and keeps what it has.
    const int result = mC_Link.SetRTCFormat(format);
    if (result == -1)
        mf_ShowLinkError();
    else if (result == -2)
        kal::model::ShowError(33051);
    mf_Close();
    return result == 0;
}

bool CZNTOnlineLink::mfb_WriteRadioClockToCntr(const CFBDDoc& doc)
{
    if (!mfb_OpenForDocument(doc)) {
        mf_Close();
        return false;
    }
    {
        // The link takes the new bytes from its coding object's header.
        CEncode& encode = mC_Link.mfr_Encode();
        // The lock covers the change of the three header bytes. It is released at the end of this
        // block, before the exchange below starts.
        std::lock_guard<std::recursive_mutex> lock(encode.mf_Lock());
        const std::array<std::uint8_t, 3> clock = RadioClockBytes(doc);
        kal::HeaderWriter(encode.mfS_GetExePara()->mB_Bytes.data()).setBytes(kal::header::kRadioClock, clock);
    }
    const int result = mC_Link.mfi_WriteRadioClockInfo();
    if (result == -1)
        mf_ShowLinkError();
    else if (result < 0)
        CZNTPLCAccess::mf_ShowWriteError(result);
    mf_Close();
    return result == 0;
}
