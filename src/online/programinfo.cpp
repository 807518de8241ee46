// The program settings that travel with the code, filled from a diagram,
// and those a program read back takes by the same descriptions.
#include "online/plcaccess.h"

#include "appstate/zntapp.h"
#include "blocks/display/gsmsms.h"
#include "blocks/display/smsrules.h"
#include "forge/devicerefs.h"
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

// A write puts the GSM bytes into the header only for a GSM modem, and a
// read gives whatever the header holds back to the program.
ZNTGsmHeaderBytes GsmHeaderBytes(const CFBDDoc& doc)
{
    ZNTGsmHeaderBytes bytes;
    // Only a GSM modem on a second-series controller's port uses them.
    if (doc.mfui_GetTargetPLC() < 3 || doc.mf_GetSelection() != 2)
        return bytes;
    bytes.remoteAccess = std::uint8_t(doc.mfb_RemoteAccess());
    bytes.pinInQuotes = std::uint8_t(doc.mb_PinInQuotes);
    quint8 packed[6] = {};
    ConvertPinToBCD(doc.mC_PinCode, packed);
    std::copy(packed, packed + 5, bytes.packedPin.begin());
    return bytes;
}

ZNTGsmHeaderBytes GsmHeaderBytesIn(const __UserProgramInfo& info)
{
    return {info.mby_GsmPreset, std::uint8_t(info.mi_OptionFlag0), info.mB_GsmPresets};
}

void TakeGsmHeaderBytes(const ZNTGsmHeaderBytes& bytes, CFBDDoc& doc)
{
    doc.mb_RemoteAccess = bytes.remoteAccess;
    doc.mb_RemoteAccessInt = bytes.remoteAccess;
    doc.mb_PinInQuotes = doc.mb_PinInQuotes2 = bytes.pinInQuotes;
    std::copy(bytes.packedPin.begin(), bytes.packedPin.end(), doc.mC_PinCodeBCD.begin());
    doc.mC_PinCode = UnpackPIN(bytes.packedPin.data());
}

std::array<std::uint8_t, 3> RadioClockBytes(const CFBDDoc& doc)
{
    // The header's rows describe the bytes; the document gives them as for a write.
    __UserProgramInfo info;
    kal::forge::PutDocumentSettings(doc, true, info);
    return {info.mby_RadioClockInput, info.mby_RadioClockOn, info.mby_RadioClockOffset};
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

namespace {

// Where a program keeps the initialisation command and delay of a line kind
// that has its own: the dial-up modem's and the GSM modem's, each with the
// model it was chosen from and whether it was typed in. Any other kind uses
// the current line's command.
struct ZNTLineCommand {
    QByteArray (CFBDDoc::*text)() const;
    int (CFBDDoc::*delay)() const;
    void (CFBDDoc::*setText)(const QByteArray&);
    void (CFBDDoc::*setDelay)(int);
    int CFBDDoc::*model;
    int CFBDDoc::*typed;
};

constexpr ZNTLineCommand kModemCommand{&CFBDDoc::mfC_GetModemInitStr, &CFBDDoc::mfi_GetModemDelay,
                                       &CFBDDoc::mf_SetModemInitStr, &CFBDDoc::mf_SetModemDelay,
                                       &CFBDDoc::mi_ModemModel, &CFBDDoc::mb_CustomModemStr};
constexpr ZNTLineCommand kGsmCommand{&CFBDDoc::mfC_GetGSMInitStr, &CFBDDoc::mfi_GetGSMDelay,
                                     &CFBDDoc::mf_SetGSMInitStr, &CFBDDoc::mf_SetGSMDelay,
                                     &CFBDDoc::mi_GSMModel, &CFBDDoc::mb_CustomGSMStr};

// The command of a communication kind (CommKindOfFormat); null for the
// current line's.
const ZNTLineCommand* lineCommandOf(int kind)
{
    return kind == 1 ? &kModemCommand : kind == 2 ? &kGsmCommand : nullptr;
}

void putLineCommand(const CFBDDoc& doc, __UserProgramInfo& info)
{
    if (const ZNTLineCommand* line = lineCommandOf(CommKindOfFormat(doc.mw_ComFormat))) {
        info.mC_ModemInit = (doc.*line->text)();
        info.mi_ModemDelay = (doc.*line->delay)();
    } else {
        info.mC_ModemInit = doc.mC_CurInitStr;
        info.mi_ModemDelay = doc.mi_CurDelay;
    }
}

// A model whose own command differs no longer describes the program.
void takeCommand(const __UserProgramInfo& info, const ZNTLineCommand& line, CFBDDoc& doc)
{
    if ((doc.*line.text)() != info.mC_ModemInit)
        doc.*line.model = 0;
    (doc.*line.setText)(info.mC_ModemInit);
    (doc.*line.setDelay)(info.mi_ModemDelay);
    doc.*line.typed = 1;
}

} // namespace

void TakeLineCommand(const __UserProgramInfo& info, bool fromStoredCopy, CFBDDoc& doc)
{
    // The controller keeps one command and one delay: both the modem and the
    // GSM settings take them. A stored copy knows the commands of both kinds:
    // the controller's goes where the write took it from (the kind its format
    // word names) and the other kind keeps its own.
    if (!fromStoredCopy) {
        takeCommand(info, kModemCommand, doc);
        takeCommand(info, kGsmCommand, doc);
    } else if (const ZNTLineCommand* line = lineCommandOf(CommKindOfFormat(info.mw_PortSettings))) {
        takeCommand(info, *line, doc);
    } else {
        doc.mC_CurInitStr = info.mC_ModemInit;
        doc.mi_CurDelay = info.mi_ModemDelay;
    }
}

void CZNTPLCAccess::mf_MakeUserProgramInfo(__UserProgramInfo& info, const CFBDDoc& doc)
{
    info = __UserProgramInfo{};
    info.mi_TargetPLC = int(doc.mui_TargetPLC);
    doc.mf_GetTimeStamp(info.mB_TimeStamp.data());
    info.mC_ProgramName = programName(doc);
    PutSummerTime(*doc.mfpC_GetSummerTime(), info);
    // The simulated controller shows its dates as the user set them.
    info.mi_DateFormat = doc.mfi_GetDateFormat();
    const bool secondSeries = kal::forge::IsSecondSeries(info.mi_TargetPLC);
    kal::forge::PutDocumentSettings(doc, secondSeries, info);
    for (int level = 1; level <= 3; ++level)
        info.mw_DisplayPasswords[size_t(level - 1)] = kal::model::DisplayPasswordWord(doc.mfC_GetDisplayPassword(level));
    putLineCommand(doc, info);
    // The program's SMS validity travels with every program.
    info.mby_SmsValidity = std::uint8_t(doc.mfC_GetSmsSettings().mui_ValidVal);
    if (!secondSeries)
        return;
    // The analog inputs' kinds are no setting of the document but the icons
    // of I01..I08 on the main sheet: a read gives them back to those icons
    // once the sheet is drawn (RestoreAnalogIcons).
    kal::PackAnalogInputs(AnalogInputConfigOf(doc), info.mB_AnalogInputType.data());
    // The program's SMS settings travel in the header: centres, destinations, validity.
    info.mB_GsmAddress = CZNTFuncGSMSMS::mfs_EncodedAddresses(doc.mfC_GetSmsSettings());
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
