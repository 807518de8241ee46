// The scan loop: pacing, run start and stop, dependency ordering, executing
// the program, the scan end and the client window between two scans.
#include "sim/scan.h"

#include "kinds/typecodes.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

using namespace kal::sim;

// Repeats one pass until mdb_LoopOut is set: pause if the last pass was short, scan once, then
// serve the clients, so clients are served between scans.
int CScan::ScanMain(CSimClients& clients)
{
    mpC_Clients = &clients;
    int startSlot = 0;
    mull_NextM03 = m_Ticks() + 500;
    mull_CycleStart = m_Ticks();
    // Pacing is in real time whatever clock the engine is given.
    std::uint64_t realStart = SteadyMilliseconds();
    for (;;) {
        const std::uint64_t realNow = SteadyMilliseconds();
        // Measured from the top of one pass to the top of the next, so it covers the pause, the
        // scan and the client serving in between.
        const std::uint64_t duration = realNow - realStart;
        realStart = realNow;
        mi_LastCycle = static_cast<int>(duration > 100000 ? 100000 : duration);
        const auto minCycle = static_cast<std::uint64_t>(mi_MinCycleMs.load());
        if (duration < minCycle)
            clients.mf_PauseServing(static_cast<int>(minCycle - duration), startSlot);
        if (clients.mfi_ClientCount() == 0)
            clients.mf_Pause(mi_IdlePauseMs.load());

        mf_ScanOnce();
        clients.mf_ServeClients(startSlot);
        startSlot = (startSlot + 1) % 32;

        // Leaving during a run takes one more pass: with the request cleared, mf_ScanOnce sees the
        // change and calls mf_RunStop. mdb_LoopOut stays set until then and is cleared only on the
        // way out, so ScanMain can be entered again.
        if (mdb_LoopOut.load()) {
            if (mb_RunReq.load()) {
                mb_RunReq = 0; // the next pass stops the run
                continue;
            }
            mdb_LoopOut = 0;
            break;
        }
    }
    // mf_RunStart, mf_RunStop and mf_LetClientIn test this pointer, so they also work outside the
    // loop.
    mpC_Clients = nullptr;
    return 0;
}

// One complete scan. A requested start prepares the run and executes the program in the same scan;
// a requested stop ends the run and skips execution.
void CScan::mf_ScanOnce()
{
    mb_InScan = 1;
    mull_CycleStart = m_Ticks();
    ScanSTART();
    // Read once, so the start or stop decision and mb_LocalRun agree even if the request changes
    // during the scan.
    const int request = mb_RunReq.load();
    if (!mb_LocalRun && request)
        mf_RunStart();
    else if (mb_LocalRun && !request)
        mf_RunStop();
    mb_LocalRun = request;
    if (mb_LocalRun)
        EeachScan();
    ScanEND();
    mb_InScan = 0;
}

// Prepares a run, with R8 at 2 during the preparation and at 3 once the blocks are ordered.
// Clients are told last, when the new state is complete.
void CScan::mf_RunStart()
{
    ms_R[8] = 2;
    mb_Running = 1;
    mb_MinuteChanged = 1;
    ClearDifferential();
    PreScan();
    ms_R[8] = 3;
    // Set after PreScan, so time spent before or during the preparation does not count as 100 ms
    // pulses of the run.
    mull_Last100ms = m_Ticks();
    mi_BasePulse = 0;
    if (mpC_Clients)
        mpC_Clients->mf_RunStateChanged();
}

void CScan::mf_RunStop()
{
    SufScan();
    ms_R[8] = 0;
    mb_Running = 0;
    if (mpC_Clients)
        mpC_Clients->mf_RunStateChanged();
}

// Stops a run at once instead of in the next scan. mf_LoadProgram needs this before it deletes the
// objects, because SufScan still calls each of them.
void CScan::mf_StopInTurn()
{
    mb_RunReq = 0;
    if (mb_LocalRun) {
        // Cleared as well as the request, so the next mf_ScanOnce does not stop the run a second
        // time.
        mb_LocalRun = 0;
        mf_RunStop();
    }
}

// Blanks both screens, so displayed text has to be written again in each scan. mf_DefaultScreen
// relies on the spaces to recognise a screen nobody wrote to.
void CScan::ScanSTART()
{
    std::memset(m_LCDRK1buff, ' ', sizeof m_LCDRK1buff);
    std::memset(m_LCDbuff, ' ', sizeof m_LCDbuff);
}

