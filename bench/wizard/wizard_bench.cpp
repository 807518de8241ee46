// Arrangements of four functions with a set/reset (the function-order page
// lists them all), and the layout and drawing of a 30-item circuit (the
// pages redraw circuits on every state change). Goals: under 20 ms and
// under 2 ms.
#include <benchmark/benchmark.h>

#include "common/benchmain.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "wizard/model/arrangeitems.h"
#include "wizard/model/circuitmap.h"
#include "wizard/model/wizbool.h"
#include "wizard/model/wizfuncitem.h"
#include "wizard/model/wizsig.h"

namespace {

// Items without a document: block numbers are given here.
template <class T> T* Numbered(unsigned number)
{
    auto* item = new T;
    item->SetDeviceInfo('B', number);
    item->InitNewItem(nullptr);
    return item;
}

CWizSig* Signal(unsigned code, unsigned number)
{
    auto* sig = new CWizSig;
    sig->SetDeviceInfo(code, number);
    sig->InitNewItem(nullptr);
    return sig;
}

void BM_ArrangementsOfFourFunctions(benchmark::State& state)
{
    std::unique_ptr<CWizSig> output(Signal('O', 1));
    std::vector<std::unique_ptr<CWizBlockItem>> items;
    items.emplace_back(Numbered<CWizSetReset>(1));
    items.emplace_back(Numbered<CWizDelay>(2));
    items.emplace_back(Numbered<CWizSwitch>(3));
    items.emplace_back(Numbered<CWizOneShot>(4));
    std::vector<CWizBlockItem*> list;
    for (auto& item : items)
        list.push_back(item.get());
    size_t count = 0;
    for (auto _ : state) {
        CArrangementList result;
        CreateArrangements(result, list, output.get(), 0);
        count = result.size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["arrangements"] = double(count);
}
BENCHMARK(BM_ArrangementsOfFourFunctions)->Unit(benchmark::kMillisecond);

// O01 fed by a chain of 13 functions, each with an input signal on its
// second input: 30 items in all.
void BM_LayoutAndDrawThirtyItems(benchmark::State& state)
{
    CWizCircuitMap map;
    std::vector<std::unique_ptr<CWizBlockItem>> items;
    CWizSig* output = Signal('O', 1);
    items.emplace_back(output);
    map.AddItem(output);
    CWizBlockItem* down = output;
    int downPin = 0;
    for (unsigned n = 1; n <= 14; ++n) {
        CWizBlockItem* f = n % 2 ? static_cast<CWizBlockItem*>(Numbered<CWizSetReset>(n))
                                 : static_cast<CWizBlockItem*>(Numbered<CWizBool>(n));
        items.emplace_back(f);
        map.AddItem(f);
        f->Connect(f->GetOutputPinIndex(), down, downPin);
        CWizSig* in = Signal('I', n);
        items.emplace_back(in);
        map.AddItem(in);
        in->Connect(0, f, 1);
        down = f;
        downPin = 0;
    }
    CWizSig* first = Signal('I', 20);
    items.emplace_back(first);
    map.AddItem(first);
    first->Connect(0, down, 0);
    map.SetOutputItem(output);
    QImage image(2000, 1200, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        map.ClearLayout();
        map.Layout();
        QPainter painter(&image);
        map.Draw(&painter, QPoint(0, 0), 4, true);
    }
    state.counters["items"] = double(map.GetCount());
    state.counters["nodes"] = double(map.Nodes().size());
}
BENCHMARK(BM_LayoutAndDrawThirtyItems)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks<QGuiApplication>(argc, argv);
}
