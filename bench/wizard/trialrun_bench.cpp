// The wizard's trial run in the simulated controller: how long a click on
// an input takes to show the output it drives (goal: under 250 ms), and
// how much processor time a running trial of 30 items takes (goal: under
// 5 % of one core, reported as the counter "cpu_share").
#include <benchmark/benchmark.h>

#include "common/benchmain.h"

#include "blocks/logic/logicclasses.h"
#include "app/midreaders.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "wizard/model/blockset.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizservices.h"
#include "wizard/trial/monitorthread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <ctime>
#include <memory>

namespace {

bool WaitFor(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// I01 .. I15 each driving O01 .. O15 through one condition: 30 bit items
// and more in the circuit.
struct Trial {
    Trial(int outputs)
    {
        RegisterModelClasses();
        RegisterLogicClasses();
        program = CZNTProgramFile::mfC_NewProgram();
        set.SetDocument(program.mp_Fbd.get());
        set.SetOutputItem(set.FindItem('O', 1));
        set.AddDriveSignal(set.FindItem('I', 1), 0);
        for (int n = 2; n <= outputs; ++n)
            if (CWizBlockItem* out = set.FindItem('O', unsigned(n))) {
                out->Connect(0, set.FindItem('I', unsigned(n)), 0);
                set.GetCircuitMap()->InsertItem(out);
                set.GetCircuitMap()->InsertItem(set.FindItem('I', unsigned(n)));
            }
        set.GetCircuitMap()->Layout(); // as the page shows it
        run = std::make_unique<CWizMonitorThread>(program.mp_Fbd->mfi_ControllerType());
        run->SetCircuitMap(set.GetCircuitMap());
        run->CreateThread();
        run->LoadCircuit();
        run->MonitorStart();
    }
    ~Trial() { set.DeleteAllItems(); }
    int state(unsigned letter, unsigned number) { return set.GetCircuitMap()->GetItemState(set.FindItem(letter, number)); }

    CZNTProgram program;
    CWizBlockSet set;
    std::unique_ptr<CWizMonitorThread> run;
};

void BM_ClickToOutput(benchmark::State& state)
{
    Trial trial(1);
    if (!WaitFor([&] { return trial.state('O', 1) == 4; }, 5000)) {
        state.SkipWithError("the trial run did not start");
        return;
    }
    bool on = false;
    for (auto _ : state) {
        on = !on;
        trial.run->ClickItem(trial.set.FindItem('I', 1));
        if (!WaitFor([&] { return trial.state('O', 1) == (on ? 3 : 4); }, 2000)) {
            state.SkipWithError("the output did not follow");
            break;
        }
    }
}
BENCHMARK(BM_ClickToOutput)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RunningTrialCpu(benchmark::State& state)
{
    Trial trial(15);
    WaitFor([&] { return trial.state('O', 1) == 4; }, 5000);
    for (auto _ : state) {
        const std::clock_t cpu = std::clock();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
        const double used = double(std::clock() - cpu) / CLOCKS_PER_SEC;
        state.counters["cpu_share"] = used / (double(wall.elapsed()) / 1000.0);
    }
}
BENCHMARK(BM_RunningTrialCpu)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks<QCoreApplication>(argc, argv);
}
