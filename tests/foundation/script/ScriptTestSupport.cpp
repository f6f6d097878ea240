// Runs small test scripts and collects what they print.
#include "ScriptTestSupport.h"

#include "foundation/script/ScriptBinding.h"
#include "foundation/script/ScriptCompiler.h"
#include "foundation/script/ScriptError.h"
#include "foundation/script/ScriptStandardLibrary.h"
#include "foundation/text/TextEncoding.h"

#include <memory>

namespace almanest::script::testing {

// Supplies the library and the runner that script tests share. RunScript converts the source to
// GBK, compiles it against the library, runs the main block and gathers each logged line as UTF-8.
// The library is built on the first call and then reused.
const ScriptLibrary& TestLibrary()
{
    static const std::unique_ptr<ScriptLibrary> library = [] {
        auto created = std::make_unique<ScriptLibrary>();
        AddStandardLibrary(*created);
        BindRoutine(*created, "procedure Print(const V: Variant)",
                    [](ScriptRun& run, const Value& value) { run.Log(Gb18030ToUtf8(value.ToString())); });
        return created;
    }();
    return *library;
}

std::string RunScript(std::string_view utf8Source, const ScriptLibrary& library, const ScriptLimits& limits,
                      const ScriptUsesResolver& uses)
{
    std::string printed;
    // Compiling happens outside the try block, so a ScriptCompileError reaches the caller, while a
    // runtime error becomes part of the returned text after whatever was printed before it.
    ScriptRun run(CompileScript(Utf8ToGb18030(utf8Source), library, uses), limits,
                  [&printed](std::string_view line) {
                      printed += printed.empty() ? "" : " ";
                      printed += line;
                  });
    try {
        run.RunMain();
    } catch (const ScriptRuntimeError& error) {
        printed += printed.empty() ? "" : " ";
        printed += "error: " + Gb18030ToUtf8(error.what());
    }
    return printed;
}

} // namespace almanest::script::testing
