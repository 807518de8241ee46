// A full program write (run state, password, type, the image in chunks, sum
// and program checks) against the fake controller. Besides the time it
// reports the bytes both ways on the line per byte of code image: the
// protocol's overhead ratio.
#include "fakecontroller.h"
#include "fakeimage.h"

#include "kinds/programheader.h"
#include "linkbox/linkbox.h"
#include "linkbox/linkencoder.h"
#include "linkbox/portmap.h"
#include "linkbox/seriallink.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace kal::link;

namespace {

// Runs complete writes over one open connection to a fake controller. The controller's words and
// memory are set before the port is opened, and the image is filled before the first write.
void BM_FullWrite(benchmark::State& state)
{
    const int records = int(state.range(0));
    const int linkMemory = int(state.range(1));
    FakeController controller;
    const QString path = controller.devicePath();
    // Sends COM1 to the fake controller's device and answers other keys with an empty string. The
    // path is captured by value, so the lookup holds its own copy.
    SetPortSettingLookup([path](const QString& key) {
        return key == QLatin1String("Ports/COM1") ? path : QString();
    });
    for (const auto& [word, value] : {std::pair{1, 3}, {3, 8}, {5, 6}})
        controller.setWord(word, value);
    controller.setMemory(kal::header::kPassword.at, QByteArray("\xFF\xFF", 2));
    CLinkbox link;
    FillFakeImage(link.mfr_Encode(), records, linkMemory);
    link.mf_SetControllerType(3);
    if (link.Open(QStringLiteral("COM1")) != 0) {
        state.SkipWithError("cannot open the fake controller's line");
        return;
    }
    long lineBytes = 0;
    for (auto _ : state) {
        // Clearing the log makes the byte counts cover a single write; the counters report the
        // last one.
        controller.clearLog();
        if (link.WriteProgram(0) != 0) {
            state.SkipWithError("write failed");
            // Leaves the loop but not the function, so the link is still closed and the lookup
            // reset.
            break;
        }
        lineBytes = controller.bytesReceived() + controller.bytesSent();
    }
    link.Close();
    LinkDetach();
    // The path belongs to this run's controller, so the lookup is removed before the next run sets
    // its own.
    SetPortSettingLookup({});

    const int imageBytes = IMAGE_HEADER_SIZE + records;
    // Link memory adds 300 bytes for setting 1 and 600 for setting 2. With 4000 records and
    // setting 2, the write is counted as the header plus 4600 bytes, while image_bytes leaves the
    // 600 out. Without link memory the two ratios are equal.
    const int sentImage = imageBytes + (linkMemory == 1 ? 300 : linkMemory == 2 ? 600 : 0);
    state.counters["image_bytes"] = imageBytes;
    state.counters["line_bytes"] = double(lineBytes);
    state.counters["line_per_image_byte"] = double(lineBytes) / imageBytes;
    state.counters["line_per_sent_byte"] = double(lineBytes) / sentImage;
}

} // namespace

// The argument pairs vary the record count from an empty program to 5000, with one case that has
// link memory. The number of passes is fixed at three.
BENCHMARK(BM_FullWrite)
    ->ArgNames({"records", "link_memory"})
    ->Args({0, 0})
    ->Args({200, 0})
    ->Args({1500, 0})
    ->Args({5000, 0})
    ->Args({4000, 2})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
