// The weather routines registered for plug-in scripts.
#include "weather/plugins/WeatherScriptLibrary.h"

#include "foundation/net/HttpFetch.h"
#include "foundation/net/XmlHttpRequest.h"
#include "foundation/script/ScriptBinding.h"
#include "foundation/script/ScriptStandardLibrary.h"
#include "foundation/script/ScriptStringList.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/text/StringRoutines.h"
#include "foundation/text/TextEncoding.h"
#include "weather/WeatherComFeed.h"
#include "weather/WeatherInfo.h"
#include "weather/WeatherOnlineSite.h"
#include "weather/WeatherWords.h"
#include "weather/WindText.h"
#include "weather/plugins/WeatherScriptFiles.h"
#include "weather/plugins/WeatherScriptIni.h"
#include "weather/plugins/WeatherScriptXml.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <system_error>

namespace almanest {

using script::BindRoutine;
using script::ScriptRun;
using script::ScriptStringList;

namespace {

// A built-in reader's outcome as the Boolean scripts expect; why it failed goes to the run's log.
bool ReaderResult(ScriptRun& run, const TWeatherReadResult& result)
{
    // The script sees just true or false, so the log is the one place where the reason appears. A
    // failure without a text leaves no log line.
    if (!result.Ok && !result.Error.empty()) {
        run.Log(result.Error);
    }
    return result.Ok;
}

// Scripts hold GBK strings; the host's routines take and give UTF-8.
std::string FromScript(const std::string& text)
{
    return Gb18030ToUtf8(text);
}

std::string ToScript(const std::string& text)
{
    return Utf8ToGb18030(text);
}

// Only files a script may read are answered for, so that a plug-in learns nothing of the rest of the machine.
bool ReadableFileExists(const std::string& name)
{
    const std::optional<std::filesystem::path> target = WeatherReadTarget(FromScript(name));
    std::error_code error;
    // A refused name, a missing file and a folder all give false, so the script cannot tell them
    // apart. The error argument keeps a failed file query from throwing.
    return target && std::filesystem::is_regular_file(*target, error);
}

// The values are copied when the library is filled and do not follow later changes of the globals;
// WeatherScriptLibrary therefore compares the paths before it reuses a library.
void AddConstants(script::ScriptLibrary& library)
{
    library.AddConstant("DEF_NULLVALUE", script::Value(DEF_NULLVALUE));
    library.AddConstant("g_AppPath", script::Value(ToScript(g_AppPath)));
    // Relies on g_AppPath ending in a slash: "/opt/a/" gives "/opt/a/Res/", while "/opt/a" would
    // give "/opt/aRes/".
    library.AddConstant("g_ResPath", script::Value(ToScript(g_AppPath + "Res/")));
    library.AddConstant("g_IniFile", script::Value(ToScript(g_IniFile)));
}

// Addresses and parameters are converted to UTF-8 before the fetch, and fetched text is converted
// to GBK before the script gets it. A new routine here needs both conversions, or Chinese text
// arrives garbled.
void AddFetchRoutines(script::ScriptLibrary& library)
{
    BindRoutine(library, "function GetIDHTTPStr(aUrl:string; aParams:string=''):string",
                [](const std::string& url, const std::string& params) {
                    return ToScript(GetIDHTTPStr(FromScript(url), FromScript(params)));
                });
    BindRoutine(library, "function GetIDHTTPFile(aUrl:string; aParams:string=''):boolean",
                [](const std::string& url, const std::string& params) {
                    // The result is a Boolean, so nothing is converted on the way back.
                    return GetIDHTTPFile(FromScript(url), FromScript(params));
                });
    BindRoutine(library, "function GetHTTPStr(aUrl:string):string",
                [](const std::string& url) { return ToScript(GetIDHTTPStr(FromScript(url))); });
    BindRoutine(library, "function GetHTTPStrNoThread(aUrl:string):string",
                [](const std::string& url) { return ToScript(GetHTTPStrNoThread(FromScript(url))); });
    // The script already runs on its own thread; the fetch still gets the HTTP layer's time limit.
    BindRoutine(library, "function GetIDHTTPStrNoThread(aUrl:string; aParams:string=''):string",
                [](const std::string& url, const std::string& params) {
                    return ToScript(GetIDHTTPStr(FromScript(url), FromScript(params)));
                });
    BindRoutine(library, "function SendURL22(Value:String):string",
                [](const std::string& url) { return ToScript(SendURL22(FromScript(url))); });
}

// These routines work on the script's GBK bytes without conversion. Positions must fit the
// script's own strings: a common Chinese character takes two bytes in GBK but three in UTF-8, so
// an index found in converted text would point elsewhere.
void AddTextRoutines(script::ScriptLibrary& library)
{
    BindRoutine(library,
                "function lkPos(SubStr,s:string; Index:Integer=1; CaseSensitive:Boolean=False):integer",
                [](const std::string& sub, const std::string& s, int index, bool caseSensitive) {
                    // The script names the substring first, the host routine the text first, hence
                    // the swap. With the declared defaults a call looks for the first match and
                    // ignores case.
                    return GbkNthPos(s, sub, index, caseSensitive);
                });
    BindRoutine(library,
                "function lkReplace(s,aFindStr,aReplaceStr:string; CaseSensitive:Boolean=False):string",
                [](const std::string& s, const std::string& find, const std::string& replace,
                   bool caseSensitive) { return GbkReplaceAll(s, find, replace, caseSensitive); });
    BindRoutine(library, "function StrBetween(aStr, aStart, aEnd:string):string",
                [](const std::string& s, const std::string& start, const std::string& end) {
                    return StrBetween(s, start, end);
                });
    BindRoutine(library, "procedure StrToStrings(s:string; aLst:TStrings; Sep:string=';')",
                [](const std::string& s, ScriptStringList& list, const std::string& separator) {
                    // Lines() hands over the list's own lines, so the script's TStrings object is
                    // filled in place.
                    StrToStrings(s, list.Lines(), separator);
                });
    BindRoutine(library, "function StringsToStr(const aStrings:TStrings; Sep:string=';'):string",
                [](const ScriptStringList& list, const std::string& separator) {
                    return StringsToStr(list.Lines(), separator);
                });
}

void AddWeatherSourceRoutines(script::ScriptLibrary& library)
{
    BindRoutine(library, "function MilePerHourToWindLevel(value:Integer):integer",
                [](int value) { return MilePerHourToWindLevel(value); });
    BindRoutine(library, "function GetWeatherComPlugins(aParams:string):boolean",
                [](ScriptRun& run, const std::string& params) {
                    // The run is not part of the script's declaration; the binding supplies it,
                    // and ReaderResult needs it for the log.
                    return ReaderResult(run, GetWeatherComPlugins(FromScript(params)));
                });
    BindRoutine(library, "function GetWeatherOnlinePlugins(aParams:string):boolean",
                [](ScriptRun& run, const std::string& params) {
                    return ReaderResult(run, GetWeatherOnlinePlugins(FromScript(params)));
                });
    BindRoutine(library, "procedure DescToWeatherTypeStr(value:string; var Day:string; var Night:string)",
                [](const std::string& value, std::string& day, std::string& night) {
                    // Day and Night are var parameters, so their present values go in as well. If
                    // the host routine leaves one untouched, the script gets its old text back
                    // instead of an empty string.
                    std::string dayText = FromScript(day);
                    std::string nightText = FromScript(night);
                    DescToWeatherTypeStr(FromScript(value), dayText, nightText);
                    // Written back after the call, since the host routine worked on the UTF-8
                    // copies and not on the script's variables.
                    day = ToScript(dayText);
                    night = ToScript(nightText);
                });
    BindRoutine(library, "function FileExists(aFileName: string):boolean", ReadableFileExists);
    // Declared so that scripts calling it compile; it does nothing.
    BindRoutine(library, "procedure ParseWeathercomcnString(Value,WeatherFileName:String)",
                [](const std::string&, const std::string&) {});
}

void AddWeatherRoutines(script::ScriptLibrary& library)
{
    AddConstants(library);
    AddFetchRoutines(library);
    AddTextRoutines(library);
    AddWeatherSourceRoutines(library);
}

} // namespace

void AddWeatherScriptLibrary(script::ScriptLibrary& library)
{
    // One access object is shared by the standard library, the INI classes and the XML classes, so
    // the same rules on files hold whichever way a script takes.
    const auto files = std::make_shared<const WeatherScriptFileAccess>();
    script::AddStandardLibrary(library, files);
    AddWeatherRoutines(library);
    AddWeatherIniClasses(library, files);
    AddWeatherXmlClasses(library, files);
}

std::shared_ptr<const script::ScriptLibrary> WeatherScriptLibrary()
{
    // The library holds the program's paths as constants: it is made again only when they have changed (a
    // run of the program sets them once; tests point them at a new folder each time).
    static std::mutex mutex;
    static std::string madeFor;
    static std::shared_ptr<const script::ScriptLibrary> library;
    // The line feeds keep the parts apart: without them "/a" with "/b/" and "/a/b" with "/" would
    // give the same key.
    const std::string paths = g_AppPath + '\n' + g_ConfigPath + '\n' + g_IniFile;
    const std::lock_guard lock(mutex);
    // The lock is held while the library is filled, so a second run starting at the same time
    // waits and then shares the result instead of building its own.
    if (!library || paths != madeFor) {
        auto filled = std::make_shared<script::ScriptLibrary>();
        AddWeatherScriptLibrary(*filled);
        // Stored only once it is completely filled. If filling throws, the former library and its
        // key stay as they were and the next call tries again. Runs still using the former library
        // keep it alive through their own pointers.
        library = std::move(filled);
        madeFor = paths;
    }
    return library;
}

} // namespace almanest
