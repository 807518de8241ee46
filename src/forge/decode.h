#pragma once
// The decoder: turns a program image read back from a controller into the
// program's settings and intermediate objects. Each decoder holds the image
// it decodes, its controller type and input type: a link reads a program
// into the decoder it owns, and whoever decodes it takes the image over into
// its own. A decode takes the header of the image as its own and hands it to
// whatever reads the header's settings.
#include "forge/encode.h"
#include "forge/midobjects.h"
#include "forge/userprograminfo.h"
#include "platform/objectmap.h"

#include <array>
#include <cstdint>

using CMidBlockMap = kal::platform::WordObjectMap<CMidBlockItem>;
using CMidConnectMap = kal::platform::WordObjectMap<CMidConnect>;

namespace kal::forge {
// A 16-bit word of the code image, low byte first.
inline unsigned ImageWord(const std::uint8_t* p) { return unsigned(p[0]) | unsigned(p[1]) << 8; }
} // namespace kal::forge

class CDecode {
public:
    static constexpr int kHeaderSize = kal::header::kSize;
    static constexpr int kCodeSize = 8192;
    static constexpr int kWireIds = 1024;

    CDecode();
    ~CDecode();
    CDecode(const CDecode&) = delete;
    CDecode& operator=(const CDecode&) = delete;

    // Where the link writes the header it reads; a decode takes it from there.
    void mf_GetExeHeaderInfo(std::uint8_t*& address, int& size);
    void mf_GetExeCodeInfo(std::uint8_t*& address, int& size);
    void mf_WriteHeader(const std::uint8_t* bytes, int length);
    void mf_WriteExeCode(const std::uint8_t* bytes, int length);
    void mf_SetPLCType(int type) { mi_PLCType = type; }
    int mfi_GetPLCType() const { return mi_PLCType; }
    void mf_SetInputType(int type) { mi_RKinput = type; }
    int mfi_GetInputType() const { return mi_RKinput; }
    int mf_GetExecodeStatus() const { return mi_PLCCodeStatus; }
    // Takes over the image another decoder holds (the one a link read
    // into): header, code, controller type and input type.
    void mf_TakeImage(const CDecode& read);
    // The series of the image's controller: 0 first, 1 second.
    int mfi_ImageSeries() const;

    // 0, 10 no code, 11 a bad record, 15 expansion inputs and outputs
    // together, -1 the inputs and outputs fit no controller type. The maps
    // receive the decoder's objects; the decoder keeps owning them.
    int mfi_DecodeToMiddle(__UserProgramInfo& info, CMidBlockMap& blocks, CMidConnectMap& wires);
    // The header of the image the last decode read, by setting.
    kal::HeaderView mfC_Header() const { return kal::HeaderView(mB_Header.data()); }
    void mf_FreeAllMiddleCode();
    bool mfb_IsExpInPresent() const { return mb_ExpIn != 0; }
    bool mfb_IsExpOpPresent() const { return mb_ExpOut != 0; }

    // The device a 3-byte reference names; false for none.
    bool GetPLCDevice(const std::uint8_t* ref, unsigned& letter, unsigned& number);
    static bool IsFBParameter(const std::uint8_t* ref) { return ref[0] < 64; }
    void mf_DecodeWordInput(const std::uint8_t* ref, _compareInput& input, CMidPin* pin);
    CMidBlockItem* FindBlockItem(unsigned letter, unsigned number) const;
    int mfi_GetZNTID(int number);
    // The id of a signal made by the second pass; -1 when none is left.
    int mfui_CreateObjectId(unsigned letter, unsigned number) const;

    // Header and type fit.
    void mf_DecodeHeader(const kal::HeaderView& header, __UserProgramInfo* info);
    static void mf_ReadBitVirtualDevice(const kal::HeaderView& header, const std::uint8_t* code, __UserProgramInfo* info);
    static void mf_ReadWordVirtualDevice(const kal::HeaderView& header, const std::uint8_t* code, __UserProgramInfo* info);
    static int mfi_ModifyPLCtype(__UserProgramInfo* info, int inputs, int outputs, int expIn, int expOut);

    std::array<std::uint8_t, kCodeSize> mB_DecodeCode{};
    int mi_PLCCodeStatus = 1;
    int mi_PLCType = 0;
    int mi_RKinput = 0;

    // Decodes one record of `length` bytes into a new object under `id`,
    // the settings it takes from the program's header read from `header`;
    // 0 or 11. Public for the record-kind table.
    int mfi_DecodeRecord(const std::uint8_t* record, int length, int id, const kal::HeaderView& header);
    void mf_AddObject(int id, CMidBlockItem* object) { m_MidBlockMap.SetAt(std::uint16_t(id), object); }
    // The pin's source device from the reference at `at`; false for none.
    bool mfb_BindPin(const std::uint8_t* record, int at, CMidBlockItem* object, int pin, kal::forge::PinSource* out = nullptr);

private:
    // The header as the link wrote it, until a decode takes it.
    __ExeParameter m_DecodeParameter{};

    int mfi_Walk(const kal::HeaderView& header);
    int mfi_SecondPass();
    void mf_ResolveParameters(CMidBlockItem* object);
    int mfi_Wire(CMidBlockItem* object, int pin);
    int mfi_TakeWireId();
    void mf_RaiseType(int fromLow, int to);
    unsigned mfui_ExpansionNumber(bool input, unsigned n);

    CMidBlockMap m_MidBlockMap;
    CMidBlockMap m_MidWorkMap;
    CMidConnectMap m_MidConnectMap;
    std::array<std::uint8_t, kWireIds> m_WireIdPool{};
    std::array<std::uint8_t, kHeaderSize> mB_Header{};
    std::array<int, 8> mi_AnalogTypes{};
    int mi_DecodeError = 0;
    int mb_ExpIn = 0;
    int mb_ExpOut = 0;
};
