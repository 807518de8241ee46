#pragma once
// The coding object: turns a diagram's block map into the controller's
// program image (a 256-byte header, then the code area of block records) and,
// for the simulated controller, into simulator objects. Each coding object
// holds its own image, simulator objects, statuses and error, guarded by its
// own lock: a link reads the image of the coding object it owns while a
// pass on another thread (the wizard's trial run) may be building.
#include "kinds/programheader.h"
#include "forge/userprograminfo.h"
#include "sim/simcode.h"
#include "sim/simdevice.h"
#include "platform/objectmap.h"

#include <QString>

#include <array>
#include <cstdint>
#include <mutex>

class CZNTBlockItem;
class CZNTConnect;
class CZNTVirtualDevice;

using CZNTBlockMap = kal::platform::WordObjectMap<CZNTBlockItem>;
using CZNTConnectMap = kal::platform::WordObjectMap<CZNTConnect>;

struct __ExeParameter {
    std::array<std::uint8_t, kal::header::kSize> mB_Bytes{};
};

class CEncode;

// The items of a circuit that has no blocks (the wizard's), each turned into
// its simulator object in turn.
class CSimObjectSource {
public:
    virtual ~CSimObjectSource() = default;
    // A pass over the items begins.
    virtual void mf_Begin() = 0;
    // FALSE when no item is left; else the next item's object (the caller
    // owns it), or null for an item without one or one refused, whose error
    // `coder` then holds.
    virtual bool mfb_Next(CEncode& coder, CSimCode*& object) = 0;
};

class CEncode {
public:
    static constexpr int kHeaderSize = kal::header::kSize;
    static constexpr int kCodeSize = 8192;
    static constexpr int kRunningLimit = 7936; // the code area less its last 256 bytes
    static constexpr int kLinkTableEnd = 5000;

    CEncode();
    virtual ~CEncode();
    CEncode(const CEncode&) = delete;
    CEncode& operator=(const CEncode&) = delete;

    // The lock over this object's image, simulator objects and statuses;
    // readers of the image hold it while they read.
    std::recursive_mutex& mf_Lock() const { return m_Lock; }

    void mf_GetmE_Virtual(CZNTVirtualDevice* table) { mpC_Virtual = table; }

    // The generation pass: 1, or an error code 100..110.
    int mfi_GenerateExecuteCode(int simulator, const __UserProgramInfo* info, CZNTBlockMap& blocks,
                                CZNTConnectMap& wires, int stamp);
    // The code size of a program, estimated without generating it, and
    // whether that code fits the controller's memory (mfb_CodeFits after).
    int mfi_CalcCodeSize(const __UserProgramInfo* info, CZNTBlockMap& blocks, CZNTConnectMap& wires,
                         __CodeInfo* codeInfo);
    bool mfb_CodeFits() const { return mb_CodeFits; }
    // One block's record for the controller type set with mf_SetPLCType (a
    // 256-byte destination); 0 for none, with the error in mui_CGError.
    int mfi_EncodePLCSingleObject(CZNTBlockItem* block, std::uint8_t* dest);
    // One block's simulator object (the caller owns it), or null.
    CSimCode* mfpC_EncodeSimSingleObject(CZNTBlockItem* block);
    int mfi_GenerateSimulatorCode(const __UserProgramInfo* info, CZNTBlockMap& blocks, CZNTConnectMap& wires);
    void mf_EncodeSimHeader(const __UserProgramInfo* info);
    // The wizard's trial run: simulator objects of a circuit that exists only
    // as items; 1, or 0 when an item could not be built (the error in
    // mui_CGError). The trial run, which stands above code generation and the
    // wizard's model, turns each item into its object.
    int mfi_GenerateExecuteCode(CSimObjectSource& items);
    // The header of a wizard circuit.
    void mf_EncodeSimHeader();
    void mf_RemoveSimCode(CSimCodeMap& objects);

    __ExeParameter* mfS_GetExePara() { return &m_ExecuteParameter; }
    kal::HeaderView ExeHeader() const { return kal::HeaderView(m_ExecuteParameter.mB_Bytes.data()); }
    void mf_GetExeHeaderInfo(std::uint8_t*& address, int& size);
    void mf_GetExeCodeInfo(std::uint8_t*& address, int& size, int& used);
    std::uint16_t mf_GetExePassword() const;
    std::uint16_t mf_GetCommunicationDevice() const { return mf_GetExeCommDevice(); }
    std::uint8_t mf_GetExeCommDevice() const { return std::uint8_t(ExeHeader().byte(kal::header::kLinkMemory)); }
    std::uint16_t mf_GetCommunicationStation() const { return std::uint16_t(ExeHeader().byte(kal::header::kStation)); }
    int mfi_GetExeCodeStatus(int simulator) const { return simulator ? mi_SimCodeStatus : mi_PLCCodeStatus; }
    int mfi_GetPLCUsedResource() const { return mi_PLCUsedResource; }
    int mfi_GetPLCType() const { return mi_PLCType; }
    void mf_SetPLCType(int type) { mi_PLCType = type; }
    int mfi_GetErrObjId() const { return mi_ErrObjId; }
    unsigned mfui_GetCGError() const { return mui_CGError; }
    void mf_GetSimHeaderInfo(CSimCodeHeader*& header) { header = &mC_SimCodeHeader; }
    void mf_GetSimCodeInfo(CSimCodeMap*& objects) { objects = &m_SimExecuteCode; }
    // The 16-bit sum over header bytes 2..255 and the first `codeBytes` code bytes.
    std::uint16_t mf_CalcSum(int codeBytes) const;

    // The error message's string id and its argument for an error code.
    static unsigned mfui_ErrorStringId(int code, QString* argument = nullptr);

    std::array<std::uint8_t, kCodeSize> mB_ExecuteCode{};
    __ExeParameter m_ExecuteParameter{};
    int mi_PLCCodeStatus = 0;
    int mi_SimCodeStatus = 0;
    int mi_PLCUsedResource = 0;
    unsigned mui_CGError = 0;
    int mi_PLCType = 0;
    int mi_ErrObjId = -1;
    CSimCodeMap m_SimExecuteCode;
    CSimCodeHeader mC_SimCodeHeader;

private:
    void mf_EncodeHeader(const __UserProgramInfo& info, int stamp);
    void mf_EncodeSecondSeriesHeader(const __UserProgramInfo& info);
    int mfi_EncodeBlocks(CZNTBlockMap& blocks, int linkMemory);
    void mf_WriteBitVirtualDevice(std::uint8_t* code);
    void mf_WriteWordVirtualDevice(std::uint8_t* code);
    int mfi_LinkMemory() const;

    CZNTVirtualDevice* mpC_Virtual = nullptr;
    bool mb_CodeFits = true;
    mutable std::recursive_mutex m_Lock;
};

// A new program stamp: a mix of the host name and the tick count, then the
// time in seconds since 1970.
void GetTimeStamp(std::uint8_t stamp[6]);
// The relocation name of a stamp: 12 upper-case hex digits and ".REL".
void GetUniqFileName(const std::uint8_t stamp[6], QString& name);
