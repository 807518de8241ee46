/*
 * Builds a controller program as a header and a code area of consecutive block records. A pass
 * saves the preset header parts, rewrites the header, encodes the blocks in map order, adds the
 * link-device tables if the program has link memory, and then writes the sum over the result.
 * Block coders report errors through mui_CGError of the same object, so it must be cleared before
 * they run. The lock is recursive because a pass calls on into the simulator step, which takes it
 * again. Helpers at the end make a program's stamp and the file name derived from it.
 */
#include "forge/encode.h"

#include "appstate/zntapp.h"
#include "forge/blockvalues.h"
#include "forge/encodeplc.h"
#include "forge/headersettings.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/virtualdevice.h"

#include <QDateTime>
#include <QSysInfo>

#include <chrono>
#include <cstring>

using namespace kal::forge;
using kal::HeaderPresets;
using kal::HeaderView;
using kal::HeaderWriter;
namespace header = kal::header;

namespace {
// Low byte first: 0x1234 is stored as 34 12. Bits above the sixteenth are dropped.
void Put16(std::uint8_t* at, int value)
{
    at[0] = std::uint8_t(value & 0xFF);
    at[1] = std::uint8_t((value >> 8) & 0xFF);
}
} // namespace

CEncode::CEncode() = default;

CEncode::~CEncode()
{
    // The map holds plain pointers that this object owns, so they must be deleted before the map
    // goes. mf_RemoveSimCode takes the same lock again, which the recursive mutex allows.
    std::lock_guard lock(mf_Lock());
    mf_RemoveSimCode(m_SimExecuteCode);
}

int CEncode::mfi_LinkMemory() const
{
    // Without a link-device table the program has no link memory.
    return mpC_Virtual ? int(mpC_Virtual->mui_GetDevice()) : 0;
}

// Clears the whole header, so whatever must survive has to be read beforehand. It also sets
// mi_PLCType, which the block coders read, and so must run before any block is encoded.
void CEncode::mf_EncodeHeader(const __UserProgramInfo& info, int stamp)
{
    HeaderWriter h(m_ExecuteParameter.mB_Bytes.data());
    h.clear();
    mi_PLCType = info.mi_TargetPLC;
    h.setWord(header::kFormat, 0x0100);
    // These are the words of a program without passwords; the pass replaces them once it finds a
    // display block.
    h.setDisplayPasswords({0xFFFF, 0xFFFF, 0xFFFF});
    h.setWord(header::kFixed, 0x0302);
    h.setByte(header::kSmsValidity, 0xA7);
    WriteHeaderSettings(info, {stamp != 0, info.mi_TargetPLC}, h);
}

void CEncode::mf_EncodeSecondSeriesHeader(const __UserProgramInfo& info)
{
    HeaderWriter h(m_ExecuteParameter.mB_Bytes.data());
    // The link-device table writes first, so where both touch the same byte the settings below
    // win.
    if (mpC_Virtual)
        mpC_Virtual->mf_PassParamToForge(m_ExecuteParameter.mB_Bytes.data());
    WriteSecondSeriesHeaderSettings(info, h);
}

// Returns 1, or an error code. Records are packed without gaps. With link memory 1 they must end
// by byte 4700, with 2 by byte 4400, which keeps them clear of the tables.
int CEncode::mfi_EncodeBlocks(CZNTBlockMap& blocks, int linkMemory)
{
    // Records may not reach the link-device tables at the top of the first 5000 bytes.
    const int limit = linkMemory > 0 ? kLinkTableEnd - 300 * linkMemory : kRunningLimit;
    CEncodePLC coder(this);
    int size = 0, count = 0;
    for (const auto& entry : blocks) {
        const int length = coder.mfi_EncodeEachBlock(entry.value, mB_ExecuteCode.data() + size);
        // A length of 0 is no failure by itself: a block may have no record. Only together with an
        // error does it stop the pass, so the caller must have cleared mui_CGError.
        if (length == 0 && mui_CGError) {
            mi_ErrObjId = entry.value->mfi_GetId();
            return int(mui_CGError);
        }
        size += length;
        count += length > 0 ? 1 : 0;
        // Checked after the record is written. Since `size` was at most 7936 before it, a record
        // of up to 256 bytes still ends inside the 8192-byte area.
        if (size > limit)
            return kErrTooLarge;
    }
    HeaderWriter(m_ExecuteParameter.mB_Bytes.data()).setWord(header::kRecordCount, unsigned(count));
    mi_PLCUsedResource = size;
    return 1;
}

