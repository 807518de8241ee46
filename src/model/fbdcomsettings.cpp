// The communication settings of a program: the GSM/serial command with its
// confirmed copy, and the format word a controller reports.
#include "model/services.h"
#include "model/fbddoc.h"
#include "platform/missingservice.h"

#include <algorithm>

void ConvertPinToBCD(QByteArray pin, quint8 packed[6])
{
    std::reverse(pin.begin(), pin.end());
    while (!pin.isEmpty() && pin.front() == ' ')
        pin.remove(0, 1);
    std::fill(packed, packed + 6, quint8(0));
    const qsizetype n = pin.size();
    packed[0] = quint8(n);
    auto digit = [&pin](qsizetype i) { return pin[i] >= '0' && pin[i] <= '9' ? quint8(pin[i] - '0') : quint8(0); };
    for (qsizetype i = 0; i < n && i < 10; i += 2)
        packed[1 + i / 2] = quint8(digit(i) | (i + 1 < n ? digit(i + 1) << 4 : 0));
}

QByteArray UnpackPIN(const std::uint8_t packed[5])
{
    const int count = std::min<int>(packed[0], 8);
    QByteArray digits;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t byte = packed[1 + i / 2];
        digits.append(char('0' + ((i % 2 == 0 ? byte : byte >> 4) & 0x0F) % 10));
    }
    std::reverse(digits.begin(), digits.end());
    return digits.trimmed();
}

ZNTComSettings CFBDDoc::mfs_GetComSettings() const
{
    ZNTComSettings s;
    s.mi_LineSelection = mi_LineSelection;
    s.mw_ComFormat = mw_ComFormat;
    s.mC_ModemInitStr = mC_ModemInitStr;
    s.mi_ModemDelay = mi_ModemDelay;
    s.mC_GSMInitStr = mC_GSMInitStr;
    s.mi_GSMDelay = mi_GSMDelay;
    // The byte is the setting the controller gets; its 32-bit copy follows it
    // only on OK, so a Cancel must go back to the byte.
    s.mb_RemoteAccess = mb_RemoteAccess;
    s.mC_PinCode = mC_PinCode;
    s.mi_ModemModel = mi_ModemModel;
    s.mi_GSMModel = mi_GSMModel;
    s.mi_Parity = mi_Parity;
    s.mi_DataBits = mi_DataBits;
    s.mi_StopBits = mi_StopBits;
    s.mi_ModemBaud = mi_ModemBaud;
    s.mi_OtherBaud = mi_OtherBaud;
    s.mb_PinInQuotes = mb_PinInQuotes;
    return s;
}

void CFBDDoc::mf_SetComSettings(const ZNTComSettings& s)
{
    mi_LineSelection = s.mi_LineSelection;
    mw_ComFormat = s.mw_ComFormat;
    mC_ModemInitStr = s.mC_ModemInitStr;
    mi_ModemDelay = s.mi_ModemDelay;
    mC_GSMInitStr = s.mC_GSMInitStr;
    mi_GSMDelay = s.mi_GSMDelay;
    mb_RemoteAccessInt = s.mb_RemoteAccess;
    mb_RemoteAccess = quint8(s.mb_RemoteAccess);
    mC_PinCode = s.mC_PinCode;
    mi_ModemModel = s.mi_ModemModel;
    mi_GSMModel = s.mi_GSMModel;
    mi_Parity = s.mi_Parity;
    mi_DataBits = s.mi_DataBits;
    mi_StopBits = s.mi_StopBits;
    mi_ModemBaud = s.mi_ModemBaud;
    mi_OtherBaud = s.mi_OtherBaud;
    mb_PinInQuotes = s.mb_PinInQuotes;
    mb_PinInQuotes2 = s.mb_PinInQuotes;
}

void CFBDDoc::OnGSMSerialCom()
{
    CZNTSettingsDialogs* dialogs =
        kal::platform::RequireService(mfr_Services().mp_SettingsDialogs, "GSM and serial settings dialog");
    if (!dialogs)
        return;
    // The dialog and its modem sub-dialog write into the document while they
    // are open. Cancel puts back the settings that have a confirmed copy, as
    // the dialog's opening left them (it hands them back through `chosen`);
    // the modem command and delay, the current command and delay, the format
    // word and the second copies of remote access and PIN in quotes keep what
    // the run made of them (the model files were rewritten with them too).
    // OK keeps every change the run made and stores the chosen kind's results.
    ZNTComSettings chosen = mfs_GetComSettings();
    if (!dialogs->mfb_EditGsmSerial(*this, chosen)) {
        ZNTComSettings restored = chosen;
        restored.mw_ComFormat = mw_ComFormat;
        restored.mC_ModemInitStr = mC_ModemInitStr;
        restored.mi_ModemDelay = mi_ModemDelay;
        const auto remoteAccess = mb_RemoteAccessInt;
        const auto pinInQuotes = mb_PinInQuotes2;
        mf_SetComSettings(restored);
        mb_RemoteAccessInt = remoteAccess;
        mb_PinInQuotes2 = pinInQuotes;
        return;
    }
    ZNTComSettings result = mfs_GetComSettings();
    result.mi_LineSelection = chosen.mi_LineSelection;
    result.mw_ComFormat = chosen.mw_ComFormat;
    switch (chosen.mi_LineSelection) {
    case 1:
        result.mC_ModemInitStr = chosen.mC_ModemInitStr;
        result.mi_ModemDelay = chosen.mi_ModemDelay;
        result.mi_ModemModel = chosen.mi_ModemModel;
        break;
    case 2:
        result.mC_GSMInitStr = chosen.mC_GSMInitStr;
        result.mi_GSMDelay = chosen.mi_GSMDelay;
        result.mb_RemoteAccess = chosen.mb_RemoteAccess;
        result.mC_PinCode = chosen.mC_PinCode;
        result.mi_Parity = chosen.mi_Parity;
        result.mi_GSMModel = chosen.mi_GSMModel;
        result.mi_ModemBaud = chosen.mi_ModemBaud;
        result.mi_DataBits = chosen.mi_DataBits;
        result.mi_StopBits = chosen.mi_StopBits;
        result.mb_PinInQuotes = chosen.mb_PinInQuotes;
        break;
    case 3:
        result.mi_Parity = chosen.mi_Parity;
        result.mi_DataBits = chosen.mi_DataBits;
        result.mi_StopBits = chosen.mi_StopBits;
        result.mi_OtherBaud = chosen.mi_OtherBaud;
        break;
    default: break;
    }
    mf_SetComSettings(result);
}

void CFBDDoc::mf_Comformat(unsigned word)
{
    mi_DataBits = (word & 0x100) ? 0 : 1;
    mi_Parity = int((word >> 9) & 3);
    mi_StopBits = int((word >> 11) & 1);
    const int code = int((word >> 12) & 0xF);
    if (mi_LineSelection == 0 || mi_LineSelection == 1 || mi_LineSelection == 2)
        mi_ModemBaud = code - 8;
    if (mi_LineSelection == 0 || mi_LineSelection == 1 || mi_LineSelection == 3)
        mi_OtherBaud = code - 3;
}
