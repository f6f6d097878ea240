// The standard routines and classes scripts expect: strings, conversions, dates and times, arithmetic,
// Format and FormatFloat, ShowMessage (a line of the run's log), Exception and TStrings/TStringList.
#pragma once

#include "foundation/script/ScriptLibrary.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace almanest::script {

// The files a script may read and write (TStringList.LoadFromFile and SaveToFile). The host decides which
// paths are allowed; paths are the script's strings and file contents its bytes, both GBK.
class ScriptFileAccess {
public:
    virtual ~ScriptFileAccess() = default;
    // The file's bytes; nothing when it is missing or may not be read.
    virtual std::optional<std::string> ReadFile(std::string_view path) const = 0;
    // False when the file was not written or may not be written.
    virtual bool WriteFile(std::string_view path, std::string_view bytes) const = 0;
};

// Registers everything; register it before host routines whose declarations name its types (TStrings,
// TComponent). Without file access, loading and saving files are script errors.
void AddStandardLibrary(ScriptLibrary& library, std::shared_ptr<const ScriptFileAccess> files = nullptr);

// The groups AddStandardLibrary registers.
void AddStringRoutines(ScriptLibrary& library);
void AddConversionRoutines(ScriptLibrary& library);
void AddDateTimeRoutines(ScriptLibrary& library);
void AddMathRoutines(ScriptLibrary& library);
void AddFormatRoutines(ScriptLibrary& library);
void AddStringListClasses(ScriptLibrary& library, std::shared_ptr<const ScriptFileAccess> files);

} // namespace almanest::script
