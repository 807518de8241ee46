/*
 * Rebuilds a program's blocks, signals and wires from the header and code bytes of a controller
 * image. The image, controller type and input type must be in place before mfi_DecodeToMiddle
 * runs. It reads the header settings, walks the records to make one object from each, then makes a
 * second pass that resolves parameter inputs and wires pins, since a record may name a source that
 * comes later in the image. Device references and record numbers can raise mi_PLCType during the
 * walk, which changes how later numbers are read, so records must be taken in image order. The
 * decoder owns the resulting objects, and the caller's maps just point at them.
 */
#include "kinds/typecodes.h"
#include "forge/decode.h"

#include "appstate/zntapp.h"
#include "forge/decoderecords.h"
#include "forge/devicerefs.h"
#include "kinds/programheader.h"

#include <algorithm>
#include <cstring>

using kal::forge::ImageWord;

using namespace kal::forge;
using kal::HeaderView;
namespace header = kal::header;

namespace {

// Packs characters into one letter code, the first character highest: 'C' and 's' give 0x4373,
// which cannot equal a single-character letter.
constexpr unsigned Pack2(char a, char b) { return unsigned(a) << 8 | unsigned(std::uint8_t(b)); }
constexpr unsigned Pack3(char a, char b, char c) { return unsigned(a) << 16 | Pack2(b, c); }

// Kinds whose word inputs may name a parameter of another block, with the
// pin each such input feeds.
bool HasParameterInputs(unsigned typeCode)
{
    // The second pass sees intermediate objects, so the labels are the Mid forms of the type
    // codes. A kind left out here never has its parameter inputs resolved.
    switch (typeCode) {
    case TypeCode::Mid(TypeCode::Compare):
    case TypeCode::Mid(TypeCode::Schmitt):
    case TypeCode::Mid(TypeCode::ZoneCmp):
    case TypeCode::Mid(TypeCode::Display):
    case TypeCode::Mid(TypeCode::UDCounter):
    case TypeCode::Mid(TypeCode::SpeedDetect):
    case TypeCode::Mid(TypeCode::PWM):
    case TypeCode::Mid(TypeCode::Addition):
    case TypeCode::Mid(TypeCode::Subtraction):
    case TypeCode::Mid(TypeCode::Multiplication):
    case TypeCode::Mid(TypeCode::Division):
    case TypeCode::Mid(TypeCode::Calculation):
    case TypeCode::Mid(TypeCode::PID):
    case TypeCode::Mid(TypeCode::AnalogOutput):
        return true;
    default:
        return false;
    }
}
} // namespace

CDecode::CDecode() = default;

// Objects handed out through the caller's maps die with the decoder.
CDecode::~CDecode() { mf_FreeAllMiddleCode(); }

void CDecode::mf_GetExeHeaderInfo(std::uint8_t*& address, int& size)
{
    // The address points into the decoder's own buffer, so it is good no longer than the decoder
    // itself.
    address = m_DecodeParameter.mB_Bytes.data();
    size = kHeaderSize;
}

void CDecode::mf_GetExeCodeInfo(std::uint8_t*& address, int& size)
{
    address = mB_DecodeCode.data();
    size = kCodeSize;
}

void CDecode::mf_WriteHeader(const std::uint8_t* bytes, int length)
{
    // Clearing first means a short header ends in zeros and not in bytes of the previous image.
    // Input beyond kHeaderSize is cut off, and null input leaves the buffer all zero.
    m_DecodeParameter.mB_Bytes.fill(0);
    if (bytes && length > 0)
        std::memcpy(m_DecodeParameter.mB_Bytes.data(), bytes, size_t(std::min(length, kHeaderSize)));
    mi_PLCCodeStatus = 1;
}

void CDecode::mf_WriteExeCode(const std::uint8_t* bytes, int length)
{
    // As with the header, the rest of the area is zeroed and an excess is dropped, here at
    // kCodeSize.
    mB_DecodeCode.fill(0);
    if (bytes && length > 0)
        std::memcpy(mB_DecodeCode.data(), bytes, size_t(std::min(length, kCodeSize)));
    mi_PLCCodeStatus = 1;
}

void CDecode::mf_TakeImage(const CDecode& read)
{
    // Just the image and its two types are copied. Decoded objects stay with the other decoder, so
    // a decode must follow here before there are any.
    m_DecodeParameter = read.m_DecodeParameter;
    mB_DecodeCode = read.mB_DecodeCode;
    mi_PLCCodeStatus = read.mi_PLCCodeStatus;
    mi_PLCType = read.mi_PLCType;
    mi_RKinput = read.mi_RKinput;
}

