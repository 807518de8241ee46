#pragma once
// CZNTPLCAccess: the short-lived object through which one controller
// command talks to a controller or to the simulated controller. It owns one
// link and adds what the user sees of a transfer: the model check, the
// password prompt, the run-state questions and the messages of failures.
#include "forge/userprograminfo.h"
#include "kinds/programheader.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class CFBDDoc;
class CZNTDoc;
class CLinkbox;
class CZNTSummerTime;
class CEncode;
class CPLCDiagnosis;
class CZNTOnlineUi;

class CZNTPLCAccess {
public:
    CZNTPLCAccess();
    // Opens the link ("SIM1" is the simulated controller and skips the model
    // check). `ui` asks the password and the write options and shows the
    // progress and the diagnosis; without it the user is not asked (a
    // password or the write options count as cancelled). `controllerType` is
    // the program's the command works for; the model check expects its series.
    // `program`, when given, is that program: the controller's write
    // protection the link reads is noted with it, and checked from it.
    CZNTPLCAccess(const QString& portName, CZNTOnlineUi* ui, int controllerType, const CZNTDoc* program = nullptr);
    ~CZNTPLCAccess();
    CZNTPLCAccess(const CZNTPLCAccess&) = delete;
    CZNTPLCAccess& operator=(const CZNTPLCAccess&) = delete;

    bool mfb_IsOpened() const { return mi_Opened != 0; }
    CLinkbox* mfpC_GetLink() const { return mp_Link.get(); }

    bool mfb_CheckModel();
    // The controller's password, asked when it holds one the link does not
    // know; `mode` 1 unlocks for reading, 2 for overwriting.
    bool mfb_AskPLCPassword(int mode = 2);
    // The model name the controller reported when the link opened.
    const QString& mfC_GetModel() const { return mC_Model; }
    bool mfb_AskPasswordAndReadRunState(int& state);
    bool mfb_SetRunStop(int run);
    bool mfb_RunPLC(int ask);
    bool mfb_StopPLCChecked(int ask);
    // Before a write (flag 1) or a clear (flag 0): stopped, or stopped on request.
    bool mfb_CheckRunState(int forWrite);
    bool mfb_ClearPLC();
    bool mfb_CheckLink();
    // Reads the controller's diagnosis and shows it; FALSE after the link error.
    bool mfb_ShowDiagnosis();
    void mf_ShowLinkError();
    static void mf_ClearPassword();

    // 1 when the program was written (and started when asked), else 0.
    // `startMonitoring` is set when the user asked to start and monitor.
    int mfi_WriteToPLC(CFBDDoc* doc, bool* startMonitoring = nullptr);
    int mfi_WriteToSimulator(CFBDDoc* doc);
    // Sends the code image that code generation left in its buffers, in
    // parts, reporting each to the progress bar; the link's write result.
    int mfi_WriteInParts();
    // 1 when the controller holds the diagram's program (and, with
    // `withSettings`, its program-wide settings); else 0 after the message.
    int mfi_VerifyPLCData(CFBDDoc* doc, int withSettings);
    int mfi_VerifyForMonitor(CFBDDoc* doc) { return mfi_VerifyPLCData(doc, 0); }
    static bool mfb_CompareProgramInfo(const CFBDDoc& doc, const __UserProgramInfo& read);
    // The message of a program read's result.
    void mf_ShowReadError(int code);
    bool mfb_GenerateCode(CEncode& encode, CFBDDoc& doc, int simulator, int withStamp);
    static void mf_ShowWriteError(int code);
    static unsigned mfui_WriteErrorStringId(int code);
    static void ShowEncodeError(int code);

    // The program settings that travel with the code.
    static void mf_MakeUserProgramInfo(__UserProgramInfo& info, const CFBDDoc& doc);

private:
    // FALSE after the link error.
    bool mfb_ReadDiagnosis(CPLCDiagnosis& diagnosis);
    // FALSE after message 62051 when the controller cannot show the program's texts.
    bool mfb_FirmwareShowsText(const CFBDDoc& doc);

    std::unique_ptr<CLinkbox> mp_Link;
    CZNTOnlineUi* mp_Ui = nullptr;
    int mi_Opened = 0;
    CFBDDoc* mp_Doc = nullptr;
    QString mC_Model;
};

// The communication kind (0 none, 1 dial-up modem, 2 GSM modem, 3 other
// serial device) of a communication-format word, from its bits 4-5.
int CommKindOfFormat(unsigned format);
// The controller's initialisation command and delay into the program: into
// the modem's and the GSM modem's settings both; from a stored copy, into
// those of the kind its format word names only.
void TakeLineCommand(const __UserProgramInfo& info, bool fromStoredCopy, CFBDDoc& doc);
// The GSM address field of a telephone number; at most 28 digits are packed.
void PackGSMAddress(const QByteArray& number, std::uint8_t field[16], int flag);
// The kind of an input signal's icon: 2 PT100, 1 thermocouple, 0 other.
int AnalogInputKind(const QByteArray& iconName);
// The kinds of I01..I08 on the program's main sheet (0 for an empty slot)
// and the program's temperature scale.
kal::AnalogInputConfig AnalogInputConfigOf(const CFBDDoc& doc);
// What a program written for a GSM modem carries in the header besides its
// record: remote access, the PIN-in-quotes flag and the packed PIN; all 0
// without a GSM modem.
struct ZNTGsmHeaderBytes {
    std::uint8_t remoteAccess = 0;
    std::uint8_t pinInQuotes = 0;
    std::array<std::uint8_t, 5> packedPin{};
    bool operator==(const ZNTGsmHeaderBytes&) const = default;
};
ZNTGsmHeaderBytes GsmHeaderBytes(const CFBDDoc& doc);
// The bytes a header read back holds, and the program taking them.
ZNTGsmHeaderBytes GsmHeaderBytesIn(const __UserProgramInfo& info);
void TakeGsmHeaderBytes(const ZNTGsmHeaderBytes& bytes, CFBDDoc& doc);
// The radio clock in the header: antenna input 1..8, on, offset in half hours.
std::array<std::uint8_t, 3> RadioClockBytes(const CFBDDoc& doc);
// The program-wide summer-time rule in the program information, and back.
void PutSummerTime(const CZNTSummerTime& rule, __UserProgramInfo& info);
void TakeSummerTime(const __UserProgramInfo& info, CZNTSummerTime& rule);
