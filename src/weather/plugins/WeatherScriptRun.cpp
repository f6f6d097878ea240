// One run of a weather plug-in script.
#include "weather/plugins/WeatherScriptRun.h"

#include "foundation/script/ScriptCompiler.h"
#include "foundation/script/ScriptError.h"
#include "foundation/script/ScriptUsesFolder.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/text/TextEncoding.h"
#include "weather/plugins/WeatherPlugin.h"
#include "weather/plugins/WeatherScriptLibrary.h"

#include <exception>

namespace almanest {

namespace {

// Takes one script file through two stages, compiling and running, and turns whatever happens into
// an outcome. RunWeatherScriptFile picks the library, compiles the source and builds the run;
// CallGet then executes the main block and judges what Get returns. Each stage has its own try
// block, so the kind of a failure tells how far the script came. Option text enters the script as
// GBK, and script messages are turned into UTF-8 for display.
TWeatherScriptOutcome Failure(TWeatherScriptOutcome::Kind kind, std::string title, std::string text)
{
    return {kind, std::move(title), std::move(text)};
}

TWeatherScriptOutcome CallGet(script::ScriptRun& run, const std::string& params)
{
    // Goes before Get, which may depend on variables the main block sets. A script without Get has
    // thus already run its main block when it is reported.
    run.RunMain();
    if (!run.HasRoutine("Get")) {
        return Failure(TWeatherScriptOutcome::Failed, kScriptExceptTitle,
                       "Undeclared identifier: 'Get' (the plug-in defines no function Get)");
    }
    const script::Value result = run.Call("Get", {script::Value(Utf8ToGb18030(params))});
    // No conversion is tried: a Get that returns the Integer 1 counts as failed, not as true.
    if (!result.IsBoolean()) {
        return Failure(TWeatherScriptOutcome::Failed, kScriptExceptTitle, "Get returned no Boolean");
    }
    if (!result.ToBoolean()) {
        return Failure(TWeatherScriptOutcome::NotRead, kNotReadTitle, kNotReadText);
    }
    return {TWeatherScriptOutcome::Updated, {}, {}};
}

} // namespace

TWeatherScriptOutcome RunWeatherScriptFile(const std::filesystem::path& file, const std::string& params,
                                           const script::ScriptLimits& limits,
                                           std::shared_ptr<const script::ScriptLibrary> library)
{
    if (!library) {
        library = WeatherScriptLibrary();
    }
    std::shared_ptr<const script::ScriptProgram> program;
    try {
        // Reading happens inside the try as well, so a script file whose reading throws is also
        // reported as a compile error.
        program = script::CompileScript(ReadWeatherScriptSource(file), *library,
                                        script::UsesInsideFolder(WeatherPluginFolder()));
    } catch (const script::ScriptCompileError& error) {
        // The position follows the message after a colon.
        return Failure(TWeatherScriptOutcome::CompileError, kCompileErrorTitle,
                       Gb18030ToUtf8(error.what()) + ":" + error.Position());
    } catch (const std::exception& error) {
        return Failure(TWeatherScriptOutcome::CompileError, kCompileErrorTitle, error.what());
    }
    try {
        // Built inside the try, so an exception from setting up the run also becomes an outcome.
        script::ScriptRun run(program, limits, [](std::string_view line) { WriteLog(line); });
        return CallGet(run, params);
    } catch (const std::exception& error) {
        // The messages of a run are the script's strings, in GBK.
        return Failure(TWeatherScriptOutcome::Failed, kScriptExceptTitle, Gb18030ToUtf8(error.what()));
    }
}

} // namespace almanest