void CScan::EeachScan()
{
    if (mb_WorkOverflow)
        return;
    for (int i = 0; i < mi_BlockSize; ++i) {
        // Gives a waiting client a chance before blocks 0, 20, 40 and so on, which keeps long
        // programs from holding it off for a whole scan.
        if (i % 20 == 0)
            mf_LetClientIn();
        mC_BlockCode[static_cast<std::size_t>(i)]->mf_Execute();
    }
}

void CScan::mf_LetClientIn()
{
    if (mpC_Clients && mpC_Clients->mfb_ClientWaiting())
        std::this_thread::yield();
}

void CScan::SufScan()
{
    if (mb_WorkOverflow)
        return;
    for (auto& [id, object] : m_SimCode) {
        mf_LetClientIn();
        object->mf_SufExecute();
    }
    // Cleared after the objects' own end-of-run work, so no output bit set there outlasts the run.
    std::memset(mB_Output, 0, sizeof mB_Output);
    std::memset(mB_OutputPrev, 0, sizeof mB_OutputPrev);
    std::memset(mi_Working, 0, sizeof mi_Working);
}

void CScan::ScanEND()
{
    mf_CopyRTC();

    // M06 follows M07 and N01, each switching it off on its falling edge.
    if (mB_M[7] == 1 || mB_N[1] == 1)
        mB_M[6] = 1;
    // Tested after the switch-on above, so when M07 falls while N01 is still 1, M06 ends this scan
    // at 0 and is set again in the next.
    if ((mB_M[7] == 0 && mB_MPrev[7] == 1) || (mB_N[1] == 0 && mB_NPrev[1] == 1))
        mB_M[6] = 0;

    // The edge test above has to come before these copies, which make current and previous values
    // equal.
    std::memcpy(mB_InputPrev, mB_Input, sizeof mB_Input);
    std::memcpy(mB_MPrev, mB_M, sizeof mB_M);
    std::memcpy(mB_KeyPrev, mB_Key, sizeof mB_Key);
    std::memcpy(mB_EPrev, mB_E, sizeof mB_E);

    const std::uint64_t now = m_Ticks();
    // M03 toggles at most once a scan. The due time moves by 500 from its old value, not from now,
    // so a late scan does not shift the rhythm.
    if (now >= mull_NextM03) {
        mull_NextM03 += 500;
        mB_M[3] = mB_M[3] ? 0 : 1;
    }
    mB_M[8] = 0;
    mB_M[9] = 1;

    const std::uint64_t pulses = TakeWholeSteps<std::uint64_t>(now, mull_Last100ms, 100);
    // Limited while still 64 bits wide, so the conversion to int cannot overflow.
    mi_BasePulse = static_cast<int>(pulses > 1000000 ? 1000000 : pulses);

    if (mb_Running.load())
        mf_DefaultScreen();
}

// Shows date and time on the selected screen if the program left it blank; a single character
// other than a space is enough to suppress both.
void CScan::mf_DefaultScreen()
{
    const bool second = mfb_SecondSeries();
    char* buffer = second ? &m_LCDRK1buff[0][0] : &m_LCDbuff[0][0];
    const std::size_t size = second ? sizeof m_LCDRK1buff : sizeof m_LCDbuff;
    for (std::size_t i = 0; i < size; ++i)
        if (buffer[i] != ' ')
            return;
    const ScreenClock& clock = mfC_ScreenClock();
    const char* date = clock.date;
    const char* time = clock.time;
    const std::size_t dateAt = second ? 12 : 10;
    const std::size_t timeAt = second ? 26 : 22;
    // Only the characters, never past the buffer.
    for (std::size_t i = 0; date[i] && dateAt + i < size; ++i)
        buffer[dateAt + i] = date[i];
    for (std::size_t i = 0; time[i] && timeAt + i < size; ++i)
        buffer[timeAt + i] = time[i];
}

const CScan::ScreenClock& CScan::mfC_ScreenClock()
{
    ScreenClock& clock = mC_ScreenClock;
    // Holds each word the two texts depend on. A word used below but left out here would leave old
    // text on the screen after it changed.
    const std::array<std::int16_t, 6> words{ms_R[11], ms_R[12], ms_R[13], ms_R[14], ms_R[15], ms_R[18]};
    if (clock.valid && clock.words == words)
        return clock;
    clock.words = words;
    clock.valid = true;
    const int year = ms_R[11], month = ms_R[12], day = ms_R[13];
    if (ms_R[18] == 1)
        std::snprintf(clock.date, sizeof clock.date, "%02d/%02d/%04d", day, month, year);
    else if (ms_R[18] == 2)
        std::snprintf(clock.date, sizeof clock.date, "%02d/%02d/%04d", month, day, year);
    else
        std::snprintf(clock.date, sizeof clock.date, "%04d/%02d/%02d", year, month, day);
    std::snprintf(clock.time, sizeof clock.time, "%02d:%02d", static_cast<int>(ms_R[14]), static_cast<int>(ms_R[15]));
    return clock;
}

