/*
 * Carries out controller commands over one link: the model check on opening, run and stop,
 * clearing, diagnosis, and generating and sending a program's code. The constructor settles
 * mi_Opened, which the commands for a real controller test before they use the link. The guards
 * show their own messages, so callers simply return when one says no. A write passes run state,
 * password, firmware and write options, in that order, before code is generated and sent. Link
 * calls report success as 0, code generation as 1.
 */
#include "online/plcaccess.h"

#include "online/errormessages.h"
#include "blocks/display/display.h"
#include "blocks/display/smr.h"
#include "appstate/zntapp.h"
#include "forge/encode.h"
#include "linkbox/linkbox.h"
#include "linkbox/plcdiagnosis.h"
#include "linkbox/portmap.h"
#include "model/fbddoc.h"
#include "model/messages.h"
#include "online/onlineui.h"
#include "online/relfileinfo.h"
#include "online/tapiline.h"
#include "platform/strings.h"
#include "platform/waitcursor.h"

#include <algorithm>
#include <atomic>

using kal::platform::MessageButtons;
using kal::platform::MessageIcon;
using kal::platform::ShowMessage;

namespace {
// Both values share the 16-bit range that ReadPLCPassword returns, so they must be tested before
// any password is compared: 0xFFFF means there is nothing to ask, 0xFFFE that the read failed.
constexpr std::uint16_t kNoPassword = 0xFFFF;
constexpr std::uint16_t kPasswordReadFailed = 0xFFFE;
constexpr int kWriteParts = 10;

bool askYes(unsigned id)
{
    return ShowMessage(id, MessageIcon::Question, MessageButtons::YesNo) == kal::platform::IdYes;
}
} // namespace

// Leaves mp_Link empty and mi_Opened at 0, so commands that test mi_Opened return before they
// touch the link.
CZNTPLCAccess::CZNTPLCAccess() = default;

CZNTPLCAccess::CZNTPLCAccess(const QString& portName, CZNTOnlineUi* ui, int controllerType, const CZNTDoc* program)
    : mp_Link(std::make_unique<CLinkbox>()), mp_Ui(ui)
{
    mp_Link->mf_SetControllerType(controllerType);
    if (program)
        mp_Link->mf_SetWriteProtection(&program->mfr_ProgramData().mi_PLCWriteProtect);
    // A connected dial-up line carries every link at the speed it was dialled with.
    const int result = OpenControllerLink(*mp_Link, portName);
    // Returning here keeps mi_Opened at 0, which is how the caller learns of the failure through
    // mfb_IsOpened.
    if (result != 0) {
        ShowCommError(result, kal::link::PortDeviceLabel(portName));
        return;
    }
    // Only the exact name is the simulated controller; any other spelling is
    // checked as a real one.
    mi_Opened = portName == QLatin1String("SIM1") ? 1 : int(mfb_CheckModel());
}

CZNTPLCAccess::~CZNTPLCAccess()
{
    // Tests the link rather than mi_Opened: a controller refused by the model check leaves
    // mi_Opened at 0 while its link is still open, and a default-built object has no link.
    if (mp_Link && mp_Link->mfb_IsOpen())
        mp_Link->Close();
}

void CZNTPLCAccess::mf_ShowLinkError()
{
    ShowCommError(mp_Link->GetCommError());
    mp_Link->ClearCommError();
}

bool CZNTPLCAccess::mfb_CheckModel()
{
    CPLCDiagnosis diagnosis;
    if (mp_Link->ReadDiagnosis(&diagnosis) != 0) {
        mf_ShowLinkError();
        return false;
    }
    // Kept before the checks below, so the reported name is available even when the model is
    // refused.
    mC_Model = diagnosis.mC_Model;
    const QString first = kal::platform::LoadString(32527), second = kal::platform::LoadString(32535);
    if (diagnosis.mC_Model != first && diagnosis.mC_Model != second) {
        kal::model::ShowError(13210);
        return false;
    }
    // A known model of the other series is refused only while a program is open. For example, with
    // the link set to the first series and a second-series controller attached, an open program
    // brings message 6 naming the expected model; with none open the check passes, and a read can
    // then take over the controller's series.
    const QString expected = mp_Link->mfb_SecondSeries() ? second : first;
    if (diagnosis.mC_Model == expected || !theApp().mb_ProgramOpen.load())
        return true;
    ShowMessage(6, MessageIcon::Information, MessageButtons::Ok, expected);
    return false;
}

