// The entry of a benchmark program that measures windows: an application object on the offscreen platform,
// then the registered benchmarks.
#pragma once

namespace almanest::bench {

int RunWidgetBenchmarks(int argc, char** argv);

} // namespace almanest::bench
