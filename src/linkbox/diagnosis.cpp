// The controller's diagnosis: status words turned into the texts and figures
// of the diagnostics dialog, and the program-memory reads it needs.
#include "linkbox/linkbox.h"

#include "kinds/programheader.h"
#include "linkbox/linkerrors.h"
#include "linkbox/linksimulator.h"
#include "linkbox/plcdiagnosis.h"
#include "platform/strings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

using kal::platform::LoadString;
using kal::link::LinkSimulator;

namespace {

// String resource numbers passed to LoadString; they have to match the string table.
constexpr unsigned IDS_RUNNING = 32512;
constexpr unsigned IDS_STOPPED = 32513;
constexpr unsigned IDS_CLOCK_GOING = 32514;
constexpr unsigned IDS_CLOCK_STOPPED = 32515;
constexpr unsigned IDS_DC = 32516;
constexpr unsigned IDS_AC = 32517;
constexpr unsigned IDS_NO_ERRORS = 32518;
constexpr unsigned IDS_EEPROM_FAIL = 32519;
constexpr unsigned IDS_WATCHDOG = 32520;
constexpr unsigned IDS_ENABLE = 32521;
constexpr unsigned IDS_DISABLE = 32522;
constexpr unsigned IDS_MODEL_1 = 32523;
constexpr unsigned IDS_MODEL_UNKNOWN = 32524;
constexpr unsigned IDS_OTHER_ERROR = 32525;
constexpr unsigned IDS_MODEL_2 = 32527;
constexpr unsigned IDS_PROGRAM_EXTENSION = 32530;
constexpr unsigned IDS_PROTECTED = 32533;
constexpr unsigned IDS_MODEL_3 = 32535;

// Maps an error code to its string number. A lookup is needed because neither side runs without
// gaps: 5 and 10 have neighbouring strings, while 10 and 11 do not.
const std::map<int, unsigned>& cmeTexts()
{
    static const std::map<int, unsigned> texts = {
        {0, 61608},  {1, 61609},  {2, 61610},  {3, 61611},  {4, 61612},  {5, 61613},  {10, 61614},
        {11, 61618}, {12, 61619}, {13, 61620}, {14, 61621}, {15, 61622}, {16, 61623}, {17, 61624},
        {18, 61625}, {20, 61626}, {21, 61627}, {22, 61628}, {23, 61629}, {24, 61630}, {25, 61631},
        {26, 61632}, {27, 61633}, {30, 61634}, {31, 61635}, {100, 61636}};
    return texts;
}

// The message-service failure codes with a text of their own (300..340, 500).
const std::map<int, unsigned>& cmsTexts()
{
    static const std::map<int, unsigned> texts = {
        {300, 61639}, {301, 61640}, {302, 61641}, {303, 61642}, {304, 61643}, {305, 61644},
        {310, 61645}, {311, 61646}, {312, 61647}, {313, 61648}, {314, 61649}, {315, 61663},
        {316, 61650}, {317, 61651}, {318, 61652}, {320, 61653}, {321, 61654}, {322, 61655},
        {330, 61656}, {331, 61657}, {332, 61658}, {340, 61659}, {500, 61660}};
    return texts;
}

// Puts the number after the text, as in "text (10)", so codes that share one text can still be
// told apart.
QString withCode(unsigned id, int code)
{
    return LoadString(id) + QStringLiteral(" (%1)").arg(code);
}

} // namespace

// A code of -1 means no error; it is the register word 0xFFFF after sign extension. Code 0 is an
// error with its own text, and a code missing from the table is shown as a bare number.
void CLinkbox::SetGSMCMEError(int code, CPLCDiagnosis* diagnosis)
{
    if (code == -1) {
        diagnosis->mC_CMEError = LoadString(IDS_NO_ERRORS);
        return;
    }
    const auto found = cmeTexts().find(code);
    diagnosis->mC_CMEError = found != cmeTexts().end() ? withCode(found->second, code) : QString::number(code);
}

