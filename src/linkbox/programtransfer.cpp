// Program transfer: writing the generated code image to the controller,
// reading the stored program back, passwords, the type check and the
// radio-clock patch of a stored program.
#include "linkbox/programtransfer.h"

#include "kinds/programheader.h"
#include "linkbox/linkbox.h"
#include "linkbox/linkencoder.h"
#include "linkbox/linkerrors.h"
#include "linkbox/linksimulator.h"
#include "platform/messageservice.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <cstring>

using namespace kal::link;
using kal::platform::MessageButtons;
using kal::platform::MessageIcon;

namespace {

constexpr unsigned IDS_OTHER_EXPANSION = 61711;
constexpr unsigned IDS_FORCE_WRITE = 13261;
// Also the answer of ReadPLCPassword when the stored password matches the session's, so callers
// read it as "nothing blocks the transfer".
constexpr std::uint16_t NO_PASSWORD = 0xFFFF;
constexpr std::uint16_t PASSWORD_LINK_ERROR = 0xFFFE;

// Link-device tables at the top of the code area, by link-memory choice:
// program address and length.
bool linkTables(int choice, int& address, int& length)
{
    // Both tables end at code offset 5000: 4700 + 300 for choice 1, 4400 + 600 for choice 2. Other
    // choices leave the outputs untouched, so callers set them to 0 first.
    if (choice == 1) {
        address = IMAGE_HEADER_SIZE + 4700;
        length = 300;
        return true;
    }
    if (choice == 2) {
        address = IMAGE_HEADER_SIZE + 4400;
        length = 600;
        return true;
    }
    return false;
}

// The coding object's image as it stood when a transfer began: copied under
// its lock, so a pass on another thread cannot change it mid-transfer.
struct ImageSnapshot {
    int status = 0;
    int plcType = 0;
    int usedSize = 0;
    std::array<std::uint8_t, IMAGE_HEADER_SIZE> header{};
    std::array<std::uint8_t, IMAGE_CODE_SIZE> code{};

    static ImageSnapshot Take(CEncode& encode)
    {
        // Status, type, size and bytes are taken under one lock so they belong to the same coding
        // pass; the slow link traffic then works on the copy without holding it.
        std::lock_guard lock(encode.mf_Lock());
        ImageSnapshot image;
        image.status = encode.mfi_GetExeCodeStatus(0);
        image.plcType = encode.mfi_GetPLCType();
        image.usedSize = encode.mfi_GetPLCUsedResource();
        image.header = encode.mfS_GetExePara()->mB_Bytes;
        image.code = encode.mB_ExecuteCode;
        return image;
    }
};

// The part of [start, start + length) below `end`.
int clippedLength(int start, int length, int end)
{
    // With end 1200, a range of 600 from 900 gives 300; a range starting at or past the end gives
    // 0 rather than a negative length.
    return std::max(0, std::min(start + length, end) - start);
}

} // namespace