bool CZNTPLCAccess::mfb_AskPLCPassword(int mode)
{
    const std::uint16_t held = mp_Link->ReadPLCPassword();
    if (held == kPasswordReadFailed) {
        mf_ShowLinkError();
        return false;
    }
    if (held == kNoPassword)
        return true;
    // The starting value cannot match by accident, because a held value of kNoPassword has already
    // returned above.
    unsigned entered = kNoPassword;
    const bool ok = mp_Ui && mp_Ui->mfb_AskPassword(mode, mp_Link->mfb_SecondSeries() ? 1 : 0, entered);
    if (!ok)
        return false;
    if (std::uint16_t(entered) != held) {
        kal::model::ShowError(13239);
        return false;
    }
    // Reached only after a match, so the link is given the controller's own value.
    mp_Link->SetPLCPassword(held);
    return true;
}

// Running and stopping on request both need the password first and then the
// controller's present state; a link failure has been shown when this says no.
bool CZNTPLCAccess::mfb_AskPasswordAndReadRunState(int& state)
{
    if (!mfb_AskPLCPassword())
        return false;
    if (mp_Link->GetRunStop(&state) != 0) {
        mf_ShowLinkError();
        return false;
    }
    return true;
}

// Sets the run request (1 run, 0 stop); a failure has been shown when this says no.
bool CZNTPLCAccess::mfb_SetRunStop(int run)
{
    if (mp_Link->SetRunStop(run) == 0)
        return true;
    mf_ShowLinkError();
    return false;
}

bool CZNTPLCAccess::mfb_RunPLC(int ask)
{
    if (!mi_Opened)
        return false;
    // With `ask` 0 there is no password, state or question, and the run request goes out directly;
    // the simulator write relies on this.
    if (ask) {
        int state = 0;
        if (!mfb_AskPasswordAndReadRunState(state))
            return false;
        // State 2 counts as done and sends nothing. State 1 needs a yes and a stop request before
        // the run request below, and state 0 goes straight to it.
        if (state == 2)
            return true;
        if (state == 1) {
            if (!askYes(13263))
                return false;
            if (!mfb_SetRunStop(0))
                return false;
        }
    }
    if (!mfb_SetRunStop(1))
        return false;
    return true;
}

bool CZNTPLCAccess::mfb_StopPLCChecked(int ask)
{
    if (!mi_Opened)
        return false;
    if (ask) {
        int state = 0;
        if (!mfb_AskPasswordAndReadRunState(state))
            return false;
        if (state == 0)
            return true;
        // Only state 1 needs a confirmation here; state 2 is stopped without one.
        if (state == 1 && !askYes(13262))
            return false;
    }
    if (!mfb_SetRunStop(0))
        return false;
    return true;
}

bool CZNTPLCAccess::mfb_CheckRunState(int forWrite)
{
    int state = 0;
    if (mp_Link->GetRunStop(&state) != 0) {
        mf_ShowLinkError();
        return false;
    }
    if (state == 0)
        return true;
    // Unlike mfb_StopPLCChecked, this refuses state 2 outright instead of stopping it; only state
    // 1 can be stopped here, after a yes.
    if (state == 2) {
        kal::model::ShowError(forWrite ? 13201 : 13186);
        return false;
    }
    if (!askYes(13261))
        return false;
    if (!mfb_SetRunStop(0))
        return false;
    return true;
}

bool CZNTPLCAccess::mfb_ClearPLC()
{
    if (!mi_Opened || !mfb_CheckRunState(0))
        return false;
    CZNTRelFileInfo info;
    std::uint8_t stamp[6] = {};
    QByteArray name;
    // The stamp is read before InitiatePLC because it names the relocation file that is released
    // once the clear has gone through.
    if (mp_Link->ReadProgramUniq(stamp, name) != 0) {
        mf_ShowLinkError();
        return false;
    }
    if (!mfb_AskPLCPassword())
        return false;
    const int result = mp_Link->InitiatePLC();
    if (result == -1) {
        mf_ShowLinkError();
        return false;
    }
    if (result == -3) {
        kal::model::ShowError(13186);
        return false;
    }
    ReleaseRelocationFile(RelocationName(stamp), info);
    return true;
}

bool CZNTPLCAccess::mfb_ReadDiagnosis(CPLCDiagnosis& diagnosis)
{
    if (!mi_Opened)
        return false;
    if (mp_Link->ReadDiagnosis(&diagnosis) != 0) {
        mf_ShowLinkError();
        return false;
    }
    return true;
}

