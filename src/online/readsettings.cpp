// What a program read from a controller brings besides its blocks: the
// program-wide settings of its header, the link tables and the kinds of its
// analog inputs.
#include "online/plcreader.h"

#include "blocks/display/gsmsms.h"
#include "forge/devicerefs.h"
#include "forge/headersettings.h"
#include "kinds/programheader.h"
#include "model/blockitem.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"
#include "model/pin.h"
#include "model/smssettings.h"
#include "model/summertime.h"
#include "model/virtualdevice.h"
#include "online/plcaccess.h"

#include <algorithm>

namespace {

// Edits a copy of the document's settings and hands it back through the setter, so the document
// sees one complete change.
void applySummerTime(CFBDDoc& doc, const __UserProgramInfo& info)
{
    CZNTSummerTime summer = *doc.mfpC_GetSummerTime();
    TakeSummerTime(info, summer);
    doc.mf_SetSummerTime(summer);
}

// `toCopy` is true when mf_ApplyProgramInfo runs with set type 0; only the line command depends on
// it. The selection is derived from the same port settings word that is stored as the format.
void applyLineSettings(CFBDDoc& doc, const __UserProgramInfo& info, bool toCopy)
{
    doc.mw_ComFormat = info.mw_PortSettings;
    TakeGsmHeaderBytes(GsmHeaderBytesIn(info), doc);
    doc.mf_SetSelection(CommKindOfFormat(info.mw_PortSettings));
    TakeLineCommand(info, toCopy, doc);
    doc.mf_Comformat(info.mw_PortSettings);
}

void applySecondSeries(CFBDDoc& doc, const __UserProgramInfo& info)
{
    // The controller's numbers replace the program's, an empty field too: a
    // stored copy may still hold a number removed before the last write.
    ZNTSmsSettings& sms = doc.mfC_GetSmsSettings();
    sms.mC_MobileNo.clear();
    sms.mC_Gateway.clear();
    for (ZNTSmsDestination& destination : sms.mC_Dest) {
        destination.mC_Phone.clear();
        destination.mi_Gateway = 0;
    }
    CZNTFuncGSMSMS::mf_TakeDecoded(sms, info.mB_GsmAddress, info.mby_SmsValidity);
    // The temperature scale is packed in the same bytes as the input kinds; RestoreAnalogIcons
    // unpacks them again for the icons.
    doc.mi_TempScale = kal::UnpackAnalogInputs(info.mB_AnalogInputType.data()).scale;
}

// The referable value of a block whose code is `code`; -1 when none.
int valueIndexOfCode(CZNTBlockItem& block, int code)
{
    // The result is a position in this list, not the code itself; with duplicate codes the first
    // one wins.
    const QList<_paramInfo>& values = block.mfC_GetParamInfo();
    for (qsizetype i = 0; i < values.size(); ++i)
        if (values[i].mi_ValueNo == code)
            return int(i);
    return -1;
}

} // namespace

// The document's target controller must be set before this runs, since it decides whether the
// second-series fields are read.
void CZNTPLCReader::mf_ApplyProgramInfo(int setType)
{
    // With set type 0 the document's time stamp is left alone here.
    if (setType)
        mp_Doc->mf_SetTimeStamp(m_Info.mB_TimeStamp.data());
    mp_Doc->mfr_ProgramData().mi_PLCWriteProtect = mi_WriteProtection;
    applySummerTime(*mp_Doc, m_Info);
    const bool secondSeries = kal::forge::IsSecondSeries(mp_Doc->mfui_GetTargetPLC());
    kal::forge::TakeDocumentSettings(m_Info, secondSeries, *mp_Doc);
    if (CZNTVirtualDevice* links = mp_Doc->mfpC_GetVirtualDevice()) {
        links->mf_SetStationNo(m_Info.mi_StationNumber);
        links->mf_SetDevice(unsigned(m_Info.mi_LinkMemory));
    }
    applyLineSettings(*mp_Doc, m_Info, setType == 0);
    if (secondSeries)
        applySecondSeries(*mp_Doc, m_Info);
}

// The blocks must already be in the document: the tables name them by number, and a number that
// finds no block is skipped.
void CZNTPLCReader::mf_RebuildLinkTables()
{
    CZNTVirtualDevice* links = mp_Doc->mfpC_GetVirtualDevice();
    if (!links)
        return;
    mp_Doc->mb_RegisterDevices = 1;
    mp_Doc->mf_ResetCommunicationManager();
    // Each device step adds 50 points, and the clamp limits the loops to 100: 1 gives points 0 to
    // 49, while 3 counts as 2 and gives 0 to 99.
    const int points = std::clamp(int(links->mui_GetDevice()), 0, 2) * 50;
    for (int i = 0; i < points; ++i) {
        // Zero marks an unused point.
        const unsigned number = m_Info.mw_BitLinkDevices[size_t(i)];
        CZNTBlockItem* block = number ? mp_Doc->mfpC_GetBlockItem('B', number) : nullptr;
        if (!block)
            continue;
        // The link maps are keyed by block id, not by the block number the table holds.
        const auto key = quint16(block->mfi_GetId());
        block->mf_SetBitLinkSlot(i);
        block->mf_SetBitLinkBound(1);
        // A bound block must not stay among the candidates as well.
        links->mf_GetCandidateBits().RemoveKey(key);
        links->mf_GetBoundBits().SetAt(key, block);
    }
    for (int i = 0; i < points; ++i) {
        const unsigned entry = m_Info.mw_WordLinkDevices[size_t(i)];
        // The low byte is the block number and the high byte the code of the linked value: 0x0305
        // means block 5, value code 3.
        CZNTBlockItem* block = (entry & 0xFF) ? mp_Doc->mfpC_GetBlockItem('B', entry & 0xFF) : nullptr;
        if (!block)
            continue;
        // The block is entered as bound even when none of its values has the code; then only the
        // value's flag and device stay unset.
        links->mf_GetBoundWords().SetAt(quint16(block->mfi_GetId()), block);
        if (const int value = valueIndexOfCode(*block, int(entry >> 8)); value >= 0) {
            block->mf_SetValueLinkFlag(value, 1);
            block->mf_SetValueLinkDevice(value, i);
        }
    }
}

// `marked` may be null; otherwise it holds eight flags, input 1 at index 0. Without it only wired
// inputs are considered.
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
        // Only word outputs carry an analog kind. An unwired one is passed over unless it is
        // marked.
        if (!pin || pin->mfi_GetPinType() != PIN_WORD_OUT || (pin->mfb_IsPinVacant() && !shown))
            continue;
        // Kinds 1 and 2 have their own icons and anything else gets the DC one. The exception is
        // kind 0 on a signal already shown as METER, which keeps that icon; kind 3 would replace
        // it.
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
    if (kal::forge::IsSecondSeries(mp_Doc->mfui_GetTargetPLC())) {
        // The flags are filled before the icons are chosen, so that a marked input gets its icon
        // even with a vacant pin.
        bool marked[8];
        mf_MarkDisplayInputs(marked);
        RestoreAnalogIcons(*mp_Doc, m_Info.mB_AnalogInputType.data(), marked);
    }
}