namespace kal::link {

int LinkPLCTypeOf(int r1, int r3, int r5, int r28, int r29)
{
    // With R1 = 3 the pair 6/4 must not be taken for type 1; it falls through to the last test and
    // becomes type 9.
    if (r1 != 3) {
        if (r3 == 4 && r5 == 2)
            return 0;
        if (r3 == 6 && r5 == 4)
            return 1;
        if (r3 == 12 && r5 == 8)
            return 2;
    }
    // From here at most one of R28 and R29 is positive, so the tests for 4 below cannot both hold.
    // A lone value other than 0 or 4 matches no type and ends as unknown.
    if (r28 > 0 && r29 > 0)
        return PLC_TYPE_UNSUPPORTED;
    if (r3 == 8 && r5 == 6) {
        if (r28 == 0 && r29 == 0)
            return 3;
        if (r28 == 4)
            return 4;
        if (r29 == 4)
            return 5;
    }
    if (r3 == 15 && r5 == 9) {
        if (r28 == 0 && r29 == 0)
            return 6;
        if (r28 == 4)
            return 7;
        if (r29 == 4)
            return 8;
    }
    if (r1 == 3 && r3 == 6 && r5 == 4)
        return 9;
    return PLC_TYPE_UNKNOWN;
}

TypeFit LinkTypeFit(int programType, int controllerType)
{
    struct Row {
        std::vector<int> warn;
        std::vector<int> refuse;
    };
    // Indexed by program type minus 3, so the row order matters. The relation is not symmetric: a
    // type 6 program is refused on a type 3 controller, while type 3 on type 6 is in neither list
    // and passes silently.
    static const Row rows[7] = {
        {{4, 5, 7, 8}, {9}},       // 3
        {{3, 5, 6, 8}, {9}},       // 4
        {{3, 4, 6, 7}, {9}},       // 5
        {{7, 8}, {3, 4, 5, 9}},    // 6
        {{6, 8}, {3, 4, 5, 9}},    // 7
        {{6, 7}, {3, 4, 5, 9}},    // 8
        {{4, 5, 7, 8}, {}},        // 9
    };
    // This test also keeps the row index below within 0..6; program types under 3 are not judged
    // here.
    if (programType == controllerType || programType < 3 || programType > 9)
        return TypeFit::Silent;
    const Row& row = rows[programType - 3];
    const auto has = [&](const std::vector<int>& list) {
        return std::find(list.begin(), list.end(), controllerType) != list.end();
    };
    if (has(row.refuse))
        return TypeFit::Refuse;
    if (has(row.warn))
        return TypeFit::Warn;
    return TypeFit::Silent;
}

std::vector<Division> LinkDivisions(int length, int divisions)
{
    std::vector<Division> table(MAX_DIVISIONS, Division{});
    if (divisions < 1 || divisions > MAX_DIVISIONS || length < 0)
        return table;
    // 1003 bytes in 4 divisions give 250 each at 0, 250, 500 and 750, and the last grows to 253.
    // With fewer bytes than divisions the last one takes them all and the others are empty.
    const int part = length / divisions;
    for (int i = 0; i < divisions; ++i)
        table[size_t(i)] = {i * part, part};
    table[size_t(divisions - 1)].length += length - divisions * part;
    return table;
}

std::vector<int> LinkMemoryChunks(int count)
{
    // A count of zero or less gives no chunks, so the transfer loops send nothing and report
    // success.
    std::vector<int> chunks;
    for (; count > 0; count -= MEMORY_CHUNK)
        chunks.push_back(std::min(count, MEMORY_CHUNK));
    return chunks;
}

} // namespace kal::link

int CLinkbox::SetRWDivision(int divisions)
{
    // Set the count before division 0: the ranges are rebuilt when that division prepares its
    // image, while the test for the last division reads this count directly.
    if (divisions < 1 || divisions > MAX_DIVISIONS)
        return -2;
    mi_RWDivision = divisions;
    return 0;
}

void CLinkbox::mf_BuildDivisions(int length)
{
    const std::vector<Division> table = LinkDivisions(length, mi_RWDivision);
    // LinkDivisions returns MAX_DIVISIONS entries whatever the count, so ranges left from an
    // earlier transfer are overwritten too.
    for (int i = 0; i < MAX_DIVISIONS; ++i) {
        mi_DivStart[i] = table[size_t(i)].start;
        mi_DivLength[i] = table[size_t(i)].length;
    }
}

int CLinkbox::XWriteProgram(const std::uint8_t* source, std::uint16_t address, int count)
{
    if (mfb_Closed())
        return -1;
    if (mb_Simulator)
        return -1; // program memory has no route to the simulated controller
    // Stops at the first command that fails; chunks sent before it stay written in the controller.
    for (const int chunk : LinkMemoryChunks(count)) {
        QByteArray payload;
        payload.append(char(0x21));
        payload.append(char(address & 0xFF));
        payload.append(char(address >> 8));
        // The length travels in a single byte, so MEMORY_CHUNK must not exceed 255.
        payload.append(char(chunk));
        payload.append(reinterpret_cast<const char*>(source), chunk);
        if (mfi_SendCommand(payload) != 0)
            return -1;
        address = std::uint16_t(address + chunk);
        source += chunk;
    }
    return 0;
}