int CDecode::mfi_ImageSeries() const { return IsSecondSeries(mi_PLCType) ? 1 : 0; }

void CDecode::mf_FreeAllMiddleCode()
{
    // The working map shares its pointers with the block map, so it is emptied without deleting;
    // deleting through both would free an object twice.
    m_MidWorkMap.RemoveAll();
    m_MidBlockMap.deleteAll();
    m_MidConnectMap.deleteAll();
}

// Expansion devices make the program's type the variant that has them.
void CDecode::mf_RaiseType(int fromLow, int to)
{
    // Covers the base type and both its variants: from 3, the types 3, 4 and 5 all become the
    // given one. Types 0 to 2 and 9 are never raised.
    if (mi_PLCType >= fromLow && mi_PLCType <= fromLow + 2)
        mi_PLCType = to;
}

// An expansion input or output makes the program's type the variant that
// has it; its number then follows the base devices (9..12 or 16..19 for
// inputs, 7..10 or 10..13 for outputs).
unsigned CDecode::mfui_ExpansionNumber(bool input, unsigned n)
{
    (input ? mb_ExpIn : mb_ExpOut) = 1;
    // At most one of the two raises applies, as the ranges 3 to 5 and 6 to 8 do not meet. Input
    // 130 on type 3 makes the type 4 and gives number 10; on type 6 it makes the type 7 and gives
    // 17. On a type that was not raised the number stays as it is.
    const int small = input ? 4 : 5, large = input ? 7 : 8;
    mf_RaiseType(3, small);
    mf_RaiseType(6, large);
    if (mi_PLCType == small)
        return n - (input ? 120 : 122);
    if (mi_PLCType == large)
        return n - (input ? 113 : 119);
    return n;
}

// A reference is a kind byte and a 16-bit number, low byte first. The call is not a plain lookup:
// an expansion number also sets a flag and may raise the controller type. Bytes 41 82 00 in hex
// are input 130, which on type 3 yields letter J, number 10.
bool CDecode::GetPLCDevice(const std::uint8_t* ref, unsigned& letter, unsigned& number)
{
    letter = 0;
    number = 0;
    unsigned n = ImageWord(ref + 1);
    // All three bytes zero stand for no device.
    if (ref[0] == 0 && n == 0)
        return false;
    // The range matters for inputs and outputs alone; the other kinds keep such a number as it is.
    const bool expansion = n >= 129 && n <= 132;
    switch (ref[0]) {
    case 0x40: letter = 'M'; break;
    case 0x41:
        letter = expansion ? 'J' : 'I';
        n = expansion ? mfui_ExpansionNumber(true, n) : n;
        break;
    case 0x42:
        letter = expansion ? 'P' : 'O';
        n = expansion ? mfui_ExpansionNumber(false, n) : n;
        break;
    case 0x43: letter = 'B'; break;
    case 0x44: letter = 'K'; break;
    case 0x45: letter = 'E'; break;
    case 0x46: letter = 'A'; break;
    case 0x47: letter = 'N'; break;
    case 0x60: letter = 'R'; break;
    case 0x61: letter = kLetterAnalog; break;
    case 0x62: letter = 'C'; break;
    case 0x63: letter = 'H'; break;
    case 0x64: letter = Pack3('C', 'd', 's'); break;
    case 0x65: letter = Pack2('C', 's'); break;
    case 0x66: letter = Pack2('C', 'm'); break;
    case 0x67: letter = Pack2('C', 'h'); break;
    case 0x68: letter = Pack3('C', 't', 's'); break;
    // An unknown kind byte fails with letter and number still 0.
    default: return false;
    }
    number = n;
    return true;
}

void CDecode::mf_DecodeWordInput(const std::uint8_t* ref, _compareInput& input, CMidPin* pin)
{
    // Stays at its defaults when the reference is empty, unknown or of a kind not handled below.
    input = {};
    // Kind bytes below 64 are no device kinds but parameter indexes, and the number beside them
    // names a block.
    if (IsFBParameter(ref)) {
        unsigned n = ImageWord(ref + 1);
        if (ref[0] == 0 && n == 0)
            return;
        // The same shift as in mfi_GetZNTID, 450 becoming 150, so that the number equals the
        // block's id when mf_ResolveParameters looks it up.
        if (n >= 401 && n <= 500)
            n -= 300;
        // Resolved against the named block once every record is read.
        input = {int(kLetterParameter), int(n), int(ref[0])};
        return;
    }
    unsigned letter = 0, number = 0;
    if (!GetPLCDevice(ref, letter, number))
        return;
    if (letter == 'C' || letter == 'H') {
        // Constants are signed 16-bit values: 0xFFFF becomes -1.
        input.mi_Value = std::int16_t(number);
    } else if (letter == kLetterAnalog) {
        input = {'I', int(number), 8};
        if (pin)
            pin->mf_SetDependDevice(kLetterAnalog, number);
    }
}

