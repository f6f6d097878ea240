// One run of a weather plug-in: read and compile its script, run the main block, call Get with the option
// text, and tell what the window should show.
#pragma once

#include "foundation/script/ScriptLibrary.h"
#include "foundation/script/ScriptRun.h"

#include <filesystem>
#include <memory>
#include <string>

namespace almanest {

struct TWeatherScriptOutcome {
    enum Kind {
        Updated,      // Get returned true: the cache file holds the new forecast
        NotRead,      // Get returned false
        CompileError, // the script did not compile
        Failed,       // a run-time error, an exception the script did not catch, no Get, a budget ran out
    };
    Kind kind = Failed;
    // The balloon of a failure.
    std::string title;
    std::string text;
};

inline constexpr char kCompileErrorTitle[] = "Complie Error!"; // the program's own spelling
inline constexpr char kNotReadTitle[] = "警告";
inline constexpr char kNotReadText[] = "读取天气预报失败";
inline constexpr char kScriptExceptTitle[] = "Weather Script Except";

// Runs the script file (plain or enciphered) against a weather library (empty: the program's shared one)
// with the limits given; never raises.
TWeatherScriptOutcome RunWeatherScriptFile(const std::filesystem::path& file, const std::string& params,
                                           const script::ScriptLimits& limits = {},
                                           std::shared_ptr<const script::ScriptLibrary> library = nullptr);

} // namespace almanest
