// The link as the program drives it.
// - Monitoring: one pass of the monitoring worker over 200 watched blocks on
//   the simulated controller (registration, the monitor read, the copies of
//   the records) and their application to the blocks on the window's side.
//   Between passes the bench sleeps 200 ms, as the monitoring worker does,
//   and only the pass is timed (aim: under 20 ms). The simulated controller lets a
//   pass in while it idles between scans, so the wait for its turn is short
//   unless the pass asks while a scan runs.
// - Writing: a 5000-byte code image written to the fake controller in the
//   parts the write command uses. The pseudo-terminal carries the bytes at
//   once, so all the time measured is time beyond the line: reported as a
//   share of what the bytes take at 9600 baud (aim: under 10 %).
#include "fakecontroller.h"
#include "fakeimage.h"

#include "appstate/runstate.h"
#include "appstate/zntapp.h"
#include "blocks/logic/delay.h"
#include "common/fbdwiring.h"
#include "forge/memoryuse.h"
#include "kinds/programheader.h"
#include "linkbox/linkbox.h"
#include "linkbox/portmap.h"
#include "linkbox/seriallink.h"
#include "sim/simport.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "online/monitorapply.h"
#include "online/monitorthread.h"
#include "online/plcaccess.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include "common/benchmain.h"

#include <chrono>
#include <thread>

namespace {

// The monitoring worker's sleep after each pass.
constexpr std::chrono::milliseconds kMonitorPause{200};

// A chain of `count` on-delays from I01 to O01 on a second-series program.
std::vector<int> addDelayChain(CFBDDoc& fbd, int count)
{
    std::vector<int> ids;
    CZNTBlockItem* previous = fbd.mfpC_GetBlockItem('I', 1);
    for (int n = 1; n <= count; ++n) {
        auto* delay = kal::testfakes::AddBlock(
            fbd, new CZNTFuncDelay(QPoint(100 + 60 * (n % 20), 100 + 60 * (n / 20)), unsigned(n), &fbd), unsigned(n));
        delay->mf_SetParams({{unsigned(n % 7 + 1), 0, 3}, {}});
        kal::testfakes::AddWire(fbd, previous, previous->mfi_GetNoOfPins() - 1, delay, 0);
        previous = delay;
        ids.push_back(delay->mfi_GetId());
    }
    kal::testfakes::AddWire(fbd, previous, previous->mfi_GetNoOfPins() - 1, fbd.mfpC_GetBlockItem('O', 1), 0);
    return ids;
}

void BM_MonitorPass(benchmark::State& state)
{
    const int blocks = int(state.range(0));
    // Every edit checks that the program still fits, as in the program.
    kal::forge::CodeSizeEstimate codeSize;
    CZNTServices services;
    services.mp_CodeSize = &codeSize;
    // The program simulates: the monitoring worker runs until it stops.
    CZNTRunState runState;
    services.mp_RunState = &runState;
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram(&services, 3);
    CFBDDoc& fbd = *program.mp_Fbd;
    std::vector<int> ids = addDelayChain(fbd, blocks);
    {
        CZNTPLCAccess access(QStringLiteral("SIM1"), nullptr, fbd.mfi_ControllerType());
        if (!access.mfb_IsOpened() || !access.mfi_WriteToSimulator(&fbd)) {
            state.SkipWithError("the simulated controller refused the program");
            return;
        }
    }
    runState.mf_SetSimulating(true);
    {
        CZNTMonitorThread monitor(fbd, QStringLiteral("SIM1"), false, nullptr);
        if (!monitor.mfb_Open()) {
            state.SkipWithError("no link to the simulated controller");
        } else {
            monitor.mf_SetWatched(ids);
            std::size_t records = 0;
            for (auto _ : state) {
                std::this_thread::sleep_for(kMonitorPause);
                const auto start = std::chrono::steady_clock::now();
                if (monitor.mfi_Pass() != 0) {
                    state.SkipWithError("monitoring pass failed");
                    break;
                }
                ZNTMonitorRecords taken = monitor.mfC_TakeRecords();
                records = taken.size();
                for (auto& record : taken)
                    kal::online::ApplyMonitorResult(fbd, *record);
                state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            }
            state.counters["records"] = double(records);
            monitor.mf_Close();
        }
    }
    runState.mf_SetSimulating(false);
    DestroySim();
    program.mf_Close();
}

void BM_WriteImage(benchmark::State& state)
{
    const int codeBytes = int(state.range(0));
    FakeController controller;
    const QString path = controller.devicePath();
    kal::link::SetPortSettingLookup([path](const QString& key) {
        return key == QLatin1String("Ports/COM1") ? path : QString();
    });
    for (const auto& [word, value] : {std::pair{1, 3}, {2, 0x00E6}, {3, 8}, {5, 6}})
        controller.setWord(word, value);
    controller.setMemory(kal::header::kPassword.at, QByteArray("\xFF\xFF", 2));
    theApp().mb_ProgramOpen = 0;
    double seconds = 0;
    long lineBytes = 0;
    for (auto _ : state) {
        CZNTPLCAccess access(QStringLiteral("COM1"), nullptr, 3);
        if (access.mfpC_GetLink())
            FillFakeImage(access.mfpC_GetLink()->mfr_Encode(), codeBytes, 0);
        controller.clearLog();
        const auto start = std::chrono::steady_clock::now();
        if (!access.mfb_IsOpened() || access.mfi_WriteInParts() != 0) {
            state.SkipWithError("write failed");
            break;
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        lineBytes = controller.bytesReceived() + controller.bytesSent();
    }
    kal::link::LinkDetach();
    kal::link::SetPortSettingLookup({});
    // Ten bits a byte (start, eight data, stop) at 9600 baud.
    const double lineSeconds = double(lineBytes) * 10.0 / 9600.0;
    state.counters["line_bytes"] = double(lineBytes);
    state.counters["line_ms"] = lineSeconds * 1000.0;
    state.counters["beyond_line_pct"] = lineSeconds > 0 ? seconds / lineSeconds * 100.0 : 0.0;
}

} // namespace

BENCHMARK(BM_MonitorPass)->ArgName("blocks")->Arg(200)->UseManualTime()->Iterations(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteImage)->ArgName("code_bytes")->Arg(5000)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks<QApplication>(argc, argv);
}