// Only notes the source on the pin; the wire is made by mfi_Wire once all records are read. With
// no device named, the pin and out are left untouched.
bool CDecode::mfb_BindPin(const std::uint8_t* record, int at, CMidBlockItem* object, int pin, PinSource* out)
{
    unsigned letter = 0, number = 0;
    if (!GetPLCDevice(record + at, letter, number))
        return false;
    if (CMidPin* p = object->mfpC_GetPinObj(pin))
        p->mf_SetDependDevice(letter, number);
    if (out)
        *out = {letter, number, -1, true};
    return true;
}

CMidBlockItem* CDecode::FindBlockItem(unsigned letter, unsigned number) const
{
    // Analog inputs are looked up under the letter I, so both forms of a reference reach the same
    // signal.
    if (letter == kLetterAnalog)
        letter = 'I';
    // Searches the working map, which is filled just during the second pass; at other times
    // nothing is found.
    for (const auto& entry : m_MidWorkMap) {
        if (entry.value->mui_DevLetter == letter && entry.value->mui_DevNumber == number)
            return entry.value;
    }
    return nullptr;
}

int CDecode::mfi_GetZNTID(int n)
{
    // These are the expansion outputs. Number 601 gives 11007 on type 5 and 11010 on type 8, the
    // ids mfui_CreateObjectId gives outputs 7 and 10. The type is raised first because the offset
    // depends on it.
    if (n >= 601 && n <= 604) {
        mf_RaiseType(3, 5);
        mf_RaiseType(6, 8);
        if (mi_PLCType == 5)
            return n + 10406;
        if (mi_PLCType == 8)
            return n + 10409;
    }
    if (mi_PLCType >= 0 && mi_PLCType <= 2 && n >= 1 && n <= 64)
        return n;
    // Must come before the ranges below: 100 is a block on these types, but on types 0 to 2 it
    // falls through and becomes 11000.
    if (mi_PLCType >= 3 && mi_PLCType <= 9) {
        if (n >= 1 && n <= 100)
            return n;
        if (n >= 401 && n <= 500)
            return n - 300;
    }
    // The bases 11000, 11200 and 11400 match those in mfui_CreateObjectId, so a device has the
    // same id whether it was read or created.
    if (n >= 100 && n <= 164)
        return n - 100 + 11000;
    if (n >= 200 && n <= 299)
        return n - 200 + 11200;
    if (n >= 300 && n <= 363)
        return n - 300 + 11400;
    return -1;
}

int CDecode::mfui_CreateObjectId(unsigned letter, unsigned number) const
{
    // Numbers beyond the diagram's ranges would reach into another range.
    const auto within = [number](int base, unsigned limit) { return number <= limit ? base + int(number) : -1; };
    // Inputs, expansion inputs and analog inputs share one base, as do both output letters, so the
    // caller must still check that the id is free.
    switch (letter) {
    case 'A': return within(11400, 99);
    case 'B': return within(0, 200);
    case 'E': return within(10200, 99);
    case 'I': case 'J': case kLetterAnalog: return within(10000, 199);
    case 'N': return within(11200, 199);
    case 'O': case 'P': return within(11000, 199);
    default:
        // Other letters have no range of their own and take the first free id from 12000, which
        // relies on the working map holding all objects so far.
        for (int id = 12000; id <= 32767; ++id) {
            if (!m_MidWorkMap.Contains(std::uint16_t(id)))
                return id;
        }
        return -1;
    }
}

int CDecode::mfi_TakeWireId()
{
    // Hands out the lowest free id. Ids are not returned during a decode, so a program can have at
    // most kWireIds wires.
    for (int id = 0; id < kWireIds; ++id) {
        if (m_WireIdPool[size_t(id)] == 0) {
            m_WireIdPool[size_t(id)] = 1;
            return id;
        }
    }
    return -1;
}