int CEncode::mfi_GenerateExecuteCode(int simulator, const __UserProgramInfo* info, CZNTBlockMap& blocks,
                                     CZNTConnectMap& wires, int stamp)
{
    std::lock_guard lock(mf_Lock());
    HeaderWriter h(m_ExecuteParameter.mB_Bytes.data());
    // Must precede mf_EncodeHeader, which clears the header; the port and GSM parts are written
    // back from this copy.
    const HeaderPresets presets = HeaderPresets::ReadFrom(h);
    mf_EncodeHeader(*info, stamp);
    presets.writePort(h);
    const bool second = IsSecondSeries(info->mi_TargetPLC);
    if (second) {
        presets.writeGsm(h);
        mf_EncodeSecondSeriesHeader(*info);
    }
    // The display passwords guard the display blocks' key combination: a
    // program without a display block carries none.
    for (const auto& entry : blocks)
        if (entry.value->IsA() == TypeCode::Display) {
            h.setDisplayPasswords(info->mw_DisplayPasswords);
            break;
        }
    mi_PLCUsedResource = 0;
    mi_PLCCodeStatus = 0;
    mui_CGError = 0;
    mi_ErrObjId = -1;
    // Unused link entries and the gap between records and tables must be zero, because with link
    // memory the sum covers them too.
    mB_ExecuteCode.fill(0);
    const int memory = int(h.byte(header::kLinkMemory));
    // The tables exist only for the second series and only for sizes 1 and 2; any other header
    // value counts as no link memory.
    const int linkMemory = second && (memory == 1 || memory == 2) ? memory : 0;
    if (const int result = mfi_EncodeBlocks(blocks, linkMemory); result != 1) {
        mui_CGError = unsigned(result);
        return result;
    }
    int summed = mi_PLCUsedResource;
    if (linkMemory) {
        mf_WriteBitVirtualDevice(mB_ExecuteCode.data());
        mf_WriteWordVirtualDevice(mB_ExecuteCode.data());
        summed = kLinkTableEnd;
    }
    // Comes after the other header and code writes, as it covers both; changing either afterwards
    // would make the sum stale.
    h.setWord(header::kSum, mf_CalcSum(summed));
    // The blocks were encoded against the wider running limit, so the true size is known here:
    // 1600 bytes fail on the first series and pass on the second. On failure mi_PLCCodeStatus
    // stays 0.
    const int capacity = second ? 5000 : 1500;
    if (mi_PLCUsedResource > capacity) {
        mui_CGError = kErrTooLarge;
        return kErrTooLarge;
    }
    // For the simulator the records serve as a first check; the result is that of the simulator
    // step, and mi_PLCCodeStatus stays 0.
    if (simulator)
        return mfi_GenerateSimulatorCode(info, blocks, wires);
    mi_PLCCodeStatus = 1;
    return 1;
}

void CEncode::mf_WriteBitVirtualDevice(std::uint8_t* code)
{
    // A size of 0 also covers a missing table, so this test protects the use of mpC_Virtual below.
    const int memory = mfi_LinkMemory();
    if (memory != 1 && memory != 2)
        return;
    const int entries = 50 * memory;
    for (const auto& entry : mpC_Virtual->mf_GetBoundBits()) {
        const int index = entry.value->mfi_GetBitLinkSlot();
        if (index < 0 || index >= entries)
            continue;
        unsigned letter = 0, number = 0;
        entry.value->mf_GetDeviceInfo(letter, number);
        // Bits fill the lower half of the tables, three bytes per slot: with memory 1, slot 2 lies
        // at 5000 - 300 + 6 = 4706.
        SetBinaryDevice(int(letter), int(number), code + kLinkTableEnd - 300 * memory + 3 * index, mi_PLCType);
    }
}