bool CZNTPLCAccess::mfb_CheckLink()
{
    CPLCDiagnosis diagnosis;
    return mfb_ReadDiagnosis(diagnosis);
}

bool CZNTPLCAccess::mfb_ShowDiagnosis()
{
    CPLCDiagnosis diagnosis;
    if (!mfb_ReadDiagnosis(diagnosis))
        return false;
    if (mp_Ui)
        mp_Ui->mf_ShowDiagnosis(diagnosis, mp_Link->GetGSMStatus(), mp_Link->mfb_SecondSeries() ? 1 : 0);
    return true;
}

void CZNTPLCAccess::mf_ClearPassword()
{
    // The password is a static member shared by all links, so resetting it needs no open link and
    // outlasts this object.
    CLinkbox::mui_PLCPassword = kNoPassword;
}

// ---------------------------------------------------------------- writing

unsigned CZNTPLCAccess::mfui_WriteErrorStringId(int code)
{
    // Code -1 has no entry because the callers show it as a link error; 0 means no message, and
    // mf_ShowWriteError then stays silent.
    switch (code) {
    case -2: return 13200;
    case -3: return 13201;
    case -4: return 13202;
    case -5: return 13217;
    case -6: return 13227;
    case -7: return 13236;
    case -8: return 13346;
    case -9: return 13347;
    default: return 0;
    }
}

void CZNTPLCAccess::mf_ShowWriteError(int code)
{
    if (const unsigned id = mfui_WriteErrorStringId(code))
        kal::model::ShowError(id);
}

void CZNTPLCAccess::ShowEncodeError(int code)
{
    QString argument;
    if (const unsigned id = CEncode::mfui_ErrorStringId(code, &argument))
        kal::model::ShowError(id, argument);
}

bool CZNTPLCAccess::mfb_GenerateCode(CEncode& encode, CFBDDoc& doc, int simulator, int withStamp)
{
    __UserProgramInfo info;
    mf_MakeUserProgramInfo(info, doc);
    encode.mf_GetmE_Virtual(doc.mfpC_GetVirtualDevice());
    doc.mf_sPinCode();
    const ZNTGsmHeaderBytes gsm = GsmHeaderBytes(doc);
    kal::HeaderPresets presets;
    // The format word goes out low byte first: 0x1234 becomes 0x34, 0x12.
    presets.port = {std::uint8_t(doc.mw_ComFormat & 0xFF), std::uint8_t(doc.mw_ComFormat >> 8)};
    presets.remoteAccess = gsm.remoteAccess;
    presets.flags = gsm.pinInQuotes;
    presets.gsmPin = gsm.packedPin;
    kal::HeaderWriter header(encode.mfS_GetExePara()->mB_Bytes.data());
    presets.writePort(header);
    presets.writeGsm(header);
    const int result = encode.mfi_GenerateExecuteCode(simulator, &info, *doc.mf_GetBlockItemsMap(),
                                                      doc.mf_GetConnectItemsMap(), withStamp);
    if (result == 1)
        return true;
    ShowEncodeError(result);
    return false;
}

int CZNTPLCAccess::mfi_WriteInParts()
{
    // Every part re-reads the controller's password from the header, so the
    // first part must carry the whole header: parts of at least its size.
    const int length = CEncode::kHeaderSize + mp_Link->mfr_Encode().mfi_GetPLCUsedResource();
    // The division rounds down, which keeps each part at least a header long. A length of 3.5
    // headers gives 3 parts; 21 headers would give 21 and is held to 10.
    const int parts = std::clamp(length / CEncode::kHeaderSize, 1, kWriteParts);
    mp_Link->SetRWDivision(parts);
    // The bar moves with every frame; the window keeps painting between them.
    if (CZNTOnlineUi* ui = mp_Ui) {
        ui->mf_Progress(0, length);
        mp_Link->mf_SetWriteProgress([ui](int sent, int total) {
            ui->mf_Progress(std::min(sent, total - 1), total); // open until the write ends
        });
    }
    int result = 0;
    // The first part that fails ends the loop, and its code becomes the result.
    for (int part = 0; part < parts && result == 0; ++part)
        result = mp_Link->WriteProgram(part);
    // The clean-up runs after a failure too: the callback is removed, the bar is completed and the
    // link goes back to undivided transfers.
    mp_Link->mf_SetWriteProgress({});
    if (mp_Ui)
        mp_Ui->mf_Progress(length, length);
    mp_Link->SetRWDivision(1);
    return result;
}