int CDecode::mfi_DecodeToMiddle(__UserProgramInfo& info, CMidBlockMap& blocks, CMidConnectMap& wires)
{
    if (mi_PLCCodeStatus == 0)
        return 10;
    // Objects of an earlier decode are deleted here, so maps filled by it must not be used
    // afterwards.
    mf_FreeAllMiddleCode();
    m_WireIdPool.fill(0);
    mi_DecodeError = 0;
    // A pair left from an earlier decode would fail this one.
    mb_ExpIn = mb_ExpOut = 0;

    // Works on a copy, so a header written later does not change what mfC_Header reports about
    // this decode.
    mB_Header = m_DecodeParameter.mB_Bytes;
    const HeaderView header = mfC_Header();
    mf_DecodeHeader(header, &info);
    // A first-series program takes no SMS numbers, yet no program holds ones
    // the SMS settings would refuse: such a header is not understood on
    // either series.
    if (!SmsAddressesSettable(header.smsAddresses()))
        return 11;
    // Needs the header settings in info, and must be ready before mfi_Wire creates analog signals.
    mi_AnalogTypes = kal::UnpackAnalogInputs(info.mB_AnalogInputType.data()).kinds;

    // On a failure here or in the second pass the caller's maps receive nothing; what was read
    // stays with the decoder until the next decode or its destruction.
    if (const int walked = mfi_Walk(header); walked != 0)
        return walked;
    if (const int passed = mfi_SecondPass(); passed != 0)
        return passed;
    // Expansion devices may have raised the type while the records were read.
    for (const auto& entry : m_MidBlockMap)
        entry.value->mi_ImageType = mi_PLCType;
    // Has to wait for the second pass, which replaces parameter references in displays by the
    // blocks they name.
    if (!ResolvedDisplaysSettable(m_MidBlockMap, header))
        return 11;

    // Collects the highest input and output numbers in use. Expansion devices count as flags,
    // since a number such as 9 on type 4 would exceed its 8 base inputs.
    int inputs = 0, outputs = 0, expIn = 0, expOut = 0;
    for (const auto& entry : m_MidBlockMap) {
        const CMidBlockItem* object = entry.value;
        blocks.SetAt(entry.key, entry.value);
        const int number = int(object->mui_DevNumber);
        switch (object->mui_DevLetter) {
        case 'I': inputs = std::max(inputs, number); break;
        case 'O': outputs = std::max(outputs, number); break;
        case 'J': expIn = 1; break;
        case 'P': expOut = 1; break;
        default: break;
        }
    }
    for (const auto& entry : m_MidConnectMap)
        wires.SetAt(entry.key, entry.value);

    const int linkMode = int(header.byte(header::kLinkMemory));
    // Otherwise the link device arrays stay zero, as mf_DecodeHeader left them.
    if (mi_PLCType >= 3 && mi_PLCType <= 9 && (linkMode == 1 || linkMode == 2)) {
        mf_ReadBitVirtualDevice(header, mB_DecodeCode.data(), &info);
        mf_ReadWordVirtualDevice(header, mB_DecodeCode.data(), &info);
    }
    // The target in info is still the type from before the walk, as raises touch mi_PLCType alone.
    // The flags carry the expansion over: type 3 with a J signal becomes 4.
    return mfi_ModifyPLCtype(&info, inputs, outputs, expIn, expOut);
}

// Every read stays inside the code area and inside its record.
int CDecode::mfi_Walk(const HeaderView& header)
{
    const int count = int(header.word(header::kRecordCount));
    int at = 0;
    for (int i = 0; i < count; ++i) {
        // Four bytes are the record's head: number in 0 and 1, length in 2, kind in 3.
        if (at + 4 > kCodeSize)
            return 11;
        const std::uint8_t* record = mB_DecodeCode.data() + at;
        const int length = record[2];
        // A zero length would never move on to the next record.
        if (length == 0 || at + length > kCodeSize)
            return 11;
        const int id = mfi_GetZNTID(int(ImageWord(record)));
        // A repeated id is refused, since storing it would overwrite the first object's only
        // pointer and leak it.
        if (id < 0 || m_MidBlockMap.Contains(std::uint16_t(id)))
            return 11;
        if (const int decoded = mfi_DecodeRecord(record, length, id, header); decoded != 0)
            return decoded;
        // Tested after each record because either flag can be set by a device reference anywhere
        // in it.
        if (mb_ExpIn && mb_ExpOut)
            return 15;
        if (mi_DecodeError != 0)
            return mi_DecodeError;
        at += length;
    }
    return 0;
}

int CDecode::mfi_DecodeRecord(const std::uint8_t* record, int length, int id, const HeaderView& header)
{
    CMidBlockItem* object = nullptr;
    // A reader may fail after it has created the object; it is not in a map yet, so it must be
    // deleted here. With no object the delete does nothing.
    const int result = DecodeKindRecord(*this, header, record, length, id, object);
    if (result != 0) {
        delete object;
        mi_DecodeError = 11;
        return 11;
    }
    mf_AddObject(id, object);
    return 0;
}