// Four ranges share one text each, and the single codes between them come from the table. So 130
// gets the text of 128 to 255, 500 gets its own, and 400, which is in neither, appears as a bare
// number.
void CLinkbox::SetGSMCMSError(int code, CPLCDiagnosis* diagnosis)
{
    QString& text = diagnosis->mC_CMSError;
    if (code >= 0 && code <= 127)
        text = withCode(61637, code);
    else if (code >= 128 && code <= 255)
        text = withCode(61638, code);
    else if (code >= 501 && code <= 511)
        text = withCode(61741, code);
    else if (code >= 512)
        text = withCode(61662, code);
    else if (code == -1)
        text = LoadString(IDS_NO_ERRORS);
    else if (const auto found = cmsTexts().find(code); found != cmsTexts().end())
        text = withCode(found->second, code);
    else
        text = QString::number(code);
}

// Codes 0 to 2 select strings 61745 to 61747. Any other code leaves the field as it was.
void CLinkbox::SetDedComPortError(int code, CPLCDiagnosis* diagnosis)
{
    if (code >= 0 && code <= 2)
        diagnosis->mC_DedicatedPortError = LoadString(61745 + unsigned(code));
}

// Splits a settings byte: which = 0 gives bit 0, anything else gives the upper seven bits shifted
// down. For 0x05 these are 1 and 2.
int CLinkbox::mf_ReadByte(int byte, int which)
{
    return which ? (byte >> 1) & 0x7F : byte & 1;
}

// Reads program memory in chunks of at most 246 bytes, so 300 bytes take reads of 246 and 54. On a
// link error the chunks already read stay in destination, which must hold count bytes.
int CLinkbox::XReadProgram(std::uint8_t* destination, std::uint16_t address, int count)
{
    if (mfb_Closed())
        return -1;
    if (mb_Simulator)
        return -1; // program memory has no route to the simulated controller
    while (count > 0) {
        const int chunk = std::min(count, 246);
        QByteArray payload;
        payload.append(char(0x20));
        payload.append(char(address & 0xFF));
        payload.append(char(address >> 8));
        payload.append(char(chunk));
        if (mfi_SendDataRequest(payload, chunk + 9, destination, chunk) != 0)
            return -1;
        address = std::uint16_t(address + chunk);
        destination += chunk;
        count -= chunk;
    }
    return 0;
}

// Returns 0 both for a stored zero and for a failed read, so callers cannot tell them apart. With
// the simulator it is always 0, as XReadProgram refuses there.
int CLinkbox::mfi_ReadSettingByte(std::uint16_t address)
{
    // A failed read counts as 0 and leaves no link error behind.
    const int previousError = GetCommError();
    std::uint8_t byte = 0;
    if (XReadProgram(&byte, address, 1) == 0)
        return byte;
    SetCommError(previousError);
    return 0;
}

int CLinkbox::ReadPLCCommDevice()
{
    return mfi_ReadSettingByte(kal::header::kLinkMemory.at);
}

int CLinkbox::ReadPLCPrgProtFlgs()
{
    return mfi_ReadSettingByte(kal::header::kCopyProtect.at);
}

