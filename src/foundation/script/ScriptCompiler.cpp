// Compiles GBK script source into a program tree, and parses the declarations hosts register with.
#include "foundation/script/ScriptCompiler.h"

#include "foundation/script/ScriptParser.h"

namespace almanest::script {

std::shared_ptr<const ScriptProgram> CompileScript(std::string_view gbkSource, const ScriptLibrary& library,
                                                   const ScriptUsesResolver& uses)
{
    return parser::Parser(gbkSource, library, uses).ParseProgram();
}

ScriptSignature ParseRoutineDeclaration(std::string_view declaration, const ScriptLibrary& library)
{
    return parser::Parser(declaration, library, {}).ParseHostRoutine();
}

PropertyDeclaration ParsePropertyDeclaration(std::string_view declaration, const ScriptLibrary& library)
{
    return parser::Parser(declaration, library, {}).ParseHostProperty();
}

} // namespace almanest::script
