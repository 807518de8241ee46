// Online changes while a program runs: one block's parameters, or one of its
// current values, without writing the whole program again.
#include "forge/devicerefs.h"
#include "kinds/typecodes.h"
#include "linkbox/linkbox.h"
#include "linkbox/linkencoder.h"
#include "linkbox/linksimulator.h"
#include "linkbox/monitorrequest.h"
#include "model/blockitem.h"
#include "model/doc.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

using namespace kal::link;

namespace {

constexpr int CONTROL_DISPLAY_WINDOW = -12;

// Value kinds whose current value may be written, by block type.
const std::map<unsigned, std::vector<int>>& writableValues()
{
    static const std::map<unsigned, std::vector<int>> table = {
        {TypeCode::Sig, {8}},      {TypeCode::Delay, {0, 1}},       {TypeCode::OneShot, {2}},  {TypeCode::Flicker, {3, 4, 5}}, {TypeCode::Counter, {6}},
        {TypeCode::Gain, {7}},      {TypeCode::RetTimer, {16, 17, 42}}, {TypeCode::UDCounter, {21}}, {TypeCode::DelayAlt, {29}},      {TypeCode::DelayOneShot, {23, 25}},
        {TypeCode::RandomOneShot, {27}},     {TypeCode::SpeedDetect, {32}},         {TypeCode::PWM, {34}}, {TypeCode::PID, {47, 48}},  {TypeCode::SMR, {51}},
    };
    return table;
}

// Boolean blocks, time switches and the display blocks of a sheet change
// only on a stopped controller.
bool changesOnlyWhenStopped(const CZNTBlockItem& block)
{
    switch (block.IsA()) {
    case TypeCode::FuncBool:
    case TypeCode::RTC:
        return true;
    case TypeCode::Display:
        return block.mfi_GetWndId() != CONTROL_DISPLAY_WINDOW;
    default:
        return false;
    }
}

} // namespace

int CLinkbox::ChangeParameter(const CZNTBlockItem* block)
{
    if (mfb_Closed())
        return -1;
    if (!block)
        return -3;
    if (changesOnlyWhenStopped(*block)) {
        int state = 0;
        if (GetRunStop(&state) != 0)
            return -1;
        if (state != 0)
            return -2;
    }
    // Reading a block's word inputs refreshes what they show, nothing more.
    CZNTBlockItem* changed = const_cast<CZNTBlockItem*>(block);
    CEncode encode;
    // The record is coded for the controller type of the block's own program.
    encode.mf_SetPLCType(block->mfpC_GetDocument() ? block->mfpC_GetDocument()->mfi_ControllerType() : 0);
    if (mb_Simulator) {
        const std::unique_ptr<CSimCode> object(encode.mfpC_EncodeSimSingleObject(changed));
        if (!object)
            return -3;
        // What the simulator found for the object is not reported.
        const int result = LinkSimulator()->SimChangeParameter(mi_Port, *object);
        return result == -1 ? mfi_SimResult(result) : 0;
    }
    std::uint8_t buffer[256] = {};
    const int length = encode.mfi_EncodePLCSingleObject(changed, buffer);
    // A record must hold its own number and fit one frame with the command.
    if (length < 4 || length > 246)
        return -3;
    const QByteArray record(reinterpret_cast<const char*>(buffer), length);
    QByteArray payload;
    payload.append(char(0x22));
    payload.append(record.left(2));
    payload.append(char(record.size()));
    payload.append(record);
    return mfi_SendCommand(payload);
}

int CLinkbox::ChangeCurrentValue(const CZNTBlockItem* block, int valueKind, int value)
{
    if (mfb_Closed())
        return -1;
    if (mfb_WriteProtected())
        return -4;
    if (!block)
        return -2;
    const auto found = writableValues().find(block->IsA());
    if (found == writableValues().end())
        return -2;
    if (std::find(found->second.begin(), found->second.end(), valueKind) == found->second.end())
        return -3;
    if (mb_Simulator)
        return mfi_SimResult(LinkSimulator()->SimChangeCurrentValue(mi_Port, block->mfi_GetId(), valueKind, value));
    const int number = LinkMonitorBlockNumber(block->mfi_GetId());
    QByteArray payload;
    payload.append(char(0x31));
    payload.append(char(0x01));
    payload.append(char(kal::forge::GetWordParameter(valueKind)));
    payload.append(char(number & 0xFF));
    payload.append(char((number >> 8) & 0xFF));
    payload.append(char(value & 0xFF));
    payload.append(char((value >> 8) & 0xFF));
    return mfi_SendCommand(payload);
}
