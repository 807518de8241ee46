/*
 * Carries the parts of a simulated block that do not depend on its kind. A word input is resolved
 * by its letter, as a constant, an analog input or a value that another block offers through
 * mfi_GetWordValue, and mfb_ReadWord wraps this for blocks that keep their last reading.
 * Everything taken from the engine goes through mpC_Scan; until that is set, bits read 0,
 * registers come out as -1 and key marks are dropped.
 */
#include "sim/simcode.h"

#include "sim/scan.h"

#include <mutex>
#include <random>

CSimCode::CSimCode(int objectId, unsigned letter, unsigned number, CZNTBlockItem* block)
    : mi_ObjectId(objectId), mC_Output(letter, number, -1), mpC_Block(block)
{
}

// The scan pointer, order, search mark and block pointer stay the target's own, so an object can
// take new settings without leaving its engine.
void CSimCode::Move(const CSimCode& other)
{
    mi_ObjectId = other.mi_ObjectId;
    mC_Output = other.mC_Output;
}

bool CSimCode::mfb_GetOutputStatus() const
{
    int bit = 0;
    if (mpC_Scan)
        mpC_Scan->GetImage(mC_Output, bit, 0);
    return bit != 0;
}

unsigned CSimCode::GenerateRandomValue(unsigned upper, unsigned lower)
{
    // One generator for the process; reseeded from its own draw at every call.
    static std::mutex lock;
    static std::mt19937 engine{std::random_device{}()};
    std::lock_guard guard(lock);
    engine.seed(engine());
    auto draw = [] { return static_cast<unsigned>(engine() & 0x7FFFFFFFu); };
    // Upper is never drawn: lower 5 and upper 8 give 5 + 0..2, so 5 to 7.
    if (lower < upper)
        return lower + draw() % (upper - lower);
    if (upper == lower)
        return upper;
    // upper < lower: either 0..upper-1 or lower..32766.
    auto high = [&]() -> unsigned {
        if (lower >= 32767)
            return upper != 0 ? draw() % upper : 32767u; // no empty range to draw from
        return lower + draw() % (32767u - lower);
    };
    if ((draw() & 1u) == 0)
        return high();
    if (upper != 0)
        return draw() % upper;
    // With upper 0 the range 0..upper-1 is empty and would divide by zero, so the high range
    // serves both halves.
    return high();
}

int CSimCode::GetInputActualValue(const CCmpInput& input, int& value, int& extra) const
{
    value = 0;
    extra = 0;
    switch (input.mi_Letter) {
    case 0:
        value = static_cast<int>(input.mui_Value);
        return 1;
    case 'I':
    case 'J':
        value = mpC_Scan ? mpC_Scan->mf16i_GetAnalogX(input.mui_Number) : 0;
        return 1;
    case 'B': {
        // Here mui_Number is the id of the source object and mui_Value the value kind asked of it.
        const CSimCode* source = mpC_Scan ? mpC_Scan->mfpC_FindObject(static_cast<int>(input.mui_Number)) : nullptr;
        if (!source)
            return 0;
        return source->mfi_GetWordValue(static_cast<int>(input.mui_Value), value, extra);
    }
    default:
        return 0;
    }
}

bool CSimCode::mfb_ReadWord(const CCmpInput& input, int& lastRead) const
{
    int value = 0, extra = 0;
    if (!GetInputActualValue(input, value, extra))
        return false;
    lastRead = value;
    return true;
}

int CSimCode::mfi_ReadBitInit(const CSimDevice& device) const
{
    int bit = 0;
    if (mpC_Scan)
        mpC_Scan->GetImageInit(device, bit, 0);
    return bit != 0 ? 1 : 0;
}

void CSimCode::mf_MarkKey(const CSimDevice& device) const
{
    if (mpC_Scan)
        mpC_Scan->mf_SetKeyUseFlag(device);
}

int CSimCode::mfi_AllocRegister() const { return mpC_Scan ? mpC_Scan->mfi_AllocWorking() : -1; }
