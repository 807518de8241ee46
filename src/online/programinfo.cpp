// The program settings that travel with the code, filled from a diagram.
#include "online/plcaccess.h"

#include "appstate/zntapp.h"
#include "blocks/display/smsrules.h"
#include "forge/headersettings.h"
#include "model/displaypasswords.h"
#include "model/blockitem.h"
#include "model/comsettings.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"
#include "model/summertime.h"
#include "platform/codepage.h"
#include "platform/strings.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

QByteArray programName(const CFBDDoc& doc)
{
    const QString path = doc.GetPathName();
    if (path.isEmpty())
        return kal::platform::toCp1251(kal::platform::LoadString(13160));
    QString name = QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    name.chop(4);
    // The controller keeps the name as the program file keeps its texts.
    return kal::platform::toCp1251(name);
}

} // namespace

int AnalogInputKind(const QByteArray& iconName)
{
    if (iconName == "ANALOG INPUT PT100")
        return 2;
    return iconName == "ANALOG INPUT TC" ? 1 : 0;
}

kal::AnalogInputConfig AnalogInputConfigOf(const CFBDDoc& doc)
{
    kal::AnalogInputConfig config;
    const CFBDWnd* sheet = doc.mfpC_GetFbdWnd(0);
    for (int n = 1; n <= 8; ++n) {
        const CZNTFbdIoRect* slot = sheet ? sheet->mfpC_GetIoRect('I', unsigned(n)) : nullptr;
        const CZNTBlockItem* signal = slot && slot->mfb_IsIconPresent() ? slot->mfpC_GetItem() : nullptr;
        config.kinds[std::size_t(n - 1)] = signal ? AnalogInputKind(signal->mfC_GetIconName()) : 0;
    }
    config.scale = doc.mi_TempScale;
    return config;
}

ZNTGsmHeaderBytes GsmHeaderBytes(const CFBDDoc& doc)
{
    ZNTGsmHeaderBytes bytes;
    // Only a GSM modem on a second-series controller's port uses them.
    if (theApp().mi_TargetPLCType.load() < 3 || doc.mf_GetSelection() != 2)
        return bytes;
    bytes.remoteAccess = std::uint8_t(doc.mfb_RemoteAccess());
    bytes.pinInQuotes = std::uint8_t(doc.mb_PinInQuotes);
    quint8 packed[6] = {};
    ConvertPinToBCD(doc.mC_PinCode, packed);
    std::copy(packed, packed + 5, bytes.packedPin.begin());
    return bytes;
}

std::array<std::uint8_t, 3> RadioClockBytes(const CFBDDoc& doc)
{
    return {std::uint8_t(doc.mi_AntennaInput + 1), std::uint8_t(doc.mb_UseDCF77 ? 1 : 0),
            std::uint8_t(std::int8_t(int(doc.md_RadioClockOffset * 2)))};
}

void PackGSMAddress(const QByteArray& number, std::uint8_t field[16], int flag)
{
    const kal::display::ZNTAddressField packed = kal::display::EncodeAddress(number, flag == 1);
    std::memcpy(field, packed.data(), packed.size());
}

int CommKindOfFormat(unsigned format)
{
    static constexpr int kKinds[4] = {0, 3, 1, 2};
    return kKinds[(format >> 4) & 3];
}

void CZNTPLCAccess::mf_MakeUserProgramInfo(__UserProgramInfo& info, const CFBDDoc& doc)
{
    info = __UserProgramInfo{};
    info.mi_TargetPLC = int(doc.mui_TargetPLC);
    doc.mf_GetTimeStamp(info.mB_TimeStamp.data());
    info.mC_ProgramName = programName(doc);
    PutSummerTime(*CZNTDoc::mfpC_GetSummerTime(), info);
    // The simulated controller shows its dates as the user set them.
    info.mi_DateFormat = doc.mfi_GetDateFormat();
    const bool secondSeries = theApp().mi_ControllerSeries.load() == 1;
    kal::forge::PutDocumentSettings(doc, secondSeries, info);
    for (int level = 1; level <= 3; ++level)
        info.mw_DisplayPasswords[size_t(level - 1)] = kal::model::DisplayPasswordWord(doc.mfC_GetDisplayPassword(level));
    switch (CommKindOfFormat(doc.mw_ComFormat)) {
    case 1:
        info.mC_ModemInit = doc.mfC_GetModemInitStr();
        info.mi_ModemDelay = doc.mfi_GetModemDelay();
        break;
    case 2:
        info.mC_ModemInit = doc.mfC_GetGSMInitStr();
        info.mi_ModemDelay = doc.mfi_GetGSMDelay();
        break;
    default:
        info.mC_ModemInit = doc.mC_CurInitStr;
        info.mi_ModemDelay = doc.mi_CurDelay;
        break;
    }
    // The program's SMS validity travels with every program.
    info.mby_SmsValidity = std::uint8_t(doc.mfC_GetSmsSettings().mui_ValidVal);
    if (!secondSeries)
        return;
    const std::array<std::uint8_t, 3> clock = RadioClockBytes(doc);
    info.mby_RadioClockInput = clock[0];
    info.mby_RadioClockOn = clock[1];
    info.mby_RadioClockOffset = clock[2];
    kal::PackAnalogInputs(AnalogInputConfigOf(doc), info.mB_AnalogInputType.data());
    // The program's SMS settings travel in the header: centres, destinations, validity.
    const ZNTSmsSettings& sms = doc.mfC_GetSmsSettings();
    info.mB_GsmAddress[0] = kal::display::EncodeAddress(sms.mC_MobileNo, false);
    info.mB_GsmAddress[1] = kal::display::EncodeAddress(sms.mC_Gateway, false);
    for (size_t i = 0; i < 3; ++i)
        info.mB_GsmAddress[2 + i] = kal::display::EncodeAddress(sms.mC_Dest[i].mC_Phone, sms.mC_Dest[i].mi_Gateway == 1);
}

void PutSummerTime(const CZNTSummerTime& rule, __UserProgramInfo& info)
{
    info.mi_SummerOn = rule.mi_Enabled ? 1 : 0;
    info.mi_SummerShift = rule.mi_Adjustment;
    info.mi_SummerRule = rule.mi_Rule;
    info.mi_SummerStartMonth = rule.mi_StartMonth;
    info.mi_SummerStartDay = rule.mi_StartDay;
    info.mi_SummerEndMonth = rule.mi_EndMonth;
    info.mi_SummerEndDay = rule.mi_EndDay;
    info.mi_SummerChangeHour = rule.mi_ChangeHour;
}

void TakeSummerTime(const __UserProgramInfo& info, CZNTSummerTime& rule)
{
    rule.mi_Enabled = info.mi_SummerOn;
    rule.mi_Rule = info.mi_SummerRule;
    rule.mi_StartMonth = info.mi_SummerStartMonth;
    rule.mi_StartDay = info.mi_SummerStartDay;
    rule.mi_EndMonth = info.mi_SummerEndMonth;
    rule.mi_EndDay = info.mi_SummerEndDay;
    rule.mi_Adjustment = info.mi_SummerShift;
    rule.mi_ChangeHour = info.mi_SummerChangeHour;
}
