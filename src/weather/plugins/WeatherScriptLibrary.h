// The script library weather plug-ins run against: the engine's standard routines and classes, the
// constants DEF_NULLVALUE, g_AppPath, g_ResPath and g_IniFile, the seventeen weather routines, TIniFile and
// TMemIniFile, and the simple XML classes. Files go through WeatherScriptFileAccess.
#pragma once

#include "foundation/script/ScriptLibrary.h"

#include <memory>

namespace almanest {

// Fills a library; the constants take the paths of this moment.
void AddWeatherScriptLibrary(script::ScriptLibrary& library);

// The program's library for the paths now in use, shared, read-only, by every run.
std::shared_ptr<const script::ScriptLibrary> WeatherScriptLibrary();

} // namespace almanest
