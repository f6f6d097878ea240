// One run of a compiled script.
#include "foundation/script/ScriptRun.h"

#include "foundation/script/ScriptMachine.h"

namespace almanest::script {

// Runs a compiled script by handing the work to a Machine, either for the main block or for one
// top-level routine. Both entries open a budget scope first and share globalsReady_, so the
// globals are set up by whichever runs first. Routine names are upper-cased before the lookup, so
// their case does not matter.
ScriptRun::ScriptRun(std::shared_ptr<const ScriptProgram> program, ScriptLimits limits, ScriptLogSink log)
    : program_(std::move(program)), log_(std::move(log)),
      machine_(std::make_unique<Machine>(*this, *program_, limits))
{
}

// Defaulted here because the header only forward-declares Machine, and unique_ptr needs the
// complete type to delete it.
ScriptRun::~ScriptRun() = default;

void ScriptRun::RunMain()
{
    const ScriptBudget::Scope budget(machine_->Budget());
    if (!globalsReady_) {
        // Set before the initializers run, so an initializer that throws is not run again by a
        // later call.
        globalsReady_ = true;
        machine_->InitializeGlobals();
    }
    machine_->RunMain();
}

bool ScriptRun::HasRoutine(std::string_view name) const
{
    return program_->topLevel.count(UpperName(name)) != 0;
}

Value ScriptRun::Call(std::string_view name, const std::vector<Value>& args)
{
    // Looked up before the globals are touched, so an unknown name runs no script code.
    const auto it = program_->topLevel.find(UpperName(name));
    if (it == program_->topLevel.end()) {
        throw ScriptException("Undeclared identifier: '" + std::string(name) + "'");
    }
    const ScriptBudget::Scope budget(machine_->Budget());
    if (!globalsReady_) {
        globalsReady_ = true;
        machine_->InitializeGlobals();
    }
    return machine_->CallScriptWithValues(*it->second, args);
}

std::int64_t ScriptRun::PeakMemory() const
{
    return machine_->Budget().PeakMemory();
}

const ScriptLibrary& ScriptRun::Library() const
{
    return *program_->library;
}

void ScriptRun::Log(std::string_view line) const
{
    if (log_) {
        log_(line);
    }
}

} // namespace almanest::script
