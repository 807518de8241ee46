#pragma once
// The simulated controller's engine: process images, word registers, analog
// values, working registers, the simulated clock with summer time, the LCD
// text, the loaded program and the scan loop.
#include "sim/simcode.h"
#include "sim/simdevice.h"
#include "sim/ticksource.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace kal::sim {
// The computer's local time as seconds since 1970-01-01 00:00 (no zone).
using WallSource = std::function<std::int64_t()>;

constexpr int kWorkingRegisters = 1024;
constexpr int kOrderTableSize = 222;
constexpr std::uint64_t kTickOffset = 3276700; // 32767 x 100 ms
constexpr int kMaxSearchDepth = 64;
} // namespace kal::sim

// What the scan loop needs of the port: the attached-client count, the
// between-scan client window and a pause that the end request cuts short.
class CSimClients {
public:
    virtual ~CSimClients() = default;
    virtual int mfi_ClientCount() = 0;
    virtual void mf_ServeClients(int startSlot) = 0;
    virtual void mf_Pause(int milliseconds) = 0;
    // The rest of a scan cycle: a controller answers its line while it idles,
    // so a client that asks now is let in at once rather than after the next
    // scan, unless a client has had its turn since the last scan or a run
    // start or stop waits for that scan (what a client does next must see it).
    virtual void mf_PauseServing(int milliseconds, int startSlot) = 0;
    // A run has started or stopped (mb_Running changed).
    virtual void mf_RunStateChanged() = 0;
    // True while a client waits for its turn; asked often during a scan, so
    // it must not block.
    virtual bool mfb_ClientWaiting() = 0;
};

class CScan {
public:
    CScan();
    virtual ~CScan();
    // Not copied: the engine owns the objects it has loaded and runs, and its
    // device table points into its own images; a copy would share or lose them.
    CScan(const CScan&) = delete;
    CScan& operator=(const CScan&) = delete;

    // ---- clocks -------------------------------------------------------
    // Set the sources while no scan thread runs (before the first SimOpen or
    // after DestroySim); the speed factor may change at any time.
    void mf_SetTickSource(kal::sim::TickSource source);
    void mf_SetWallSource(kal::sim::WallSource source);
    std::uint64_t mfull_GetTickCount() const;
    // Simulated milliseconds: (tick - start tick + 3276700) x speed factor.
    std::uint64_t mfui_GetAdvancedTickCount() const;
    void mf_SetAdvance(unsigned factor);
    unsigned mfui_GetAdvance() const { return mui_Advance.load(); }

    // ---- images -------------------------------------------------------
    // Every block reads and writes these several times a scan, so the
    // accessors are defined below, inline.
    void mf_InitializeImage();
    int SetImage(const CSimDevice& device, int value);
    int GetImage(const CSimDevice& device, int& out, int defaultValue) const;
    int GetImageInit(const CSimDevice& device, int& out, int defaultValue) const;
    int GetMonImage(const CSimDevice& device, int& out) const;
    int GetPEdgeImage(const CSimDevice& device, int& out) const { return mfi_EdgeImage(device, out, 0); }
    int GetNEdgeImage(const CSimDevice& device, int& out) const { return mfi_EdgeImage(device, out, 1); }
    void SetZenkai(const CSimDevice& device);
    void BuffZenkai(const CSimDevice& device);
    void ClearDifferential();

    std::int16_t mf16i_GetAnalogX(unsigned index) const;
    void mf_SetAnalogX(unsigned index, std::int16_t value);
    std::int16_t mfs_GetWordImage(unsigned letter, unsigned index) const;
    void mf_SetWordImage(unsigned letter, unsigned index, std::int16_t value);

    // ---- working registers and keys ------------------------------------
    int mfi_AllocWorking();
    void mf_ClearAllocOffset();
    int mfi_GetWorking(int index) const;
    void mf_SetWorking(int index, int value);
    bool mfb_GetWordWork() const { return mb_WorkOverflow != 0; }
    void mf_SetKeyUseFlag(const CSimDevice& device);
    void mf_ClearKeyUseFlag();
    bool mfb_IsKeyUsed(unsigned key) const { return key < 9 && mB_KeyUse[key] != 0; }

