// The entry of a benchmark program that measures windows.
#include "support/WidgetBenchmarks.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace almanest::bench {

int RunWidgetBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Closing a measured window does not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}

} // namespace almanest::bench