int CDecode::mfi_SecondPass()
{
    m_MidWorkMap.RemoveAll();
    for (const auto& entry : m_MidBlockMap)
        m_MidWorkMap.SetAt(entry.key, entry.value);
    int result = 0;
    // New signals go into the working map alone, so this loop visits just the objects that came
    // from records.
    for (const std::uint16_t key : m_MidBlockMap.keys()) {
        CMidBlockItem* object = m_MidBlockMap.Lookup(key);
        // Comes before the wiring because resolving a parameter sets the source device that
        // mfi_Wire reads from the pin.
        if (HasParameterInputs(object->IsA()))
            mf_ResolveParameters(object);
        for (int pin = 0; pin < object->mfi_GetNoOfPins() && result == 0; ++pin)
            result = mfi_Wire(object, pin);
        if (result != 0)
            break;
    }
    // The working map holds every object, the new signals too: it becomes
    // the decoder's, so nothing is lost when the pass stops early.
    m_MidBlockMap.RemoveAll();
    for (const auto& entry : m_MidWorkMap)
        m_MidBlockMap.SetAt(entry.key, entry.value);
    m_MidWorkMap.RemoveAll();
    // A partial set of wires is discarded, while the objects stay owned by the block map.
    if (result != 0)
        m_MidConnectMap.deleteAll();
    return result;
}

int CDecode::mfi_Wire(CMidBlockItem* object, int pinIndex)
{
    CMidPin* pin = object->mfpC_GetPinObj(pinIndex);
    unsigned letter = 0, number = 0;
    if (!pin || !pin->mfb_GetDependDevice(letter, number)) {
        if (pin)
            pin->mf_AXtoX();
        return 0;
    }
    // M and K are never shared: each pin naming one gets a signal of its own. For other letters a
    // signal made for one pin is found again by the next, so three pins on I3 give one signal and
    // three wires.
    CMidBlockItem* source = letter == 'M' || letter == 'K' ? nullptr : FindBlockItem(letter, number);
    if (!source) {
        const int id = mfui_CreateObjectId(letter, number);
        // The id can be taken by another letter of the same range, as with I9 and J9, both 10009.
        if (id < 0 || m_MidWorkMap.Contains(std::uint16_t(id)))
            return 11;
        auto* sig = new CMidSig(id, letter, number, 0, letter == 'M' || letter == 'K' ? 0 : mi_RKinput);
        // Analog inputs 1 to 8 index the array from 0; other numbers get kind 0.
        if (sig->mi_DevType == 1 && IsSecondSeries(mi_PLCType))
            sig->mf_SetAnalogSignalType(number >= 1 && number <= 8 ? mi_AnalogTypes[number - 1] : 0);
        m_MidWorkMap.SetAt(std::uint16_t(id), sig);
        source = sig;
    }
    const int outPin = pin->mfb_IsWordPin() ? source->mfi_GetWordOutputPinNumber() : source->mfi_GetOutputPinNumber();
    // A source without a matching output pin leaves the pin unwired, and this is not an error.
    if (outPin != -1 && source->mfpC_GetPinObj(outPin)) {
        const int wireId = mfi_TakeWireId();
        if (wireId < 0)
            return 11;
        auto* wire = new CMidConnect(wireId);
        wire->mf_BondPin(source, outPin, object, pinIndex);
        m_MidConnectMap.SetAt(std::uint16_t(wireId), wire);
    }
    pin->mf_AXtoX();
    return 0;
}

void CDecode::mf_ResolveParameters(CMidBlockItem* object)
{
    for (const ParameterInput& input : ParameterInputsOf(*object)) {
        // Inputs that mf_DecodeWordInput already settled are passed over.
        if (input.value->mi_SourceType != int(kLetterParameter))
            continue;
        // Block ids equal block numbers, so the source number serves as the key. If no such block
        // exists the input keeps its parameter form.
        const CMidBlockItem* block = m_MidWorkMap.Lookup(std::uint16_t(input.value->mi_SourceNo));
        if (!block)
            continue;
        *input.value = {int(block->mui_DevLetter), int(block->mui_DevNumber),
                        block->mfi_GetInputParameter(input.value->mi_Value)};
        // Lets mfi_Wire connect the named block to this input's pin; a negative pin means the
        // input feeds none.
        if (CMidPin* pin = input.pin >= 0 ? object->mfpC_GetPinObj(input.pin) : nullptr)
            pin->mf_SetDependDevice(block->mui_DevLetter, block->mui_DevNumber);
        if (input.resolved)
            input.resolved(*object);
    }
}
