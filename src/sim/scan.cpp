/*
 * Sets up and guards the state a scan works on. The constructor binds each device letter to its
 * bit images, and the inline accessors in the header find a device through that table.
 * mf_InitializeImage then brings images, registers and clock to their start values, with the tick
 * source as the base for all later time. Word and analog accesses outside their range read as 0 or
 * are dropped, so a program's device numbers cannot reach past the arrays.
 */
#include "sim/scan.h"

#include <QDateTime>

#include <cstring>

using namespace kal::sim;

namespace {
// The local date and time are relabelled as UTC, so the result counts what the wall clock shows:
// 14:30 local gives the seconds of 14:30 whatever the zone.
std::int64_t localWallSeconds()
{
    const QDateTime now = QDateTime::currentDateTime();
    return QDateTime(now.date(), now.time(), Qt::UTC).toSecsSinceEpoch();
}
} // namespace

CScan::CScan()
    : m_Ticks(SteadyMilliseconds), m_Wall(localWallSeconds)
{
    // A space marks a cell as free for CLcdBuffer; zeroed cells would count as taken.
    std::memset(m_LCDRK1buff, ' ', sizeof m_LCDRK1buff);
    std::memset(m_LCDbuff, ' ', sizeof m_LCDbuff);
    mf_FillLetterImages();
}

CScan::~CScan() { mf_DeleteObjects(); }

void CScan::mf_SetTickSource(TickSource source) { m_Ticks = source ? std::move(source) : TickSource(SteadyMilliseconds); }
void CScan::mf_SetWallSource(WallSource source) { m_Wall = source ? std::move(source) : WallSource(localWallSeconds); }
std::uint64_t CScan::mfull_GetTickCount() const { return m_Ticks(); }

void CScan::mf_SetAdvance(unsigned factor)
{
    // Bounded so that simulated milliseconds never overflow.
    mui_Advance = factor < 1 ? 1 : factor > 1000 ? 1000 : factor;
}

// ---- images ------------------------------------------------------------

int CScan::mfi_SeriesLimit(int series1, int series2) const { return mfb_SecondSeries() ? series2 : series1; }

void CScan::mf_FillLetterImages()
{
    auto set = [this](char letter, Image* now, Image* prev, Image* buff, unsigned first, unsigned second) {
        mC_LetterImages[size_t(letter - 'A')] = {now, prev, buff, {first, second}};
    };
    set('A', mB_A, mB_APrev, mB_ABuff, 5, 5);
    set('B', mB_Block, mB_BlockPrev, mB_BlockBuff, 65, 201);
    set('E', mB_E, mB_EPrev, nullptr, 5, 5);
    set('I', mB_Input, mB_InputPrev, nullptr, 17, 17);
    set('J', mB_Input, mB_InputPrev, nullptr, 21, 21);
    set('K', mB_Key, mB_KeyPrev, nullptr, 9, 9);
    set('M', mB_M, mB_MPrev, nullptr, 33, 41);
    set('N', mB_N, mB_NPrev, mB_NBuff, 2, 5);
    set('O', mB_Output, mB_OutputPrev, mB_OutputBuff, 17, 17);
    set('P', mB_Output, mB_OutputPrev, mB_OutputBuff, 21, 21);
}

// M1 is 1 from initialisation on, yet reads as 0 here; the result still says that the device
// exists.
int CScan::GetImageInit(const CSimDevice& device, int& out, int defaultValue) const
{
    const int result = GetImage(device, out, defaultValue);
    if (result == 1 && device.mui_Letter == 'M' && device.mui_Number == 1)
        out = 0;
    return result;
}

// The current bits stay, so one that is 1 next reads as a rising edge. The output and block
// buffers go too, because SetZenkai would otherwise copy the old state back into the previous
// image.
void CScan::ClearDifferential()
{
    std::memset(mB_InputPrev, 0, sizeof mB_InputPrev);
    std::memset(mB_OutputPrev, 0, sizeof mB_OutputPrev);
    std::memset(mB_BlockPrev, 0, sizeof mB_BlockPrev);
    std::memset(mB_MPrev, 0, sizeof mB_MPrev);
    std::memset(mB_KeyPrev, 0, sizeof mB_KeyPrev);
    std::memset(mB_OutputBuff, 0, sizeof mB_OutputBuff);
    std::memset(mB_BlockBuff, 0, sizeof mB_BlockBuff);
}

std::int16_t CScan::mf16i_GetAnalogX(unsigned index) const
{
    return index <= static_cast<unsigned>(mfi_SeriesLimit(17, 21)) ? ms_AnalogX[index] : 0;
}

void CScan::mf_SetAnalogX(unsigned index, std::int16_t value)
{
    if (index <= static_cast<unsigned>(mfi_SeriesLimit(17, 21)))
        ms_AnalogX[index] = value;
}

