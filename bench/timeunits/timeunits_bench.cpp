// After a timer dialog changes a unit, every block of the program re-runs
// its time-unit check. A program of 200 blocks: 50 delay timers feeding 150
// analog blocks (compare, zone compare, Schmitt trigger, PWM, counter,
// speed detection), each wired to two timers. Target: 2 ms or less.
#include "blocks/analog/compare.h"
#include "blocks/analog/pwm.h"
#include "blocks/analog/register.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/analog/zonecompare.h"
#include "blocks/arith/refresh.h"
#include "blocks/arith/register.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/logicclasses.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/pin.h"
#include "model/programfile.h"
#include "model/register.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <vector>

namespace {

// One new id serves as the block's device number and as its key in the document. Returning T*
// keeps the block's own type, which the timers need for setting their unit.
template <class T>
T* add(CFBDDoc* fbd, T* block)
{
    const int id = fbd->mfi_CreateBlockItemsId('B', 0);
    block->mf_SetId(id);
    block->mf_SetDeviceNum(unsigned(id));
    block->mf_SetWndId(0);
    fbd->mf_AddBlockItem(id, block);
    return block;
}

// Both blocks must have gone through add first, because their ids and device numbers are copied
// into the connection. The link is recorded at both ends: the connection names the two pins, and
// each pin holds the connection's id.
void wire(CFBDDoc* fbd, CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin)
{
    auto* connect = new CZNTConnect(DocRect(), fbd);
    const int id = fbd->mfi_CreateConnectObjsId();
    connect->mf_SetId(id);
    connect->mf_SetWndId(0);
    connect->mf_SetFromPin(from->mfui_GetDeviceLetter(), from->mfui_GetDeviceNo(), fromPin);
    connect->mf_SetFromPinId(from->mfi_GetId());
    connect->mf_SetToPin(to->mfui_GetDeviceLetter(), to->mfui_GetDeviceNo(), toPin);
    connect->mf_SetToPinId(to->mfi_GetId());
    connect->mfp_GetPoints() = {QPoint(10, 20), QPoint(50, 20)};
    fbd->mf_AddConnectObj(id, connect);
    from->mfpC_GetPinObj(fromPin)->mf_SetPinConnect(id);
    to->mfpC_GetPinObj(toPin)->mf_SetPinConnect(id);
    // Comes last, when the document and both pins already know the connection.
    to->mf_WireConnected(toPin);
}

// The order of the cases must match the rows of kWordPins, since both are picked by n % 6; 150
// blocks give 25 of each kind.
CZNTAnalogBlock* analogBlock(CFBDDoc* fbd, int n)
{
    const QPoint at(100 + n, 100);
    switch (n % 6) {
    case 0: return add(fbd, new CZNTFuncCompare(at, 0, fbd));
    case 1: return add(fbd, new CZNTFuncZoneCmp(at, 0, fbd));
    case 2: return add(fbd, new CZNTFuncSchmitt(at, 0, fbd));
    case 3: return add(fbd, new CZNTFuncPWM(at, 0, fbd));
    case 4: return add(fbd, new CZNTFuncUDCounter(at, 0, fbd));
    default: return add(fbd, new CZNTFuncSpeedDetect(at, 0, fbd));
    }
}

// The two word-input pins of each kind, in the order above.
const int kWordPins[6][2] = {{1, 2}, {1, 3}, {2, 3}, {1, 1}, {4, 4}, {3, 4}};

void BM_SetTimeUnitOfEveryBlock(benchmark::State& state)
{
    // The library may call this function several times to settle the iteration count, so the
    // set-up can repeat, but outside the timed loop.
    RegisterModelClasses();
    RegisterLogicClasses();
    RegisterArithClasses();
    RegisterAnalogClasses();
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram(nullptr, 3);
    CFBDDoc* fbd = program.mp_Fbd.get();
    std::vector<CZNTFuncDelay*> timers;
    for (int t = 0; t < 50; ++t) {
        timers.push_back(add(fbd, new CZNTFuncDelay(QPoint(20, 20 + t), 0, fbd)));
        // Units cycle through 1, 2, 3. Timers n % 50 and (n + 7) % 50 therefore always differ in
        // unit, also past the wrap: n = 43 pairs timer 43 (unit 2) with timer 0 (unit 1).
        timers.back()->mf_SetTimeUnit(1 + t % 3);
    }
    for (int n = 0; n < 150; ++n) {
        CZNTAnalogBlock* block = analogBlock(fbd, n);
        const int* pins = kWordPins[n % 6];
        wire(fbd, timers[size_t(n % 50)], 3, block, pins[0]);
        // Rows 3 and 4 name the same pin twice, so those blocks get one word wire.
        if (pins[1] != pins[0])
            wire(fbd, timers[size_t((n + 7) % 50)], 3, block, pins[1]);
        wire(fbd, timers[size_t((n + 13) % 50)], 2, block, 0);
    }
    for (auto _ : state)
        kal::arith::UpdateTimeUnitsOfDocument(fbd);
}

} // namespace

BENCHMARK(BM_SetTimeUnitOfEveryBlock)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