bool CZNTPLCAccess::mfb_FirmwareShowsText(const CFBDDoc& doc)
{
    // Russian display and SMS texts need firmware 230 or later on the second series.
    if (doc.mfi_Series() != 1)
        return true;
    if (!doc.mf_CheckRussianCode() || mp_Link->GetFwVersion() >= 230)
        return true;
    kal::model::ShowError(62051);
    return false;
}

int CZNTPLCAccess::mfi_WriteToPLC(CFBDDoc* doc, bool* startMonitoring)
{
    mp_Doc = doc;
    if (startMonitoring)
        *startMonitoring = false;
    // The order matters: `doc` is tested for null before the firmware check dereferences it, and
    // the password is asked only once the controller is stopped.
    if (!mi_Opened || !doc || !mfb_CheckRunState(1) || !mfb_AskPLCPassword() || !mfb_FirmwareShowsText(*doc))
        return 0;
    CZNTRelFileInfo info;
    int relocation = 1, start = 0;
    if (!mp_Ui || !mp_Ui->mfb_AskWriteOptions(relocation, start))
        return 0;
    std::atomic<int>& written = doc->mfr_ProgramData().mb_ProgramWritten;
    written = 1;
    kal::platform::WaitCursor wait;
    // Cleared on every way out: the block wiring keeps stored value kinds only during the write.
    struct WriteFlag {
        std::atomic<int>& flag;
        ~WriteFlag() { flag = 0; }
    } flag{written};
    // A result of 1 means the files are saved after a successful write; with any other result the
    // preparation is undone on each failure up to the end of the transfer. With `relocation` 0
    // neither happens.
    const bool newCopy = relocation && PrepareRelocation(*doc, info) == 1;
    const bool countedCopy = relocation && !newCopy;
    auto undoCount = [&] {
        if (countedCopy)
            UndoPreparedRelocation(*doc, info);
    };
    // Each way out after this call must pass mf_UpdateAfterForge, which is why the failure
    // branches call it themselves.
    doc->mf_GenerateMapsForForge();
    if (!mfb_GenerateCode(mp_Link->mfr_Encode(), *doc, 0, relocation)) {
        doc->mf_UpdateAfterForge();
        undoCount();
        return 0;
    }
    std::uint8_t oldStamp[6] = {};
    QByteArray oldName;
    // The old program's stamp must be read before the transfer replaces it; its relocation file is
    // released only after the write succeeds.
    if (mp_Link->ReadProgramUniq(oldStamp, oldName) != 0) {
        mf_ShowLinkError();
        doc->mf_UpdateAfterForge();
        undoCount();
        return 0;
    }
    const QString replaced = RelocationName(oldStamp);
    const int result = mfi_WriteInParts();
    doc->mf_UpdateAfterForge();
    if (result != 0) {
        if (result == -1)
            mf_ShowLinkError();
        else
            mf_ShowWriteError(result);
        undoCount();
        return 0;
    }
    if (newCopy)
        SaveRelocationFiles(*doc, info);
    ReleaseRelocationFile(replaced, info);
    // The wait cursor ends here because starting may put the password prompt and a question to the
    // user.
    wait.mf_Restore();
    if (start) {
        // A refusal or failure here returns 0 although the program is already in the controller,
        // so the relocation count is not undone.
        if (!mfb_RunPLC(1))
            return 0;
        if (startMonitoring)
            *startMonitoring = true;
    } else {
        doc->mf_ShowTimedMessage(kal::platform::LoadString(13195));
    }
    return 1;
}

int CZNTPLCAccess::mfi_WriteToSimulator(CFBDDoc* doc)
{
    if (!doc)
        return 0;
    doc->mf_GenerateMapsForForge();
    if (!mfb_GenerateCode(mp_Link->mfr_Encode(), *doc, 1, 1)) {
        doc->mf_UpdateAfterForge();
        return 0;
    }
    // Sent whole as part 0, with no progress bar, password or run-state check.
    const int result = mp_Link->WriteProgram(0);
    doc->mf_UpdateAfterForge();
    if (result != 0) {
        if (result == -1)
            mf_ShowLinkError();
        else
            mf_ShowWriteError(result);
        return 0;
    }
    // Starts without questions, but still gives 0 when the link was not opened.
    return mfb_RunPLC(0) ? 1 : 0;
}