int CLinkbox::mfi_WriteImageBytes(int start, int count)
{
    // The image begins with the header at program address 0, so one number serves as buffer offset
    // and controller address. Splitting here as well as in XWriteProgram lets progress be reported
    // after each chunk.
    for (const int chunk : LinkMemoryChunks(count)) {
        if (XWriteProgram(mB_WriteImage.data() + start, std::uint16_t(start), chunk) != 0)
            return -1;
        start += chunk;
        mi_WriteSent += chunk;
        if (mfn_WriteProgress)
            mfn_WriteProgress(mi_WriteSent, mi_WriteTotal);
    }
    return 0;
}

int CLinkbox::XWriteChar(const char* source, std::uint16_t address, int count)
{
    return XWriteProgram(reinterpret_cast<const std::uint8_t*>(source), address, count);
}

int CLinkbox::_ReadPassword(std::uint8_t* destination)
{
    return XReadProgram(destination, kal::header::kPassword.at, kal::header::kPassword.size);
}

std::uint16_t CLinkbox::ReadPLCPassword()
{
    if (mb_Simulator)
        return NO_PASSWORD; // the simulated controller keeps no password
    std::uint8_t bytes[2] = {};
    if (_ReadPassword(bytes) != 0)
        return PASSWORD_LINK_ERROR;
    const std::uint16_t stored = std::uint16_t(bytes[0] | (bytes[1] << 8));
    if (stored == NO_PASSWORD)
        return NO_PASSWORD;
    if (!mfb_SecondSeries()) {
        // A stored value above the series' highest password counts as none, as does one equal to
        // the password already given for this session.
        if (stored == mui_PLCPassword || stored > kal::HighestPassword(false))
            return NO_PASSWORD;
        return stored;
    }
    if (stored > kal::HighestPassword(true))
        return NO_PASSWORD;
    // Set before the comparison below, so the controller is marked read-protected even when the
    // session knows its password.
    if (stored >= kal::kReadProtectingPassword)
        mb_ReadProtected = 1;
    return stored == mui_PLCPassword ? NO_PASSWORD : stored;
}

void CLinkbox::SetPLCPassword(std::uint16_t password)
{
    // An out-of-range value is ignored and the previous password stays in force; NO_PASSWORD is
    // let through to clear it.
    if (password <= kal::HighestPassword(mfb_SecondSeries()) || password == NO_PASSWORD)
        mui_PLCPassword = password;
}

int CLinkbox::ReadPLCType(int* type)
{
    // The order must match the arguments of LinkPLCTypeOf below.
    tagPLCDev words[5] = {{'R', 1}, {'R', 3}, {'R', 5}, {'R', 28}, {'R', 29}};
    int r[5] = {};
    if (GetWordDevices(words, r, 5) != 0)
        return -1;
    *type = LinkPLCTypeOf(r[0], r[1], r[2], r[3], r[4]);
    return 0;
}

int CLinkbox::mfi_AckCommand(char command)
{
    if (mb_Simulator)
        return 1;
    if (mfi_SendCommand(QByteArray(1, command)) == 0)
        return 0;
    // Keeps a refusal by the controller (-2) apart from other failures (-1); mfi_FinishWrite turns
    // the former into its own result for each check.
    return GetCommError() == LinkRefused ? -2 : -1;
}

int CLinkbox::CheckSum() { return mfi_AckCommand(0x13); }

int CLinkbox::CheckProgram() { return mfi_AckCommand(0x12); }

int CLinkbox::ClearKeepMemory()
{
    if (mfb_Closed())
        return -1;
    if (mb_Simulator)
        return 1;
    // The length is given because the second byte is zero and would otherwise end the string.
    return mfi_SendCommand(QByteArray("\x11\x00", 2));
}

int CLinkbox::mfi_FinishWrite()
{
    // Callers must have left the simulator case already: there CheckSum returns 1, which would
    // come out here as -1. A refused checksum gives -5 and a refused program check -6, and the
    // clearing commands run only after both pass.
    if (const int sum = CheckSum(); sum != 0)
        return sum == -2 ? -5 : -1;
    if (const int program = CheckProgram(); program != 0)
        return program == -2 ? -6 : -1;
    if (ClearTouchBit() != 0 || ClearKeepMemory() != 0)
        return -1;
    return 0;
}