// ---- ordering ----------------------------------------------------------------

void CScan::mf_SortTable(bool byOrder)
{
    auto key = [byOrder](const CSimCode* o) { return byOrder ? o->mi_Order : o->mi_ObjectId; };
    const int n = mi_BlockSize;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (key(mC_BlockCode[static_cast<std::size_t>(i)]) > key(mC_BlockCode[static_cast<std::size_t>(j)]))
                std::swap(mC_BlockCode[static_cast<std::size_t>(i)], mC_BlockCode[static_cast<std::size_t>(j)]);
}

// Builds the execution order so that sources run before the blocks reading them. If block 1 feeds
// 2 and 2 feeds 3, only 3 stays terminal; the walk from 3 reaches 1 first and numbers the blocks
// 0, 1, 2 in that order.
void CScan::PreScan()
{
    if (mb_WorkOverflow)
        return;
    mC_BlockCode.clear();
    mi_BlockSize = 0;
    mf_ClearKeyUseFlag();
    for (auto& [id, object] : m_SimCode) {
        mf_LetClientIn();
        object->mf_PreExecute();
        mC_BlockCode.push_back(object);
        // Each object counts as terminal until another is found to read it; order -1 means not yet
        // numbered.
        object->mi_Terminal = 1;
        object->mi_Order = -1;
        object->mi_Search = 0;
    }
    mi_BlockSize = static_cast<int>(mC_BlockCode.size());
    mf_SortTable(false);

    for (int k = mi_BlockSize - 1; k >= 0; --k) {
        const CSimCode* object = mC_BlockCode[static_cast<std::size_t>(k)];
        for (int i = 0; i < object->mfi_InputPins(); ++i) {
            const int depend = object->mfi_GetDependId(i);
            if (depend == -1)
                continue;
            if (CSimCode* source = mfpC_FindObject(depend))
                source->mi_Terminal = 0;
        }
    }

    mi_OrderCounter = 0;
    // Starts from the highest id, so of two independent chains the one ending in the higher id
    // runs first.
    for (int k = mi_BlockSize - 1; k >= 0; --k) {
        CSimCode* object = mC_BlockCode[static_cast<std::size_t>(k)];
        if (object->mi_Order == -1 && object->mi_Terminal == 1)
            mf_FindInputTerminate(0, object->mi_ObjectId);
    }
    // Objects only reachable through a cycle or past the depth limit.
    for (int k = mi_BlockSize - 1; k >= 0; --k) {
        // If blocks 1 and 2 feed each other, neither is terminal. The walk starts at 2, numbers 1
        // first and then 2, so 1 runs before its source 2.
        CSimCode* object = mC_BlockCode[static_cast<std::size_t>(k)];
        if (object->mi_Order == -1) {
            object->mi_Terminal = 1;
            mf_FindInputTerminate(0, object->mi_ObjectId);
        }
    }
    mf_SortTable(true);

    // Display blocks keep their places as a group but run by ascending id, so
    // a later display's text overwrites an earlier one's.
    for (int i = 0; i < mi_BlockSize; ++i)
        for (int j = i + 1; j < mi_BlockSize; ++j) {
            // References to the table entries, so the swap exchanges the places: displays 9 and 4
            // at places 2 and 5 become 4 and 9.
            CSimCode*& a = mC_BlockCode[static_cast<std::size_t>(i)];
            CSimCode*& b = mC_BlockCode[static_cast<std::size_t>(j)];
            if (a->IsA() == TypeCode::Sim(TypeCode::Display) && b->IsA() == TypeCode::Sim(TypeCode::Display) && a->mi_ObjectId > b->mi_ObjectId)
                std::swap(a, b);
        }
}

// Numbers an object after its inputs, depth first. An object already numbered keeps its number,
// and mi_Search ends the walk when a cycle returns to an object still being visited.
void CScan::mf_FindInputTerminate(int depth, int id)
{
    if (depth > kMaxSearchDepth)
        return;
    CSimCode* object = mfpC_FindObject(id);
    if (!object || object->mi_Order != -1 || object->mi_Search == 1)
        return;
    object->mi_Search = 1;
    for (int i = 0; i < object->mfi_InputPins(); ++i) {
        const int depend = object->mfi_GetDependId(i);
        if (depend != -1) {
            ++depth; // later inputs of one object are walked deeper
            mf_FindInputTerminate(depth, depend);
        }
    }
    object->mi_Order = mi_OrderCounter++;
}
