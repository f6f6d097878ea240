// TIniFile and TMemIniFile of weather plug-in scripts over the program's settings engine. The file's bytes
// pass through the script file access, so its guard decides what a script may read and write. A TIniFile
// stores every change at once; a TMemIniFile stores its changes with UpdateFile.
#pragma once

#include "foundation/script/ScriptLibrary.h"
#include "foundation/script/ScriptStandardLibrary.h"

#include <memory>

namespace almanest {

void AddWeatherIniClasses(script::ScriptLibrary& library,
                          std::shared_ptr<const script::ScriptFileAccess> files);

} // namespace almanest
