// Typed registration of host routines and classes: the parts that need no template.
#include "foundation/script/ScriptBinding.h"

namespace almanest::script::binding {

// Both parsers here rethrow a ScriptCompileError as a std::logic_error that quotes the declaration
// and keeps the parser's message, so a malformed host declaration fails like a parameter mismatch
// does. Other exceptions pass through unchanged.
ScriptSignature ParseDeclarationOrThrow(std::string_view declaration, const ScriptLibrary& library)
{
    try {
        return ParseRoutineDeclaration(declaration, library);
    } catch (const ScriptCompileError& error) {
        throw std::logic_error("bad script declaration '" + std::string(declaration) + "': " + error.what());
    }
}

// ClassBinder::Property calls this before it builds the accessors or calls AddProperty, so a throw
// here adds no property.
PropertyDeclaration ParsePropertyOrThrow(std::string_view declaration, const ScriptLibrary& library)
{
    try {
        return ParsePropertyDeclaration(declaration, library);
    } catch (const ScriptCompileError& error) {
        throw std::logic_error("bad script declaration '" + std::string(declaration) + "': " + error.what());
    }
}

} // namespace almanest::script::binding
