// Runs small test scripts written in UTF-8 (converted to the GBK the interpreter reads) and collects what
// they print (the GBK strings shown as UTF-8 again), against a library with a Print routine besides the given
// registrations.
#pragma once

#include "foundation/script/ScriptCompiler.h"
#include "foundation/script/ScriptLibrary.h"
#include "foundation/script/ScriptRun.h"

#include <string>
#include <string_view>

namespace almanest::script::testing {

// The library every test script sees: the standard library and Print(V), which logs V's text.
const ScriptLibrary& TestLibrary();

// Compiles and runs the script; its printed lines joined by " ". A runtime error gives "error: <message>".
std::string RunScript(std::string_view utf8Source, const ScriptLibrary& library = TestLibrary(),
                      const ScriptLimits& limits = {}, const ScriptUsesResolver& uses = {});

} // namespace almanest::script::testing
