// Compiles GBK script source into a program tree against a library of host names, and parses the Pascal
// declarations hosts register their routines and properties with.
#pragma once

#include "foundation/script/ScriptLibrary.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace almanest::script {

struct ScriptProgram;

// The GBK text of the file a `uses 'name'` clause names; nothing when there is none or it may not be read.
using ScriptUsesResolver = std::function<std::optional<std::string>(std::string_view fileName)>;

// Raises ScriptCompileError with the line and column of the first error. Without a resolver, `uses` is an
// error. The library must outlive the program.
std::shared_ptr<const ScriptProgram> CompileScript(std::string_view gbkSource, const ScriptLibrary& library,
                                                   const ScriptUsesResolver& uses = {});

// "function Name(A: string; var B: Integer; C: Boolean = False): Integer", "procedure ...", or
// "constructor Create(...)". Types are those of the library. Raises ScriptCompileError.
ScriptSignature ParseRoutineDeclaration(std::string_view declaration, const ScriptLibrary& library);

struct PropertyDeclaration {
    std::string name;
    std::vector<ScriptParam> indexParams;
    TypePtr type;
    bool isDefault = false;
};
// "property Name: Type", "property Values[const Name: string]: string", "...; default".
PropertyDeclaration ParsePropertyDeclaration(std::string_view declaration, const ScriptLibrary& library);

} // namespace almanest::script
