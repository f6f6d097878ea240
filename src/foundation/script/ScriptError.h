// The errors of compiling and running a script, each with the line and column it happened at.
#pragma once

#include "foundation/script/ScriptValue.h"

#include <stdexcept>
#include <string>

namespace almanest::script {

// The source does not compile. what() is the message alone; Position() is "line:column".
class ScriptCompileError : public std::runtime_error {
public:
    ScriptCompileError(const std::string& message, int line, int column);
    int Line() const { return line_; }
    int Column() const { return column_; }
    std::string Position() const;

private:
    int line_;
    int column_;
};

// A run ended with an error. Line and column are those of the statement that failed (0 when unknown).
class ScriptRuntimeError : public std::runtime_error {
public:
    explicit ScriptRuntimeError(const std::string& message, int line = 0, int column = 0);
    int Line() const { return line_; }
    int Column() const { return column_; }
    void SetPosition(int line, int column);

private:
    int line_;
    int column_;
};

// An exception a script can catch with try/except: raised by the script or by a failing operation.
class ScriptException : public ScriptRuntimeError {
public:
    explicit ScriptException(const std::string& message, std::string className = "Exception",
                             Value exceptionObject = Value());
    const std::string& ClassName() const { return className_; }
    // The object of `raise Exception.Create(...)`; unassigned for errors of the run itself.
    const Value& ExceptionObject() const { return exceptionObject_; }

private:
    std::string className_;
    Value exceptionObject_;
};

// A run stopped by its step or time budget, its stop flag or its call depth. try/except does not catch it;
// finally blocks still run.
class ScriptAbort : public ScriptRuntimeError {
public:
    using ScriptRuntimeError::ScriptRuntimeError;
};

// The host object behind Exception and its descendants as scripts create and catch them.
class ScriptExceptionObject : public ScriptObject {
public:
    explicit ScriptExceptionObject(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const { return message_; }
    void SetMessage(std::string message) { message_ = std::move(message); }

private:
    std::string message_;
};

[[noreturn]] void ThrowScriptError(const std::string& message, const char* className = "Exception");

} // namespace almanest::script
