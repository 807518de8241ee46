// What a program read from a controller brings besides its blocks: the
// program-wide settings of its header, the link tables and the kinds of its
// analog inputs.
#include "online/plcreader.h"

#include "appstate/zntapp.h"
#include "blocks/display/gsmsms.h"
#include "forge/headersettings.h"
#include "kinds/programheader.h"
#include "model/blockitem.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"
#include "model/pin.h"
#include "model/summertime.h"
#include "model/virtualdevice.h"
#include "online/plcaccess.h"

#include <algorithm>

namespace {

void applySummerTime(const __UserProgramInfo& info)
{
    CZNTSummerTime summer = *CZNTDoc::mfpC_GetSummerTime();
    TakeSummerTime(info, summer);
    CZNTDoc::mf_SetSummerTime(summer);
}

// The controller keeps one initialisation command and one delay: both the
// modem and the GSM settings take them. A model whose own command differs
// no longer describes the program.
void takeCommandForBothKinds(CFBDDoc& doc, const __UserProgramInfo& info)
{
    if (doc.mfC_GetGSMInitStr() != info.mC_ModemInit)
        doc.mi_GSMModel = 0;
    if (doc.mfC_GetModemInitStr() != info.mC_ModemInit)
        doc.mi_ModemModel = 0;
    doc.mf_SetModemInitStr(info.mC_ModemInit);
    doc.mf_SetModemDelay(info.mi_ModemDelay);
    doc.mf_SetGSMInitStr(info.mC_ModemInit);
    doc.mf_SetGSMDelay(info.mi_ModemDelay);
    doc.mb_CustomModemStr = doc.mb_CustomGSMStr = 1;
}

// The settings of one line kind that take the controller's command.
struct ZNTLineCommand {
    QByteArray (CFBDDoc::*text)() const;
    void (CFBDDoc::*setText)(const QByteArray&);
    void (CFBDDoc::*setDelay)(int);
    int CFBDDoc::*model;
    int CFBDDoc::*takesCommand;
};

void takeCommand(CFBDDoc& doc, const __UserProgramInfo& info, const ZNTLineCommand& kind)
{
    if ((doc.*kind.text)() != info.mC_ModemInit)
        doc.*kind.model = 0;
    (doc.*kind.setText)(info.mC_ModemInit);
    (doc.*kind.setDelay)(info.mi_ModemDelay);
    doc.*kind.takesCommand = 1;
}

// A stored copy knows the commands of both kinds: the controller's goes
// where the write took it from (the kind its format word names) and the
// other kind keeps its own.
void takeCommandForItsKind(CFBDDoc& doc, const __UserProgramInfo& info)
{
    static constexpr ZNTLineCommand kModem{&CFBDDoc::mfC_GetModemInitStr, &CFBDDoc::mf_SetModemInitStr,
                                           &CFBDDoc::mf_SetModemDelay, &CFBDDoc::mi_ModemModel,
                                           &CFBDDoc::mb_CustomModemStr};
    static constexpr ZNTLineCommand kGsm{&CFBDDoc::mfC_GetGSMInitStr, &CFBDDoc::mf_SetGSMInitStr,
                                         &CFBDDoc::mf_SetGSMDelay, &CFBDDoc::mi_GSMModel, &CFBDDoc::mb_CustomGSMStr};
    switch (CommKindOfFormat(info.mw_PortSettings)) {
    case 1: takeCommand(doc, info, kModem); break;
    case 2: takeCommand(doc, info, kGsm); break;
    default:
        doc.mC_CurInitStr = info.mC_ModemInit;
        doc.mi_CurDelay = info.mi_ModemDelay;
        break;
    }
}

void applyLineSettings(CFBDDoc& doc, const __UserProgramInfo& info, bool toCopy)
{
    doc.mb_RemoteAccess = info.mby_GsmPreset;
    doc.mb_RemoteAccessInt = info.mby_GsmPreset;
    doc.mw_ComFormat = info.mw_PortSettings;
    doc.mb_PinInQuotes = doc.mb_PinInQuotes2 = info.mi_OptionFlag0;
    doc.mf_SetSelection(CommKindOfFormat(info.mw_PortSettings));
    if (toCopy)
        takeCommandForItsKind(doc, info);
    else
        takeCommandForBothKinds(doc, info);
    std::copy(info.mB_GsmPresets.begin(), info.mB_GsmPresets.end(), doc.mC_PinCodeBCD.begin());
    doc.mC_PinCode = UnpackPIN(info.mB_GsmPresets.data());
    doc.mf_Comformat(info.mw_PortSettings);
}

void applySecondSeries(CFBDDoc& doc, const __UserProgramInfo& info)
{
    std::array<kal::display::ZNTAddressField, 5> fields;
    std::copy(info.mB_GsmAddress.begin(), info.mB_GsmAddress.end(), fields.begin());
    CZNTFuncGSMSMS::mf_TakeDecoded(doc.mfC_GetSmsSettings(), fields, info.mby_SmsValidity);
    doc.mi_AntennaInput = std::max(0, int(info.mby_RadioClockInput) - 1);
    doc.mb_UseDCF77 = info.mby_RadioClockOn != 0 ? 1 : 0;
    doc.md_RadioClockOffset = std::int8_t(info.mby_RadioClockOffset) * 0.5;
    doc.mi_TempScale = kal::UnpackAnalogInputs(info.mB_AnalogInputType.data()).scale;
}

// The referable value of a block whose code is `code`; -1 when none.
int valueIndexOfCode(CZNTBlockItem& block, int code)
{
    const QList<_paramInfo>& values = block.mfC_GetParamInfo();
    for (qsizetype i = 0; i < values.size(); ++i)
        if (values[i].mi_ValueNo == code)
            return int(i);
    return -1;
}

} // namespace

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

