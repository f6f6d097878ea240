// libFuzzer entry point: the script interpreter must compile and run any input without a fault. A run has a
// small step, time and memory budget, so endless loops and growing values end quickly; compile and run
// errors are normal results.
#include "foundation/script/ScriptBinding.h"
#include "foundation/script/ScriptCompiler.h"
#include "foundation/script/ScriptError.h"
#include "foundation/script/ScriptRun.h"
#include "foundation/script/ScriptStandardLibrary.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace {

const almanest::script::ScriptLibrary& Library()
{
    static const std::unique_ptr<almanest::script::ScriptLibrary> library = [] {
        auto created = std::make_unique<almanest::script::ScriptLibrary>();
        almanest::script::AddStandardLibrary(*created);
        return created;
    }();
    return *library;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace almanest::script;
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<const ScriptProgram> program;
    try {
        program = CompileScript(source, Library());
    } catch (const ScriptCompileError&) {
        return 0;
    }
    ScriptLimits limits;
    limits.maxSteps = 20'000;
    limits.maxTime = std::chrono::milliseconds(200);
    limits.maxArrayElements = 1 << 16;
    limits.maxMemoryBytes = std::size_t{64} << 20;
    ScriptRun run(program, limits);
    try {
        run.RunMain();
        if (run.HasRoutine("Get")) {
            run.Call("Get", {Value("City=x")});
        }
    } catch (const ScriptRuntimeError&) {
    }
    return 0;
}