void CEncode::mf_WriteWordVirtualDevice(std::uint8_t* code)
{
    const int memory = mfi_LinkMemory();
    if (memory != 1 && memory != 2)
        return;
    const int entries = 50 * memory;
    for (const auto& entry : mpC_Virtual->mf_GetBoundWords()) {
        for (const _paramInfo& value : entry.value->mfC_GetParamInfo()) {
            // One block can have several linked parameters, each with its own slot. Unlinked ones
            // and slots outside the table are passed over.
            if (value.mi_LinkFlag != 1 || value.mi_LinkDevice < 0 || value.mi_LinkDevice >= entries)
                continue;
            // Words fill the upper half: with memory 1, slot 2 lies at 5000 - 150 + 6 = 4856. An
            // entry is the parameter's number, then the controller block number, low byte first.
            std::uint8_t* at = code + kLinkTableEnd - 150 * memory + 3 * value.mi_LinkDevice;
            at[0] = std::uint8_t(value.mi_ValueNo & 0xFF);
            Put16(at + 1, ControllerBlockNumber(int(entry.value->mfui_GetDeviceNo())));
        }
    }
}

// Wraps at 16 bits: 0xFFF0 plus 0x20 gives 0x0010. A count beyond the code area is cut to its
// size.
std::uint16_t CEncode::mf_CalcSum(int codeBytes) const
{
    std::uint16_t sum = 0;
    for (int i = header::kFormat.at; i < kHeaderSize; ++i)
        sum = std::uint16_t(sum + m_ExecuteParameter.mB_Bytes.data()[i]);
    for (int i = 0; i < codeBytes && i < kCodeSize; ++i)
        sum = std::uint16_t(sum + mB_ExecuteCode[size_t(i)]);
    return sum;
}

void CEncode::mf_GetExeHeaderInfo(std::uint8_t*& address, int& size)
{
    address = m_ExecuteParameter.mB_Bytes.data();
    size = kHeaderSize;
}

// Hands out the live array, not a copy, so the next pass changes what the pointer shows. `used`
// counts the block records only, without the link tables.
void CEncode::mf_GetExeCodeInfo(std::uint8_t*& address, int& size, int& used)
{
    address = mB_ExecuteCode.data();
    size = kCodeSize;
    used = mi_PLCUsedResource;
}

std::uint16_t CEncode::mf_GetExePassword() const { return std::uint16_t(ExeHeader().word(header::kPassword)); }

int CEncode::mfi_EncodePLCSingleObject(CZNTBlockItem* block, std::uint8_t* dest)
{
    // Resets only the error fields; image, used size and statuses of the last pass stay as they
    // are.
    std::lock_guard lock(mf_Lock());
    mui_CGError = 0;
    mi_ErrObjId = -1;
    CEncodePLC coder(this);
    return coder.mfi_EncodeEachBlock(block, dest);
}

unsigned CEncode::mfui_ErrorStringId(int code, QString* argument)
{
    // The argument is the limit the message quotes; codes without one get an empty string, so no
    // old text remains.
    if (argument)
        *argument = code == kErrBoolExpr || code == kErrFormula ? "64" : code == kErrTooManyRows ? "50" : QString();
    switch (code) {
    case 100: return 13178;
    case 101: return 13177;
    case 102: return 13219;
    case 103: return 13220;
    case 104: return 13221;
    case 105: return 13222;
    case 106: return 13223;
    case 107: return 13224;
    case 108: return 13179;
    case 109: return 13180;
    case 110: return 61526;
    default: return 0;
    }
}

void GetTimeStamp(std::uint8_t stamp[6])
{
    std::uint16_t mix = 0x5043;
    const QByteArray name = QSysInfo::machineHostName().toLocal8Bit().left(32);
    if (!name.isEmpty()) {
        mix = 0;
        for (char c : name)
            mix = std::uint16_t(mix + static_cast<signed char>(c));
    }
    const auto ticks = std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
    // Both halves of the tick count are folded in, so the slowly changing upper half matters as
    // well.
    mix = std::uint16_t(mix + (ticks & 0xFFFF) + (ticks >> 16));
    const auto seconds = std::uint32_t(QDateTime::currentSecsSinceEpoch());
    stamp[0] = std::uint8_t(mix >> 8);
    stamp[1] = std::uint8_t(mix);
    // Highest byte first: seconds of 0x01020304 fill stamp[2] to stamp[5] with 01 02 03 04.
    for (int i = 0; i < 4; ++i)
        stamp[2 + i] = std::uint8_t(seconds >> (24 - 8 * i));
}

void GetUniqFileName(const std::uint8_t stamp[6], QString& name)
{
    name.clear();
    // Padding to two digits keeps the length fixed: a byte of 0x0A becomes "0A", not "A".
    for (int i = 0; i < 6; ++i)
        name += QStringLiteral("%1").arg(stamp[i], 2, 16, QLatin1Char('0')).toUpper();
    name += QStringLiteral(".REL");
}
