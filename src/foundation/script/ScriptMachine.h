// The state of a running script that the tree's nodes work on: frames of variables, the call stack, the
// budgets, the exceptions being handled and the objects the script created.
#pragma once

#include "foundation/script/ScriptBudget.h"
#include "foundation/script/ScriptError.h"
#include "foundation/script/ScriptRun.h"
#include "foundation/script/ScriptTree.h"

#include <chrono>
#include <vector>

namespace almanest::script {

struct Frame {
    std::vector<Value> slots;
    // The variables var parameters refer to, by parameter slot.
    std::vector<VariableRef> refs;
    Frame* outer = nullptr;
    int depth = 0;
};

class Machine {
public:
    Machine(ScriptRun& run, const ScriptProgram& program, const ScriptLimits& limits);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    const ScriptLibrary& Library() const { return *program_.library; }
    const ScriptLimits& Limits() const { return limits_; }
    ScriptBudget& Budget() { return budget_; }
    const ScriptBudget& Budget() const { return budget_; }
    // The frame of the given depth seen from the code running now (0 = the globals).
    Frame& FrameAt(int depth);
    void InitializeGlobals();
    void RunMain();

    // Counts a step and checks the budgets and the stop flag; called at every loop iteration and call.
    void Tick();

    Value CallScript(const ScriptRoutine& routine, const std::vector<ExprPtr>& args);
    Value CallScriptWithValues(const ScriptRoutine& routine, const std::vector<Value>& args);
    // Calls a host routine, method or accessor. `extra` is the new value of a property setter.
    Value CallHost(const std::vector<ScriptParam>& params, const HostInvoke& invoke, const TypePtr& result,
                   ScriptObject* self, const std::vector<ExprPtr>& args, const Value* extra = nullptr);
    Value Construct(const ScriptClass& scriptClass, const HostRoutine& constructor,
                    const std::vector<ExprPtr>& args);

    // Member access on an object value, as `object.Name(args)[index]` reads and writes it.
    Value GetMember(const Value& object, const MemberSelector& selector);
    void SetMember(const Value& object, const MemberSelector& selector, const Value& value);
    bool HasMember(const Value& object, std::string_view upperName) const;
    // base[i, j, ...] on arrays, strings and objects with a default indexed property.
    Value IndexValue(Value base, const std::vector<ExprPtr>& indexes);
    void AssignIndexed(const Value& base, const std::vector<ExprPtr>& indexes, const Value& value);

    // The exception an except part is handling, for `raise;` and ExceptionMessage.
    const ScriptException* HandledException() const;
    void PushHandled(const ScriptException& exception) { handled_.push_back(exception); }
    void PopHandled() { handled_.pop_back(); }
    // The object `on E: Exception do` binds for an exception.
    Value ExceptionObjectFor(const ScriptException& exception);

private:
    class FrameScope;
    class DepthGuard;

    Value RunRoutine(const ScriptRoutine& routine, Frame& frame);
    // A host object returned as a descendant class that shares its C++ type takes the declared class.
    void LabelWithDeclaredClass(const Value& object, const ScriptType& declared) const;
    // Marks where the stack stood when the host entered the run, for measuring the stack nested calls use.
    void MarkStackBase();
    const ScriptObject& LiveObject(const Value& object) const;
    std::int64_t ElementIndex(const Value& index, std::int64_t low, std::size_t count) const;
    void Track(const Value& object);

    ScriptRun& run_;
    const ScriptProgram& program_;
    ScriptLimits limits_;
    Frame globals_;
    Frame* current_ = nullptr;
    int callDepth_ = 0;
    std::uintptr_t stackBase_ = 0;
    std::uint64_t steps_ = 0;
    ScriptBudget budget_;
    std::vector<ScriptException> handled_;
    std::vector<std::weak_ptr<ObjectBox>> created_;
};

} // namespace almanest::script