int CLinkbox::mfi_WriteSimulatorProgram(int division)
{
    // Division 0 hands over the whole program at once, so later divisions have nothing to do and
    // report success.
    if (division != 0)
        return 0;
    int running = 0;
    if (mfi_SimResult(LinkSimulator()->SimGetRunStop(mi_Port, &running)) != 0)
        return -1;
    // The objects stay locked while the simulator clones them.
    std::lock_guard lock(mp_Encode->mf_Lock());
    CSimCodeHeader* header = nullptr;
    CSimCodeMap* objects = nullptr;
    mp_Encode->mf_GetSimHeaderInfo(header);
    mp_Encode->mf_GetSimCodeInfo(objects);
    // Missing code is reported ahead of a running controller, though the run state was asked
    // first, before the lock was taken.
    if (mp_Encode->mfi_GetExeCodeStatus(1) == 0)
        return -2;
    if (running)
        return -3;
    if (mfi_SimResult(LinkSimulator()->SimLoadProgram(mi_Port, *header, *objects)) != 0)
        return -1;
    return 0;
}

int CLinkbox::mfi_PrepareWriteImage()
{
    // Cleared first, so that after any failure below the later divisions are turned away instead
    // of sending an old image.
    mi_ImageMode = IMAGE_NONE;
    const ImageSnapshot image = ImageSnapshot::Take(*mp_Encode);
    if (image.status == 0)
        return -2;
    int controllerType = PLC_TYPE_UNKNOWN;
    if (ReadPLCType(&controllerType) != 0)
        return -1;
    if (controllerType == PLC_TYPE_UNSUPPORTED)
        return -8;
    if (controllerType == PLC_TYPE_UNKNOWN)
        return -4;
    if (mfb_WriteProtected())
        return -9;
    switch (LinkTypeFit(image.plcType, controllerType)) {
    case TypeFit::Refuse:
        return -4;
    case TypeFit::Warn:
        // The message has only an OK button: it informs, and the write goes on.
        kal::platform::ShowMessage(IDS_OTHER_EXPANSION, MessageIcon::None, MessageButtons::Ok);
        break;
    case TypeFit::Silent:
        break;
    }
    const int used = std::clamp(image.usedSize, 0, IMAGE_CODE_SIZE);
    mi_WriteCodeBytes = used;
    const kal::HeaderView header(image.header.data());
    mi_WriteLinkMemory = int(header.byte(kal::header::kLinkMemory));
    mui_WritePassword = std::uint16_t(header.word(kal::header::kPassword));
    const bool withTables = mi_WriteLinkMemory > 0 && image.plcType > 2;
    // With link tables the buffer reaches up to LINK_TABLE_END even if the records are short, so
    // the table addresses lie inside it. LINK_TABLE_END must not exceed IMAGE_CODE_SIZE, or the
    // copy below would read past the snapshot.
    const int codeBytes = withTables ? LINK_TABLE_END : used;
    mB_WriteImage.assign(size_t(IMAGE_HEADER_SIZE + codeBytes), 0);
    std::copy(image.header.begin(), image.header.end(), mB_WriteImage.begin());
    std::copy_n(image.code.begin(), codeBytes, mB_WriteImage.begin() + IMAGE_HEADER_SIZE);
    mi_ImageMode = IMAGE_FOR_WRITE;
    if (!withTables)
        mi_WriteLinkMemory = 0;
    mf_BuildDivisions(int(mB_WriteImage.size()));
    int tableAddress = 0, tableLength = 0;
    mi_WriteSent = 0;
    // Counts the bytes that are sent, not the buffer size: with 1000 code bytes and choice 1 it is
    // the header plus 1300. The gap between records and tables is skipped.
    mi_WriteTotal = IMAGE_HEADER_SIZE + used + (linkTables(mi_WriteLinkMemory, tableAddress, tableLength) ? tableLength : 0);
    return 0;
}