// Fetches the program's six-byte stamp and its name, and appends the program extension to the
// name, even an empty one. When a controller read fails, neither output is changed.
int CLinkbox::ReadProgramUniq(std::uint8_t stamp[6], QByteArray& name)
{
    if (mfb_Closed())
        return -1;
    if (mb_Simulator) {
        const int result = mfi_SimResult(LinkSimulator()->SimReadProgramUniq(mi_Port, stamp, name));
        if (result != 0)
            return -1;
    } else {
        // The stamp and the name lie side by side: one read takes both.
        using kal::header::kName;
        using kal::header::kStamp;
        constexpr kal::HeaderField both = kal::header::Through(kStamp, kName);
        // The buffer spans the whole header, although only part of it is read, so that the fields
        // can be found at their normal offsets.
        std::array<std::uint8_t, kal::header::kSize> header{};
        if (XReadProgram(header.data() + both.at, both.at, both.size) != 0)
            return -1;
        const kal::HeaderView read(header.data());
        std::memcpy(stamp, read.at(kStamp), kStamp.size);
        const auto* text = reinterpret_cast<const char*>(read.at(kName));
        // A name that fills its field has no terminating zero; the search then stops at the
        // field's end.
        name = QByteArray(text, int(std::find(text, text + kName.size, '\0') - text));
    }
    // The name stays as stored (code page 1251); where it becomes a file,
    // kal::platform::storedNameFile keeps it inside its folder.
    name += LoadString(IDS_PROGRAM_EXTENSION).toLatin1();
    return 0;
}

// Fills the dialog with fixed figures and blanks without asking the simulator. The copy protection
// and program name are not set here and keep what the caller had.
int CLinkbox::mfi_ReadSimulatorDiagnosis(CPLCDiagnosis* d)
{
    for (QString* text : {&d->mC_Model, &d->mC_Version, &d->mC_Inputs, &d->mC_AnalogInputs, &d->mC_Outputs,
                          &d->mC_InputType, &d->mC_Error, &d->mC_RunState, &d->mC_ProgramWrite,
                          &d->mC_ClockState})
        text->clear();
    d->mi_UsedMemory = 0;
    d->mi_MemoryCapacity = 1500;
    d->mi_UsedBlocks = 0;
    d->mi_BlockCapacity = 64;
    d->mC_MaxScanTime = QStringLiteral("32767");
    d->mC_MinScanTime = QStringLiteral("0");
    d->mC_CurScanTime = QStringLiteral("0");
    const QString blank = QStringLiteral(" ");
    d->mC_CMEError = d->mC_CMSError = d->mC_SignalLevel = d->mC_DedicatedPortError = blank;
    for (QString& label : d->mC_GSMStatusLabels)
        label = blank;
    return 0;
}