    // ---- simulated clock -------------------------------------------------
    int mfi_GetBasePulse() const { return mi_BasePulse; }
    std::int64_t mfC_GetSimRTC() const { return mll_SimClock; }
    void mf_GetTime(std::uint16_t out[6]) const;
    void mf_SetTime(const std::uint16_t in[6]);
    void mf_RTC2R11();
    std::int64_t mfC_GetSummer() const { return mll_SummerStart; }
    std::int64_t mfC_SetWinter() const { return mll_SummerEnd; }
    void mf_SetSummer();
    void mf_SetWinter();
    void mf_InitM05();
    // The summer-time switch points of the clock's year, and M05 to match.
    void mf_SetSwitchPoints();
    // R18 carries the date format for programs and the display.
    void mf_SetDateFormat(int format) { mf_SetWordImage('R', 18, static_cast<std::int16_t>(format & 0xFFFF)); }
    void mf_AdvanceClock();
    void mf_CopyRTC();
    bool mfb_MinuteChanged() const { return mb_MinuteChanged != 0; }

    // ---- scan cycle --------------------------------------------------------
    // The scan thread's body; returns when the end request has been served.
    int ScanMain(CSimClients& clients);
    // One scan without pacing or client window: run start or stop as the
    // request says, the program's objects, the scan end. Tests and the
    // benchmark drive the engine through it.
    void mf_ScanOnce();
    // Stops a running program from a client's turn (the scan thread waits).
    void mf_StopInTurn();
    // The run request differs from what the scan runs: the next scan starts
    // or stops the run. Asked on the scan thread only.
    bool mfb_RunChangePending() const { return (mb_RunReq.load() != 0) != (mb_LocalRun != 0); }
    void PreScan();
    void EeachScan();
    void SufScan();
    // Lets a waiting client's thread run for a moment; nothing when none waits.
    void mf_LetClientIn();
    void ScanSTART();
    void ScanEND();

    // ---- loaded program -------------------------------------------------
    // Stops a running program, deletes the loaded objects, initialises the
    // images and clones every template in. The templates stay with the caller.
    void mf_LoadProgram(const CSimCodeHeader& header, const CSimCodeMap& templates);
    CSimCode* mfpC_FindObject(int objectId) const;
    int mfi_SeriesLimit(int series1, int series2) const;
    bool mfb_SecondSeries() const { return mC_Header.mi_ControllerType > 2; }
    bool mfb_Fahrenheit() const { return mC_Header.mi_TempScale == 1; }
    // Deletes every loaded object and empties both maps.
    void mf_DeleteObjects();

    CSimCodeMap m_SimCode;       // as the scan thread uses them
    CSimCodeMap m_ThreadSimCode; // the same objects, as clients use them
    // Objects in scan order. Not a fixed table: a program with more objects
    // than the controller's table still runs every object.
    std::vector<CSimCode*> mC_BlockCode;
    int mi_BlockSize = 0;
    CSimCodeHeader mC_Header;

    std::atomic<int> mb_RunReq{0};
    std::atomic<int> mb_Running{0};
    std::atomic<int> mdb_LoopOut{0};

    char m_LCDRK1buff[6][12];
    char m_LCDbuff[7][10];