int CLinkbox::WriteProgram(int division)
{
    if (mfb_Closed())
        return -1;
    if (mb_Simulator)
        return mfi_WriteSimulatorProgram(division);
    if (division < 0 || division >= mi_RWDivision)
        return 0;
    int state = 0;
    if (GetRunStop(&state) != 0)
        return -1;
    if (state != 0)
        return -3;
    // Run state and password are checked for each division, so a controller started between two
    // calls stops the transfer.
    const std::uint16_t password = ReadPLCPassword();
    if (password == PASSWORD_LINK_ERROR)
        return -1;
    if (password != NO_PASSWORD)
        return -7;
    if (division == 0) {
        if (const int prepared = mfi_PrepareWriteImage(); prepared != 0)
            return prepared;
    } else if (mi_ImageMode != IMAGE_FOR_WRITE) {
        return -2; // a later division needs the image its first division prepared
    }
    const int start = mi_DivStart[division];
    const int length = mi_DivLength[division];
    // Just the earlier divisions can be empty, since the last takes the remainder and the image
    // holds at least the header; the closing steps below are therefore not skipped.
    if (length == 0)
        return 0;
    // The records and header go division by division; the link tables, which
    // lie beyond the records, go with the last one.
    const int programEnd = IMAGE_HEADER_SIZE + mi_WriteCodeBytes;
    const int count = clippedLength(start, length, programEnd);
    if (count > 0 && mfi_WriteImageBytes(start, count) != 0)
        return -1;
    const bool last = division + 1 >= mi_RWDivision;
    int tableAddress = 0, tableLength = 0;
    if (last && linkTables(mi_WriteLinkMemory, tableAddress, tableLength) &&
        mfi_WriteImageBytes(tableAddress, tableLength) != 0)
        return -1;
    if (last) {
        if (const int finished = mfi_FinishWrite(); finished != 0)
            return finished;
    }
    // Once the header is written the controller holds the program's own password. Without
    // remembering it here, the check at the start of the next division would end with -7.
    SetPLCPassword(mui_WritePassword);
    return 0;
}

int CLinkbox::mfi_PrepareReadImage()
{
    mi_ImageMode = IMAGE_NONE;
    const std::uint16_t password = ReadPLCPassword();
    if (password == PASSWORD_LINK_ERROR)
        return -1;
    if (password != NO_PASSWORD)
        return -5;
    // Any answer other than 1 or 2 is treated as no link tables further down, so a failure here
    // does not stop the read.
    const int linkMemory = ReadPLCCommDevice();
    int type = PLC_TYPE_UNKNOWN;
    if (ReadPLCType(&type) != 0)
        return -1;
    if (type == PLC_TYPE_UNSUPPORTED)
        return -6;
    if (type == PLC_TYPE_UNKNOWN)
        return -2;
    mi_ControllerType = type;
    mp_Encode->mf_SetPLCType(type);
    mp_Decode->mf_SetPLCType(type);

    const tagPLCDev r19{'R', 19};
    int stored = 0;
    if (GetWordDevices(&r19, &stored, 1) != 0)
        return -1;
    // A size below the header is an empty program, never a negative length.
    const int size = std::max(stored, IMAGE_HEADER_SIZE);
    // R19 counts the header too, so the limit includes it: 1500 code bytes for types 0 to 2, up to
    // LINK_TABLE_END for the rest.
    const int limit = IMAGE_HEADER_SIZE + (type <= 2 ? 1500 : LINK_TABLE_END);
    int length = std::min(size, limit);
    mi_ReadLinkMemory = 0;
    if (type > 2 && (linkMemory == 1 || linkMemory == 2)) {
        // The buffer grows to the full limit to hold the tables, while mi_ReadProgramBytes stays
        // at the stored size; the bytes between are not read and keep their zeros.
        length = limit;
        mi_ReadLinkMemory = linkMemory;
    }
    mi_ReadProgramBytes = std::min(size, length);
    mB_WriteImage.assign(size_t(length), 0);
    mi_ImageMode = IMAGE_FOR_READ;
    mf_BuildDivisions(length);
    return 0;
}

