// The errors of compiling and running a script.
#include "foundation/script/ScriptError.h"

namespace almanest::script {

// Carries the message, source position and, for exceptions a script can catch, the class name and
// object of an error. An error may be created without a position and be given one later through
// SetPosition, which replaces both numbers.
ScriptCompileError::ScriptCompileError(const std::string& message, int line, int column)
    : std::runtime_error(message), line_(line), column_(column)
{
}

std::string ScriptCompileError::Position() const
{
    return std::to_string(line_) + ":" + std::to_string(column_);
}

ScriptRuntimeError::ScriptRuntimeError(const std::string& message, int line, int column)
    : std::runtime_error(message), line_(line), column_(column)
{
}

void ScriptRuntimeError::SetPosition(int line, int column)
{
    line_ = line;
    column_ = column;
}

ScriptException::ScriptException(const std::string& message, std::string className, Value exceptionObject)
    : ScriptRuntimeError(message), className_(std::move(className)),
      exceptionObject_(std::move(exceptionObject))
{
}

// Leaves the exception object unassigned and the line at 0, so the position can still be filled in
// later.
void ThrowScriptError(const std::string& message, const char* className)
{
    throw ScriptException(message, className);
}

} // namespace almanest::script
