#pragma once
// The main of a benchmark program that needs a Qt application: the offscreen
// platform, the application object, then every benchmark of the program.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>

#include <functional>

template <class App>
int RunOffscreenBenchmarks(int argc, char** argv, const std::function<void()>& setUp = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    if (setUp)
        setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