void CZNTPLCReader::mf_ApplyProgramInfo(int setType)
{
    if (setType)
        mp_Doc->mf_SetTimeStamp(m_Info.mB_TimeStamp.data());
    applySummerTime(m_Info);
    const bool secondSeries = theApp().mi_ControllerSeries.load() == 1;
    kal::forge::TakeDocumentSettings(m_Info, secondSeries, *mp_Doc);
    if (CZNTVirtualDevice* links = mp_Doc->mfpC_GetVirtualDevice()) {
        links->mf_SetStationNo(m_Info.mi_StationNumber);
        links->mf_SetDevice(unsigned(m_Info.mi_LinkMemory));
    }
    applyLineSettings(*mp_Doc, m_Info, setType == 0);
    if (secondSeries)
        applySecondSeries(*mp_Doc, m_Info);
}

void CZNTPLCReader::mf_RebuildLinkTables()
{
    CZNTVirtualDevice* links = mp_Doc->mfpC_GetVirtualDevice();
    if (!links)
        return;
    mp_Doc->mb_RegisterDevices = 1;
    mp_Doc->mf_ResetCommunicationManager();
    const int points = std::clamp(int(links->mui_GetDevice()), 0, 2) * 50;
    for (int i = 0; i < points; ++i) {
        const unsigned number = m_Info.mw_BitLinkDevices[size_t(i)];
        CZNTBlockItem* block = number ? mp_Doc->mfpC_GetBlockItem('B', number) : nullptr;
        if (!block)
            continue;
        const auto key = quint16(block->mfi_GetId());
        block->mf_SetBitLinkSlot(i);
        block->mf_SetBitLinkBound(1);
        links->mf_GetCandidateBits().RemoveKey(key);
        links->mf_GetBoundBits().SetAt(key, block);
    }
    for (int i = 0; i < points; ++i) {
        const unsigned entry = m_Info.mw_WordLinkDevices[size_t(i)];
        CZNTBlockItem* block = (entry & 0xFF) ? mp_Doc->mfpC_GetBlockItem('B', entry & 0xFF) : nullptr;
        if (!block)
            continue;
        links->mf_GetBoundWords().SetAt(quint16(block->mfi_GetId()), block);
        if (const int value = valueIndexOfCode(*block, int(entry >> 8)); value >= 0) {
            block->mf_SetValueLinkFlag(value, 1);
            block->mf_SetValueLinkDevice(value, i);
        }
    }
}

void RestoreAnalogIcons(CFBDDoc& doc, const std::uint8_t config[5], const bool* marked)
{
    const kal::AnalogInputConfig unpacked = kal::UnpackAnalogInputs(config);
    doc.mi_TempScale = unpacked.scale;
    const CFBDWnd* sheet = doc.mfpC_GetFbdWnd(0);
    for (int n = 1; n <= 8 && sheet; ++n) {
        const CZNTFbdIoRect* slot = sheet->mfpC_GetIoRect('I', unsigned(n));
        CZNTBlockItem* signal = slot ? slot->mfpC_GetItem() : nullptr;
        CZNTPin* pin = signal && signal->mfi_GetNoOfPins() > 0 ? signal->mfpC_GetPinObj(0) : nullptr;
        const bool shown = marked && marked[n - 1];
        if (!pin || pin->mfi_GetPinType() != PIN_WORD_OUT || (pin->mfb_IsPinVacant() && !shown))
            continue;
        const int kind = unpacked.kinds[std::size_t(n - 1)];
        if (kind == 1)
            signal->mf_ChangeIconName("ANALOG INPUT TC");
        else if (kind == 2)
            signal->mf_ChangeIconName("ANALOG INPUT PT100");
        else if (kind != 0 || signal->mfC_GetIconName() != "METER")
            signal->mf_ChangeIconName("ANALOG INPUT DC");
    }
}

void CZNTPLCReader::mf_RestoreAnalogIcons()
{
    if (theApp().mi_ControllerSeries.load() == 1)
    {
        bool marked[8];
        mf_MarkDisplayInputs(marked);
        RestoreAnalogIcons(*mp_Doc, m_Info.mB_AnalogInputType.data(), marked);
    }
}