    // Special bits and registers the engine maintains itself.
    std::uint8_t mfb_M(unsigned n) const { return n < 42 ? mB_M[n] : 0; }
    // Pacing of the scan loop: a scan lasts at least this long, plus the idle
    // pause while no link is attached. Tests and the trial run may shorten it.
    std::atomic<int> mi_MinCycleMs{40};
    std::atomic<int> mi_IdlePauseMs{50};
    // Set while a scan executes; a client's turn never sees it set.
    std::atomic<int> mb_InScan{0};

private:
    using Image = std::uint8_t;
    struct ImageRef {
        Image* now = nullptr;
        Image* prev = nullptr;
        Image* buff = nullptr;
        unsigned limit = 0;
    };
    // The images of each letter 'A'..'P', with the highest number of the
    // first and of the second series. Every device read of a scan looks its
    // letter up, so this is a table, not a search.
    struct LetterImages {
        Image* now = nullptr;
        Image* prev = nullptr;
        Image* buff = nullptr;
        unsigned limit[2] = {0, 0};
    };
    static constexpr unsigned kImageLetters = 'P' - 'A' + 1;
    std::array<LetterImages, kImageLetters> mC_LetterImages{};
    void mf_FillLetterImages();
    ImageRef mf_Lookup(unsigned letter) const
    {
        const unsigned index = letter - 'A';
        if (index >= kImageLetters)
            return {};
        const LetterImages& images = mC_LetterImages[index];
        return {images.now, images.prev, images.buff, images.limit[mfb_SecondSeries() ? 1 : 0]};
    }
    // 1 in out when the device went from `from` last scan to the other value now.
    int mfi_EdgeImage(const CSimDevice& device, int& out, int from) const;
    void mf_FindInputTerminate(int depth, int id);
    void mf_SortTable(bool byOrder);
    void mf_DefaultScreen();
    // The default screen's date and time texts, formatted again only when the
    // clock words or the date format change: the screen is drawn every scan.
    struct ScreenClock {
        std::array<std::int16_t, 6> words{}; // R11..R15, R18
        bool valid = false;
        char date[32] = {};
        char time[16] = {};
    };
    const ScreenClock& mfC_ScreenClock();
    void mf_SetClock(std::int64_t clock);
    void mf_RunStart();
    void mf_RunStop();

    kal::sim::TickSource m_Ticks;
    kal::sim::WallSource m_Wall;

    Image mB_Input[22]{}, mB_InputPrev[22]{};
    Image mB_Output[22]{}, mB_OutputPrev[22]{}, mB_OutputBuff[22]{};
    Image mB_Block[202]{}, mB_BlockPrev[202]{}, mB_BlockBuff[202]{};
    Image mB_E[6]{}, mB_EPrev[6]{};
    Image mB_A[6]{}, mB_APrev[6]{}, mB_ABuff[6]{};
    Image mB_N[6]{}, mB_NPrev[6]{}, mB_NBuff[6]{};
    Image mB_M[42]{}, mB_MPrev[42]{};
    Image mB_Key[10]{}, mB_KeyPrev[10]{};
    Image mB_KeyUse[9]{};

    std::int16_t ms_AnalogX[22]{};
    std::int16_t ms_R[34]{};

    int mi_Working[kal::sim::kWorkingRegisters]{};
    int mi_AllocOffset = 0;
    int mb_WorkOverflow = 0;

    std::int64_t mll_SummerStart = 0;
    std::int64_t mll_SummerEnd = 0;
    int mi_OrderCounter = 0;
    std::uint64_t mull_NextM03 = 0;
    std::int64_t mll_SimClock = 0;
    std::int64_t mll_ClockBefore = 0; // the clock before its last update
    std::uint64_t mull_CycleStart = 0;
    int mi_BasePulse = 0;
    std::uint64_t mull_Last100ms = 0;
    int mi_LastCycle = 0;
    int mb_MinuteChanged = 0;
    int mb_LocalRun = 0;

    std::int64_t mll_CreateTime = 0;
    std::uint64_t mull_StartClockCount = 0;
    std::uint64_t mull_StartTickCount = 0;
    std::atomic<unsigned> mui_Advance{1};
    CSimClients* mpC_Clients = nullptr;
    ScreenClock mC_ScreenClock;
};

inline int CScan::SetImage(const CSimDevice& device, int value)
{
    const ImageRef ref = mf_Lookup(device.mui_Letter);
    if (!ref.now || device.mui_Number > ref.limit)
        return 0;
    ref.now[device.mui_Number] = value != 0 ? 1 : 0;
    return 1;
}

inline int CScan::GetImage(const CSimDevice& device, int& out, int defaultValue) const
{
    if (device.mui_Letter == 0) {
        out = defaultValue;
        return 0;
    }
    return GetMonImage(device, out);
}

inline int CScan::GetMonImage(const CSimDevice& device, int& out) const
{
    const ImageRef ref = mf_Lookup(device.mui_Letter);
    if (!ref.now) {
        out = 0;
        return 0;
    }
    if (device.mui_Number > ref.limit)
        return 0;
    out = ref.now[device.mui_Number];
    return 1;
}

