// The shipped default weather plug-in: compiling its script, and a whole run (compile, fetch of the fixture
// city page from a loopback server, parse and the writes of the cache file). Run with ALMANEST_TEST_DATA set
// to the tests' data folder, as the tests are.
#include "foundation/script/ScriptCompiler.h"
#include "foundation/settings/IniKeys.h"
#include "support/AppPathsSandbox.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestData.h"
#include "weather/plugins/WeatherPlugin.h"
#include "weather/plugins/WeatherScriptLibrary.h"
#include "weather/plugins/WeatherScriptRun.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace almanest {
namespace {

namespace fs = std::filesystem;

class PluginFolder {
public:
    PluginFolder()
    {
        fs::create_directories(WeatherPluginFolder());
        fs::copy(test::ShippedAssetPath("Plugins/Weather"), WeatherPluginFolder(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        IniWriteString("WeatherInfo", "WeathercomcnServer", server_.Url(""));
        IniWriteString("system", "UseProxySet", "0");
        server_.SetResponse(
            "/weather/101010100.shtml",
            test::ScriptedHttpResponse::Ok(
                test::ReadFileBytes(test::TestDataPath("weather/weathercomcn_city.html")), "text/html"));
    }

private:
    test::AppPathsSandbox sandbox_;
    test::LoopbackHttpServer server_;
};

// One folder for the whole program: the shared script library keeps the paths of its first use.
void UsePluginFolder()
{
    static const PluginFolder folder;
}

void BM_CompileWeathercomcn(benchmark::State& state)
{
    UsePluginFolder();
    const std::string source = ReadWeatherScriptSource(*FindWeatherScript("Weathercomcn"));
    const auto library = WeatherScriptLibrary();
    for (auto _ : state)
        benchmark::DoNotOptimize(script::CompileScript(source, *library));
}
BENCHMARK(BM_CompileWeathercomcn)->Unit(benchmark::kMicrosecond);

void BM_RunWeathercomcn(benchmark::State& state)
{
    UsePluginFolder();
    const auto file = *FindWeatherScript("Weathercomcn");
    const std::string params = *WeatherScriptParams("北京", "101010100");
    for (auto _ : state) {
        const TWeatherScriptOutcome outcome = RunWeatherScriptFile(file, params);
        if (outcome.kind != TWeatherScriptOutcome::Updated)
            state.SkipWithError(outcome.text.c_str());
    }
}
BENCHMARK(BM_RunWeathercomcn)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace almanest