// Fills the diagnosis step by step from the R words, the M markers and program memory. A return of
// -1 can come midway, with the earlier fields already set, so the caller should use the structure
// only after 0.
int CLinkbox::ReadDiagnosis(CPLCDiagnosis* d)
{
    if (mfb_Closed())
        return -1;
    if (mb_Simulator)
        return mfi_ReadSimulatorDiagnosis(d);

    // R[n] is the word Rn; index 0 unused.
    int r[33] = {};
    tagPLCDev words[32];
    SetPLCdevices(words, 'R', 1, 32);
    // R1 is read alone first because it tells the series, and that decides how many words may be
    // asked for: 32 for the second series, 19 for the first.
    if (GetWordDevices(words, r + 1, 1) != 0)
        return -1;
    const bool secondSeries = r[1] == 3;
    if (GetWordDevices(words, r + 1, secondSeries ? 32 : 19) != 0)
        return -1;

    d->mC_Model = LoadString(r[1] == 1   ? IDS_MODEL_1
                             : r[1] == 2 ? IDS_MODEL_2
                             : r[1] == 3 ? IDS_MODEL_3
                                         : IDS_MODEL_UNKNOWN);
    // The low ten bits are the version in hundredths, so 215 is shown as 2.15. The bits above are
    // tested separately further down.
    d->mC_Version = QString::asprintf("%4.2f", double(r[2] & 0x3FF) / 100.0);
    d->mC_Inputs = QString::number(r[3]);
    d->mC_AnalogInputs = QString::number(r[4]);
    d->mC_Outputs = QString::number(r[5]);
    d->mC_InputType = LoadString(r[7] ? IDS_DC : IDS_AC);
    d->mC_Error = LoadString(r[9] == 0   ? IDS_NO_ERRORS
                             : r[9] == 1 ? IDS_EEPROM_FAIL
                             : r[9] == 2 ? IDS_WATCHDOG
                                         : IDS_OTHER_ERROR);
    d->mC_RunState = LoadString(r[8] == 0 || r[8] == 1 ? IDS_STOPPED : IDS_RUNNING);
    if (secondSeries) {
        // R32 = 1 shows as protected whether or not R8 is zero. With R32 = 0, R8 decides between
        // enabled and disabled. Other values of R32 leave the text unchanged.
        if (r[8] == 0 && r[32] == 0)
            d->mC_ProgramWrite = LoadString(IDS_ENABLE);
        else if (r[8] > 0 && r[32] == 0)
            d->mC_ProgramWrite = LoadString(IDS_DISABLE);
        else if (r[8] >= 0 && r[32] == 1)
            d->mC_ProgramWrite = LoadString(IDS_PROTECTED);
    } else {
        d->mC_ProgramWrite = LoadString(r[8] ? IDS_DISABLE : IDS_ENABLE);
    }

    if (secondSeries) {
        d->mC_MaxScanTime = QString::number(r[21]);
        d->mC_MinScanTime = QString::number(r[22]);
        d->mC_CurScanTime = QString::number(r[23]);
        SetGSMStatus(r[24]);
        SetGSMCMEError(r[25], d);
        SetGSMCMSError(r[26], d);
        d->mC_SignalLevel = QString::number(r[27]);
        SetDedComPortError(r[31], d);
        // Only 0 and 1 are stored; with any other word the earlier write-protect state stays.
        if (r[32] == 0 || r[32] == 1)
            mp_WriteProtect->store(r[32]);
    }

    tagPLCDev markers[5];
    SetPLCdevices(markers, 'M', 1, 5);
    std::uint8_t m[5] = {};
    if (GetBitDevices(markers, m, 5) != 0)
        return -1;
    // The markers start at M1, so m[3] is M4.
    d->mC_ClockState = LoadString(m[3] ? IDS_CLOCK_STOPPED : IDS_CLOCK_GOING);

    // R19 counts 256 more than the use shown: 1000 gives 744.
    d->mi_UsedMemory = r[19] - 256;
    d->mi_MemoryCapacity = 1500;
    if (secondSeries) {
        const int linkMemory = ReadPLCCommDevice();
        // The capacity depends on the link-memory setting. A failed read of that byte counts as 0
        // and so gives 5000.
        d->mi_MemoryCapacity = linkMemory == 1 ? 4700 : linkMemory == 2 ? 4400 : 5000;
    }
    // The first series is not asked for R20, so its block use is unknown.
    d->mi_UsedBlocks = secondSeries ? r[20] : -1;
    d->mi_BlockCapacity = secondSeries ? 200 : 64;

    // Tests the bits above the version: 0x04D7 is version 2.15 with a 1 above it. The value is
    // taken as signed, so a word with its top bit set does not qualify. When it does, R20 and a
    // capacity of 64 replace the block figures set above.
    if ((std::int16_t(r[2]) >> 10) >= 1) {
        const tagPLCDev r20{'R', 20};
        int used = 0;
        if (GetWordDevices(&r20, &used, 1) != 0)
            return -1;
        d->mi_UsedBlocks = used;
        d->mi_BlockCapacity = 64;
    }

    // Failures from here on do not fail the diagnosis: the flags byte falls back to 0 and the name
    // to empty.
    if (secondSeries) {
        d->mi_CopyProtection = mf_ReadByte(ReadPLCPrgProtFlgs(), 1);
        std::uint8_t stamp[6];
        QByteArray name;
        const int previousError = GetCommError();
        if (ReadProgramUniq(stamp, name) != 0) {
            name.clear();
            SetCommError(previousError); // the name is optional: no link error is left behind
        }
        d->mC_ProgramName = name;
    }
    return 0;
}