inline int CScan::mfi_EdgeImage(const CSimDevice& device, int& out, int from) const
{
    out = 0;
    const ImageRef ref = mf_Lookup(device.mui_Letter);
    if (!ref.now || device.mui_Number > ref.limit)
        return 0;
    out = ref.prev[device.mui_Number] == from && ref.now[device.mui_Number] == 1 - from ? 1 : 0;
    return 1;
}

inline void CScan::SetZenkai(const CSimDevice& device)
{
    const ImageRef ref = mf_Lookup(device.mui_Letter);
    if (ref.buff && device.mui_Number <= ref.limit)
        ref.prev[device.mui_Number] = ref.buff[device.mui_Number];
}

inline void CScan::BuffZenkai(const CSimDevice& device)
{
    const ImageRef ref = mf_Lookup(device.mui_Letter);
    if (ref.buff && device.mui_Number <= ref.limit)
        ref.buff[device.mui_Number] = ref.now[device.mui_Number];
}

inline std::uint64_t CScan::mfui_GetAdvancedTickCount() const
{
    const std::uint64_t now = m_Ticks();
    const std::uint64_t since = now >= mull_StartTickCount ? now - mull_StartTickCount : 0;
    return (since + kal::sim::kTickOffset) * mui_Advance.load();
}

inline int CScan::mfi_GetWorking(int index) const
{
    return index >= 0 && index < kal::sim::kWorkingRegisters ? mi_Working[index] : -1;
}

inline void CScan::mf_SetWorking(int index, int value)
{
    if (index >= 0 && index < kal::sim::kWorkingRegisters)
        mi_Working[index] = value;
}

// ---- the blocks' helpers on the engine ------------------------------------

inline void CSimCode::mf_BeginStep() const { mpC_Scan->SetZenkai(mC_Output); }
inline void CSimCode::mf_EndStep() const { mpC_Scan->BuffZenkai(mC_Output); }
inline void CSimCode::mf_WriteOutput(int bit) const { mpC_Scan->SetImage(mC_Output, bit); }

inline int CSimCode::mfi_ReadBit(const CSimDevice& device, int defaultValue) const
{
    int bit = 0;
    mpC_Scan->GetImage(device, bit, defaultValue);
    return bit != 0 ? 1 : 0;
}

inline bool CSimCode::mfb_Rising(const CSimDevice& device) const
{
    int edge = 0;
    mpC_Scan->GetPEdgeImage(device, edge);
    return edge != 0;
}

inline bool CSimCode::mfb_Falling(const CSimDevice& device) const
{
    int edge = 0;
    mpC_Scan->GetNEdgeImage(device, edge);
    return edge != 0;
}

inline int CSimCode::mfi_OwnOutput() const { return mfi_ReadBit(mC_Output, 0); }

inline void CSimCode::mf_Switch(int bit) const
{
    if (mfi_OwnOutput() != bit)
        mf_WriteOutput(bit);
}

inline int CSimCode::mfi_GetReg(int index) const { return mpC_Scan ? mpC_Scan->mfi_GetWorking(index) : -1; }

inline void CSimCode::mf_SetReg(int index, int value) const
{
    if (mpC_Scan)
        mpC_Scan->mf_SetWorking(index, value);
}

inline std::int64_t CSimCode::mfll_Now() const
{
    return mpC_Scan ? static_cast<std::int64_t>(mpC_Scan->mfui_GetAdvancedTickCount()) : 0;
}

// Calendar helpers on the engine's time values (seconds, no zone).
namespace kal::sim {
std::int64_t MakeTime(int year, int month, int day, int hour, int minute, int second);
void SplitTime(std::int64_t t, int& year, int& month, int& day, int& hour, int& minute, int& second);
// Division rounding toward minus infinity, so times before 1970 split alike.
inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
// 0 = Sunday; day 0 of the time values was a Thursday.
inline int WeekdayOf(std::int64_t t) { return static_cast<int>(((FloorDiv(t, 86400) + 4) % 7 + 7) % 7); }
} // namespace kal::sim