std::int16_t CScan::mfs_GetWordImage(unsigned letter, unsigned index) const
{
    if (letter == 'R')
        return index < 34 ? ms_R[index] : 0;
    if (letter == 'I' || letter == 'J' || letter == kLetterAnalog)
        return mf16i_GetAnalogX(index);
    return 0;
}

void CScan::mf_SetWordImage(unsigned letter, unsigned index, std::int16_t value)
{
    if (letter == 'R') {
        if (index < 34)
            ms_R[index] = value;
    } else if (letter == 'I' || letter == 'J' || letter == kLetterAnalog) {
        mf_SetAnalogX(index, value);
    }
}

void CScan::mf_InitializeImage()
{
    std::memset(mB_Input, 0, sizeof mB_Input);
    std::memset(mB_InputPrev, 0, sizeof mB_InputPrev);
    std::memset(mB_Output, 0, sizeof mB_Output);
    std::memset(mB_OutputPrev, 0, sizeof mB_OutputPrev);
    std::memset(mB_OutputBuff, 0, sizeof mB_OutputBuff);
    std::memset(mB_Block, 0, sizeof mB_Block);
    std::memset(mB_BlockPrev, 0, sizeof mB_BlockPrev);
    std::memset(mB_BlockBuff, 0, sizeof mB_BlockBuff);
    std::memset(mB_E, 0, sizeof mB_E);
    std::memset(mB_EPrev, 0, sizeof mB_EPrev);
    std::memset(mB_A, 0, sizeof mB_A);
    std::memset(mB_APrev, 0, sizeof mB_APrev);
    std::memset(mB_ABuff, 0, sizeof mB_ABuff);
    std::memset(mB_N, 0, sizeof mB_N);
    std::memset(mB_NPrev, 0, sizeof mB_NPrev);
    std::memset(mB_NBuff, 0, sizeof mB_NBuff);
    std::memset(mB_M, 0, sizeof mB_M);
    std::memset(mB_Key, 0, sizeof mB_Key);
    std::memset(mB_KeyPrev, 0, sizeof mB_KeyPrev);
    std::memset(mB_KeyUse, 0, sizeof mB_KeyUse);
    std::memset(ms_AnalogX, 0, sizeof ms_AnalogX);
    std::memset(ms_R, 0, sizeof ms_R);
    std::memset(mi_Working, 0, sizeof mi_Working);

    // Set before the copy into the previous image, so that neither bit shows a rising edge at the
    // start.
    mB_M[1] = 1;
    mB_M[8] = 1;
    std::memcpy(mB_MPrev, mB_M, sizeof mB_M);
    ms_R[1] = 1;
    ms_R[2] = 100;
    ms_R[3] = 12;
    ms_R[4] = 8;
    ms_R[5] = 8;
    ms_R[18] = 2;
    ms_R[25] = -1;
    ms_R[26] = -1;
    // The end request is not cleared here: a load during DestroySim must not
    // cancel it. The port clears it when it starts the scan thread.

    mll_CreateTime = m_Wall();
    mll_SimClock = mll_CreateTime;
    // Needs the clock set just above, and must follow the clearing of ms_R, which would wipe R11
    // to R16.
    mf_RTC2R11();
    mull_StartClockCount = mull_StartTickCount = m_Ticks();
    mb_MinuteChanged = 1;
    mi_BasePulse = 0;
    mull_Last100ms = mull_StartTickCount;
    mull_NextM03 = mull_StartTickCount + 500;
}

// ---- working registers and keys ---------------------------------------------

int CScan::mfi_AllocWorking()
{
    // Valid indexes are 0 to 1023. The overflow flag stays set until mf_ClearAllocOffset, and the
    // -1 is harmless to the register accessors: reading it gives -1, writing it does nothing.
    if (mi_AllocOffset >= kWorkingRegisters) {
        mb_WorkOverflow = 1;
        return -1;
    }
    return mi_AllocOffset++;
}

void CScan::mf_ClearAllocOffset()
{
    mi_AllocOffset = 0;
    mb_WorkOverflow = 0;
}

void CScan::mf_SetKeyUseFlag(const CSimDevice& device)
{
    if (device.mui_Letter == 'K' && device.mui_Number <= 8)
        mB_KeyUse[device.mui_Number] = 1;
}

void CScan::mf_ClearKeyUseFlag() { std::memset(mB_KeyUse, 0, sizeof mB_KeyUse); }

// ---- loaded program ---------------------------------------------------------

CSimCode* CScan::mfpC_FindObject(int objectId) const
{
    const auto it = m_SimCode.find(objectId);
    return it == m_SimCode.end() ? nullptr : it->second;
}

void CScan::mf_DeleteObjects()
{
    mC_BlockCode.clear();
    mi_BlockSize = 0;
    // Both maps hold the same objects, so they are deleted through one map only; the other
    // containers just drop their pointers.
    for (auto& [id, object] : m_ThreadSimCode)
        delete object;
    m_ThreadSimCode.clear();
    m_SimCode.clear();
}