int CLinkbox::ReadProgram(int division)
{
    if (mfb_Closed())
        return -1;
    if (mb_Simulator)
        return -4;
    if (division < 0 || division >= mi_RWDivision)
        return 0;
    if (division == 0) {
        // The password is checked in this step alone; later divisions rely on the image mode it
        // leaves behind.
        if (const int prepared = mfi_PrepareReadImage(); prepared != 0)
            return prepared;
    } else if (mi_ImageMode != IMAGE_FOR_READ) {
        return -2;
    }
    const int start = mi_DivStart[division];
    const int length = mi_DivLength[division];
    const bool last = division + 1 >= mi_RWDivision;
    if (length != 0) {
        const int count = clippedLength(start, length, mi_ReadProgramBytes);
        if (count > 0 && XReadProgram(mB_WriteImage.data() + start, std::uint16_t(start), count) != 0)
            return -1;
        int tableAddress = 0, tableLength = 0;
        if (last && linkTables(mi_ReadLinkMemory, tableAddress, tableLength) &&
            XReadProgram(mB_WriteImage.data() + tableAddress, std::uint16_t(tableAddress), tableLength) != 0)
            return -1;
    }
    // The decoder is filled in one go after the last division, so a read broken off earlier leaves
    // its buffers as they were.
    if (!last)
        return 0;
    // The decoder's buffers take the program as read; the part not read stays zero.
    const int total = int(mB_WriteImage.size());
    mp_Decode->mf_WriteHeader(mB_WriteImage.data(), std::min(total, IMAGE_HEADER_SIZE));
    mp_Decode->mf_WriteExeCode(mB_WriteImage.data() + std::min(total, IMAGE_HEADER_SIZE),
                             std::max(total - IMAGE_HEADER_SIZE, 0));
    const tagPLCDev r7{'R', 7};
    int inputType = 0;
    if (GetWordDevices(&r7, &inputType, 1) != 0)
        return -1;
    mp_Decode->mf_SetInputType(inputType);
    return 0;
}

int CLinkbox::mfi_WriteRadioClockInfo()
{
    if (mfb_Closed())
        return -1;
    if (mb_Simulator)
        return 0; // the simulated controller has no radio clock to set
    int state = 0;
    if (GetRunStop(&state) != 0)
        return -1;
    // State 2 is refused outright; any other nonzero state may be stopped with the user's consent,
    // and declining returns 12.
    if (state == 2)
        return -3;
    if (state != 0) {
        const int answer = kal::platform::ShowMessage(IDS_FORCE_WRITE, MessageIcon::Question, MessageButtons::YesNo);
        if (answer != kal::platform::IdYes)
            return 12;
        if (SetRunStop(0) != 0)
            return -1;
    }
    if (mfb_WriteProtected())
        return -9;
    constexpr kal::HeaderField clock = kal::header::kRadioClock;
    constexpr kal::HeaderField sumField = kal::header::kSum;
    std::uint8_t stored[clock.size] = {};
    std::uint8_t sumBytes[sumField.size] = {};
    if (XReadProgram(stored, clock.at, clock.size) != 0 || XReadProgram(sumBytes, sumField.at, sumField.size) != 0)
        return -1;
    const ImageSnapshot image = ImageSnapshot::Take(*mp_Encode);
    const kal::HeaderView header(image.header.data());
    const std::uint8_t* wanted = header.at(clock);
    // The checksum is corrected by the difference alone, without reading the rest of the program:
    // clock bytes 10, 5 replaced by 12, 1 change it by 2 - 4 = -2.
    int sum = sumBytes[0] | (sumBytes[1] << 8);
    for (int i = 0; i < clock.size; ++i)
        sum += wanted[i] - stored[i];
    // Keeping the low 16 bits wraps the sum in both directions; -2 is stored as 0xFE, 0xFF.
    const std::uint8_t newSum[2] = {std::uint8_t(sum & 0xFF), std::uint8_t((sum >> 8) & 0xFF)};
    for (int i = 0; i < clock.size; ++i)
        if (XWriteProgram(wanted + i, std::uint16_t(clock.at + i), 1) != 0)
            return -1;
    if (XWriteProgram(newSum, sumField.at, sumField.size) != 0)
        return -1;
    // Closes like a full program write, so the controller checks the patched sum and its keep
    // memory is cleared as well.
    return mfi_FinishWrite();
}
