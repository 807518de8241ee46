// Verifying: the controller's program read back, decoded and compared with
// the open diagram, and optionally with its program-wide settings.
#include "online/plcaccess.h"

#include "online/errormessages.h"
#include "forge/decode.h"
#include "forge/fbdmidcomp.h"
#include "forge/devicerefs.h"
#include "forge/headersettings.h"
#include "linkbox/linkbox.h"
#include "model/fbddoc.h"
#include "model/messages.h"
#include "platform/messageservice.h"
#include "platform/waitcursor.h"

namespace {

using kal::platform::MessageIcon;

// The only text compared this way is the modem initialisation command, so "atz" and "ATZ" count as
// the same command.
bool sameText(const QByteArray& a, const QByteArray& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

CZNTSummerTime ruleOf(const __UserProgramInfo& info)
{
    CZNTSummerTime rule;
    TakeSummerTime(info, rule);
    return rule;
}

// A rule code outside the five the dialogs give still has its dates and
// adjustment in the header: they are compared as for the fixed dates.
bool sameSummerTime(const __UserProgramInfo& d, const __UserProgramInfo& r)
{
    CZNTSummerTime own = ruleOf(d), read = ruleOf(r);
    // Both codes must be equal and outside 0..4: 7 against 7 is compared as rule 0, while 7
    // against 2 keeps both codes. Only the local copies change, not the two headers.
    if (own.mi_Rule == read.mi_Rule && (own.mi_Rule < 0 || own.mi_Rule > 4))
        own.mi_Rule = read.mi_Rule = 0;
    return own.mfb_IsEquivalent(read);
}

} // namespace

// Builds the header the diagram would be written with and compares it with the read one part by
// part; the first difference ends the comparison.
bool CZNTPLCAccess::mfb_CompareProgramInfo(const CFBDDoc& doc, const __UserProgramInfo& read)
{
    __UserProgramInfo own;
    mf_MakeUserProgramInfo(own, doc);
    // Has to follow mf_MakeUserProgramInfo, which starts by resetting the whole structure.
    own.mw_PortSettings = doc.mw_ComFormat;
    if (!sameSummerTime(own, read))
        return false;
    // Bits 4 and 5 of the format word select the kind: 0x20 gives 1 (dial-up modem), 0x30 gives 2
    // (GSM modem). For other kinds the header carries the current line's command, which is not
    // compared here.
    const int kind = CommKindOfFormat(doc.mw_ComFormat);
    if ((kind == 1 || kind == 2) && (!sameText(own.mC_ModemInit, read.mC_ModemInit) || own.mi_ModemDelay != read.mi_ModemDelay))
        return false;
    if (kind == 2 && GsmHeaderBytes(doc) != GsmHeaderBytesIn(read))
        return false;
    return kal::forge::SameComparedHeaderSettings(own, read, kal::forge::IsSecondSeries(own.mi_TargetPLC));
}

// Takes the codes of ReadProgram, and -7, which mfi_VerifyPLCData passes itself for a
// read-protected controller. A code without a case shows nothing.
void CZNTPLCAccess::mf_ShowReadError(int code)
{
    switch (code) {
    case -1: mf_ShowLinkError(); break;
    case -2: kal::model::ShowError(13229); break;
    case -4: kal::model::ShowError(13230); break;
    case -5: kal::model::ShowError(13228); break;
    case -6: kal::model::ShowError(13346); break;
    case -7: kal::platform::ShowMessage(61981, MessageIcon::Information); break;
    default: break;
    }
}

// Returns 1 only when nothing compared differs. 0 stands for a difference as well as for a failed
// read or decode, so a caller cannot tell them apart by the result.
int CZNTPLCAccess::mfi_VerifyPLCData(CFBDDoc* doc, int withSettings)
{
    if (!mi_Opened || !doc)
        return 0;
    kal::platform::WaitCursor wait;
    // The diagram's own password unlocks the read; the verify never asks.
    const unsigned password = doc->mfui_GetUserPassword();
    mp_Link->SetPLCPassword(std::uint16_t(password));
    // Cleared first because the flag is tested right after ReadPLCPassword; a value left by an
    // earlier operation must not end this verify.
    mp_Link->mb_ReadProtected = 0;
    if (doc->mfi_Series() == 1) {
        mp_Link->ReadPLCPassword();
        if (mp_Link->mb_ReadProtected) {
            mf_ShowReadError(-7);
            return 0;
        }
    }
    // Set again so that the read starts with the diagram's password, whatever the password query
    // left in the link.
    mp_Link->SetPLCPassword(std::uint16_t(password));
    if (const int read = mp_Link->ReadProgram(0); read != 0) {
        mf_ShowReadError(read);
        return 0;
    }
    CDecode decode;
    decode.mf_TakeImage(mp_Link->mfr_Decode());
    CMidBlockMap mids;
    CMidConnectMap midWires;
    __UserProgramInfo info;
    info.mi_TargetPLC = decode.mfi_GetPLCType();
    if (const int decoded = decode.mfi_DecodeToMiddle(info, mids, midWires); decoded != 0) {
        // Each way out after decoding has to free the middle code, but only once the comparison no
        // longer needs `mids` and `midWires`.
        decode.mf_FreeAllMiddleCode();
        ShowDecodeError(decoded);
        return 0;
    }
    // Checked before the diagram's maps are generated, so a difference in the settings can return
    // without mf_UpdateAfterForge.
    if (withSettings && !mfb_CompareProgramInfo(*doc, info)) {
        decode.mf_FreeAllMiddleCode();
        kal::platform::ShowMessage(13182, MessageIcon::Information);
        return 0;
    }
    // Opens a bracket that mf_UpdateAfterForge closes: a return added between the two would leave
    // the document in its state for the comparison.
    doc->mf_GenerateMapsForForge();
    const int differs = CFBDMidComp().mfi_CompareFBDMid(*doc->mf_GetBlockItemsMap(), doc->mf_GetConnectItemsMap(), mids,
                                                         midWires, 1);
    decode.mf_FreeAllMiddleCode();
    doc->mf_UpdateAfterForge();
    if (differs == 1) {
        kal::platform::ShowMessage(13182, MessageIcon::Information);
        return 0;
    }
    return 1;
}
