// How each node of the tree evaluates or executes itself on a running script's state.
#include "foundation/script/ScriptMachine.h"
#include "foundation/script/ScriptTree.h"

namespace almanest::script {
namespace {

// Keeps the exception an except part handles available to `raise;` until the part ends.
class HandledScope {
public:
    // Pushing here and popping in the destructor keeps the machine's handled exceptions in step
    // with the nesting of except parts, also when a handler itself raises or exits.
    HandledScope(Machine& machine, const ScriptException& exception) : machine_(machine)
    {
        machine.PushHandled(exception);
    }
    ~HandledScope() { machine_.PopHandled(); }
    // A copy would pop the same entry a second time.
    HandledScope(const HandledScope&) = delete;
    HandledScope& operator=(const HandledScope&) = delete;

private:
    Machine& machine_;
};

const ScriptClass* ResultClass(const TypePtr& type)
{
    return type ? type->objectClass : nullptr;
}

} // namespace

// The fallback for expressions that are no assignment target; variables, members, with lookups and
// indexes override it.
void Expr::Assign(Machine&, const Value&) const
{
    ThrowScriptError("Left side cannot be assigned to");
}

// Runs the statement and makes sure that an error leaving it has a position. Statements nest, so
// an error passes through one such call per enclosing statement on its way out.
Flow Stmt::Execute(Machine& machine) const
{
    try {
        return Run(machine);
    } catch (ScriptRuntimeError& error) {
        if (error.Line() == 0) {
            error.SetPosition(position_.line, position_.column);
        }
        throw;
    } catch (const std::exception& error) {
        // Other C++ exceptions, such as std::bad_alloc or one from a host routine, become a
        // ScriptException of class Exception, so that try/except in the script can handle them.
        ScriptException converted(error.what());
        converted.SetPosition(position_.line, position_.column);
        throw converted;
    }
}

// ---- expressions ----

Value VariableExpr::Evaluate(Machine& machine) const
{
    Frame& frame = machine.FrameAt(depth_);
    // A variable passed by reference lives elsewhere: refs holds where, while slots holds the
    // frame's own values. The same slot number indexes either one.
    return byReference_ ? *frame.refs[slot_].target : frame.slots[slot_];
}

VariableRef VariableExpr::Locate(Machine& machine) const
{
    Frame& frame = machine.FrameAt(depth_);
    return byReference_ ? frame.refs[slot_] : VariableRef{&frame.slots[slot_], nullptr};
}

void VariableExpr::Assign(Machine& machine, const Value& value) const
{
    *Locate(machine).target = CoerceToType(value, type_);
}

const ScriptClass* VariableExpr::StaticClass() const
{
    return type_->objectClass;
}

Value UnaryExpr::Evaluate(Machine& machine) const
{
    return ApplyUnary(op_, operand_->Evaluate(machine));
}

Value BinaryExpr::Evaluate(Machine& machine) const
{
    // The left side is evaluated first, and when it decides the result the right side is not
    // evaluated at all, so its side effects and errors do not happen.
    const Value left = left_->Evaluate(machine);
    // and / or on Booleans stop as soon as the result is known.
    if (left.IsBoolean() && (op_ == Operator::And || op_ == Operator::Or)) {
        // One test covers both operators: False and X gives False == False, True or X gives True
        // == True, and both return left. In the other two cases the result is the right side
        // alone. Operands that are not Boolean go on to ApplyBinary.
        if (left.ToBoolean() == (op_ == Operator::Or)) {
            return left;
        }
        return Value(right_->Evaluate(machine).ToBoolean());
    }
    return ApplyBinary(op_, left, right_->Evaluate(machine));
}

Value IsExpr::Evaluate(Machine& machine) const
{
    const Value object = object_->Evaluate(machine);
    // The reference points into object, so that local must live until the result is known. A nil
    // object, or one without a script class, gives False rather than an error.
    const Value::Object& box = object.ToObject();
    return Value(box && box->object && box->scriptClass && box->scriptClass->InheritsFrom(class_));
}

Value SetExpr::Evaluate(Machine& machine) const
{
    ScriptSet set;
    for (const Item& item : items_) {
        // A single element counts as a range of one. A reversed range such as [5..3] adds nothing,
        // as the loop does not start.
        const std::int64_t first = OrdinalOf(item.first->Evaluate(machine));
        const std::int64_t last = item.last ? OrdinalOf(item.last->Evaluate(machine)) : first;
        // Tested before the loop, which keeps a huge upper bound from running the loop for long
        // and keeps each ordinal within 0 to 255.
        if (first < 0 || last > 255) {
            ThrowScriptError("Set element out of range", "ERangeError");
        }
        for (std::int64_t ordinal = first; ordinal <= last; ++ordinal) {
            set.set(static_cast<std::size_t>(ordinal));
        }
    }
    return Value(set);
}

// The same bracket syntax read as an open array argument: order and duplicates are kept, so [3, 1,
// 3] gives three elements, where Evaluate would give a set of two.
Value SetExpr::EvaluateAsArray(Machine& machine) const
{
    auto array = std::make_shared<ArrayData>();
    for (const Item& item : items_) {
        if (item.last) {
            ThrowScriptError("Ranges are not allowed in an open array");
        }
        array->elements.push_back(item.first->Evaluate(machine));
    }
    return Value(std::move(array));
}

// Builds the set without a running machine. A single bound that is not a literal makes the whole
// set non-constant, and the result is then empty.
std::optional<Value> SetExpr::FoldConstant() const
{
    ScriptSet set;
    for (const Item& item : items_) {
        const auto* first = dynamic_cast<const LiteralExpr*>(item.first.get());
        const auto* last = item.last ? dynamic_cast<const LiteralExpr*>(item.last.get()) : first;
        if (!first || !last) {
            return std::nullopt;
        }
        const std::int64_t from = OrdinalOf(first->Constant());
        const std::int64_t to = OrdinalOf(last->Constant());
        for (std::int64_t ordinal = std::max<std::int64_t>(from, 0);
             ordinal <= std::min<std::int64_t>(to, 255); ++ordinal) {
            set.set(static_cast<std::size_t>(ordinal));
        }
    }
    return Value(set);
}

Value ScriptCallExpr::Evaluate(Machine& machine) const
{
    // The arguments are handed over as expressions, not values, so their evaluation is left to the
    // machine.
    return machine.CallScript(routine_, args_);
}

Value HostCallExpr::Evaluate(Machine& machine) const
{
    return machine.CallHost(routine_.signature.params, routine_.invoke, routine_.signature.result, nullptr,
                            args_);
}

const ScriptClass* HostCallExpr::StaticClass() const
{
    return ResultClass(routine_.signature.result);
}

Value ConstructorExpr::Evaluate(Machine& machine) const
{
    return machine.Construct(class_, constructor_, args_);
}

Value MemberExpr::Evaluate(Machine& machine) const
{
    return machine.GetMember(object_->Evaluate(machine), selector_);
}

void MemberExpr::Assign(Machine& machine, const Value& value) const
{
    machine.SetMember(object_->Evaluate(machine), selector_, value);
}

// Works out the class from declarations alone, without evaluating anything. Null means not known,
// as for an indexed member or when the object's own class is unknown. A property is found before a
// method of the same name.
const ScriptClass* MemberExpr::StaticClass() const
{
    const ScriptClass* objectClass = object_->StaticClass();
    if (!objectClass || selector_.hasIndex) {
        return nullptr;
    }
    if (const HostProperty* property = objectClass->FindProperty(selector_.name)) {
        return ResultClass(property->type);
    }
    if (const HostRoutine* method = objectClass->FindMethod(selector_.name)) {
        return ResultClass(method->signature.result);
    }
    return nullptr;
}

// Tries the with objects in their stored order and returns the first that has the member. The
// result points to holder, which the caller owns, so it stays valid as long as that local does.
// Null is returned only when there is a fallback, so callers can use fallback_ without a test.
const Value* WithLookupExpr::FindObject(Machine& machine, Value& holder) const
{
    for (const ExprPtr& withObject : withObjects_) {
        holder = withObject->Evaluate(machine);
        if (machine.HasMember(holder, selector_.name)) {
            return &holder;
        }
    }
    if (!fallback_) {
        ThrowScriptError("Undeclared identifier: '" + selector_.spelling + "'");
    }
    return nullptr;
}

Value WithLookupExpr::Evaluate(Machine& machine) const
{
    Value holder;
    if (const Value* object = FindObject(machine, holder)) {
        return machine.GetMember(*object, selector_);
    }
    return fallback_->Evaluate(machine);
}

void WithLookupExpr::Assign(Machine& machine, const Value& value) const
{
    Value holder;
    if (const Value* object = FindObject(machine, holder)) {
        machine.SetMember(*object, selector_, value);
        return;
    }
    fallback_->Assign(machine, value);
}

Value IndexExpr::Evaluate(Machine& machine) const
{
    return machine.IndexValue(base_->Evaluate(machine), indexes_);
}

VariableRef IndexExpr::Locate(Machine& machine) const
{
    // Follows one index per round, so a[2, 3] first finds element 2 and then element 3 inside it.
    // If a value on the way is not an array, the reference comes back empty and the caller must
    // test its target.
    VariableRef reference = base_->Locate(machine);
    for (const ExprPtr& indexExpr : indexes_) {
        if (!reference.target || !reference.target->IsArray()) {
            return {};
        }
        std::shared_ptr<ArrayData> array = reference.target->ToArray();
        const std::int64_t ordinal = OrdinalOf(indexExpr->Evaluate(machine));
        // Unsigned subtraction lets one comparison catch both ends. With low 1, index 3 gives
        // offset 2, while index 0 wraps to the largest 64-bit number and fails the size test.
        const std::uint64_t offset =
            static_cast<std::uint64_t>(ordinal) - static_cast<std::uint64_t>(array->low);
        if (offset >= array->elements.size()) {
            ThrowScriptError("Index out of range (" + std::to_string(ordinal) + ")", "ERangeError");
        }
        // The array goes along with the pointer to its element, since the pointer is of use only
        // while the array exists.
        reference = VariableRef{&array->elements[offset], array};
    }
    return reference;
}

void IndexExpr::Assign(Machine& machine, const Value& value) const
{
    const Value base = base_->Evaluate(machine);
    // Arrays and other indexed values are changed through the value just evaluated. A string needs
    // its variable, because changing an evaluated copy would be lost.
    if (!base.IsString()) {
        machine.AssignIndexed(base, indexes_, value);
        return;
    }
    // s[i] := c changes the string variable itself.
    const VariableRef reference = base_->Locate(machine);
    // No target means that the string is not held in a variable; more than one index has no
    // meaning for a string.
    if (!reference.target || indexes_.size() != 1) {
        ThrowScriptError("Left side cannot be assigned to");
    }
    std::string& text = reference.target->StringRef();
    const std::int64_t ordinal = OrdinalOf(indexes_[0]->Evaluate(machine));
    // Strings count from 1, so a string of 3 takes 1 to 3 and index 1 is stored at offset 0.
    // Positions are bytes: a Chinese character in GBK takes two.
    if (ordinal < 1 || static_cast<std::uint64_t>(ordinal) > text.size()) {
        ThrowScriptError("Index out of range (" + std::to_string(ordinal) + ")", "ERangeError");
    }
    const std::string character = CoerceToType(value, machine.Library().FindType("Char")).ToString();
    text[static_cast<std::size_t>(ordinal - 1)] = character[0];
}

Value CastExpr::Evaluate(Machine& machine) const
{
    const Value value = operand_->Evaluate(machine);
    // A one-character string is taken as a character even if it is a digit: Integer('5') gives 53,
    // while Integer('42') goes to CoerceToType as text. For Boolean, an integer other than 0 is
    // True.
    switch (type_->kind) {
    case TypeKind::Integer:
    case TypeKind::Enum:
        // Integer('A') and Integer(True) give the ordinal.
        if (value.IsBoolean() || (value.IsString() && value.ToString().size() == 1)) {
            return CoerceToType(Value(OrdinalOf(value)), type_);
        }
        return CoerceToType(value, type_);
    case TypeKind::Boolean:
        return Value(value.IsInteger() ? value.ToInteger() != 0 : value.ToBoolean());
    default:
        return CoerceToType(value, type_);
    }
}

// ---- statements ----

Flow CompoundStmt::Run(Machine& machine) const
{
    for (const StmtPtr& statement : statements_) {
        const Flow flow = statement->Execute(machine);
        // Break, Exit and the like skip the remaining statements and travel up to the loop or
        // routine that acts on them.
        if (flow != Flow::Normal) {
            return flow;
        }
    }
    return Flow::Normal;
}

Flow AssignStmt::Run(Machine& machine) const
{
    target_->Assign(machine, value_->Evaluate(machine));
    return Flow::Normal;
}

Flow CallStmt::Run(Machine& machine) const
{
    call_->Evaluate(machine);
    return Flow::Normal;
}

Flow IfStmt::Run(Machine& machine) const
{
    if (condition_->Evaluate(machine).ToBoolean()) {
        return then_->Execute(machine);
    }
    return else_ ? else_->Execute(machine) : Flow::Normal;
}

Flow CaseStmt::Run(Machine& machine) const
{
    // The selector is evaluated once and compared with the labels in order. The first match runs
    // its branch and ends the statement, so overlapping labels are decided by position. Both ends
    // of a range belong to it: 1..5 matches 1 and 5.
    const Value selector = selector_->Evaluate(machine);
    for (const Branch& branch : branches_) {
        for (const Label& label : branch.labels) {
            const bool matches = label.last ? CompareValues(selector, label.first) >= 0 &&
                                                  CompareValues(selector, *label.last) <= 0
                                            : ValuesEqual(selector, label.first);
            if (matches) {
                return branch.body->Execute(machine);
            }
        }
    }
    return else_ ? else_->Execute(machine) : Flow::Normal;
}

Flow ForStmt::Run(Machine& machine) const
{
    // The bounds are evaluated once, before the first iteration.
    const std::int64_t from = OrdinalOf(from_->Evaluate(machine));
    const std::int64_t to = OrdinalOf(to_->Evaluate(machine));
    // An empty range, such as 5 to 3, skips the body and leaves the variable unassigned.
    if (downTo_ ? from < to : from > to) {
        return Flow::Normal;
    }
    // The count is kept in i, so a body that assigns the loop variable does not change the number
    // of rounds. The end is tested after the body, before stepping: 1 to 3 runs 1, 2, 3 and stops
    // at i == to. A bound at the limit of Int64 therefore cannot overflow i.
    for (std::int64_t i = from;; i += downTo_ ? -1 : 1) {
        // Ticks in each round, so that a loop with an empty body still reports to the machine.
        machine.Tick();
        variable_->Assign(machine, Value(i));
        const Flow flow = body_->Execute(machine);
        // Break ends here and becomes Normal, so an outer loop does not see it. Exit is passed on;
        // other flows go on with the next round.
        if (flow == Flow::Break) {
            break;
        }
        if (flow == Flow::Exit) {
            return flow;
        }
        if (i == to) {
            break;
        }
    }
    return Flow::Normal;
}

Flow WhileStmt::Run(Machine& machine) const
{
    for (;;) {
        // The tick comes before the condition, so a round counts even if the condition then ends
        // the loop.
        machine.Tick();
        if (!condition_->Evaluate(machine).ToBoolean()) {
            return Flow::Normal;
        }
        const Flow flow = body_->Execute(machine);
        if (flow == Flow::Break) {
            return Flow::Normal;
        }
        if (flow == Flow::Exit) {
            return flow;
        }
    }
}

Flow RepeatStmt::Run(Machine& machine) const
{
    for (;;) {
        machine.Tick();
        const Flow flow = body_->Execute(machine);
        if (flow == Flow::Break) {
            return Flow::Normal;
        }
        if (flow == Flow::Exit) {
            return flow;
        }
        // Reached after other flows than Break and Exit too, so a body cut short by a continue
        // still has its until condition tested.
        if (condition_->Evaluate(machine).ToBoolean()) {
            return Flow::Normal;
        }
    }
}

// Catches ScriptException alone, so a ScriptAbort passes through and a script cannot swallow its
// own stop. Other C++ exceptions raised in the body were already converted by Stmt::Execute and
// arrive here as class Exception.
Flow TryExceptStmt::Run(Machine& machine) const
{
    try {
        return body_->Execute(machine);
    } catch (const ScriptException& exception) {
        HandledScope scope(machine, exception);
        const ScriptClass* raisedClass = machine.Library().FindClass(exception.ClassName());
        for (const Handler& handler : handlers_) {
            const ScriptClass* handlerClass = machine.Library().FindClass(handler.className);
            // The first matching handler wins, so a handler for a base class placed earlier hides
            // later ones for its descendants. A class that the library does not know matches just
            // the handler for Exception.
            const bool matches = handler.className == "EXCEPTION" ||
                                 (raisedClass && handlerClass && raisedClass->InheritsFrom(*handlerClass));
            if (matches) {
                if (handler.variable) {
                    handler.variable->Assign(machine, machine.ExceptionObjectFor(exception));
                }
                return handler.body->Execute(machine);
            }
        }
        if (handlerBody_) {
            return handlerBody_->Execute(machine);
        }
        // No handler fits: the original exception goes on with its class, object and position
        // intact.
        throw;
    }
}

Flow TryFinallyStmt::Run(Machine& machine) const
{
    Flow flow = Flow::Normal;
    try {
        flow = body_->Execute(machine);
    } catch (...) {
        // Runs for any C++ exception, ScriptAbort included. The flow it returns is dropped, so an
        // Exit in the finally part does not cancel the error; an error raised in it replaces the
        // first one.
        finally_->Execute(machine);
        throw;
    }
    const Flow finallyFlow = finally_->Execute(machine);
    // A jump in the finally part overrides that of the body. If the body ends with Exit and the
    // finally part runs through, Exit still takes effect.
    return finallyFlow != Flow::Normal ? finallyFlow : flow;
}

Flow RaiseStmt::Run(Machine& machine) const
{
    if (!exception_) {
        // A bare raise throws a copy of the exception that the enclosing except part pushed
        // through HandledScope. The copy has its line already, so the first position is kept.
        throw *machine.HandledException();
    }
    const Value raised = exception_->Evaluate(machine);
    // Raising a plain string is allowed and gives class Exception without an object.
    if (raised.IsString()) {
        throw ScriptException(raised.ToString());
    }
    const Value::Object& box = raised.IsObject() ? raised.ToObject() : nullptr;
    const auto* exception = box ? dynamic_cast<const ScriptExceptionObject*>(box->object.get()) : nullptr;
    // Nil and host objects of other types end up here as well, since both leave the pointer null.
    if (!exception) {
        ThrowScriptError("Exception object expected");
    }
    // The class name is what TryExceptStmt later looks up to choose a handler, and the object
    // travels along for the handler's variable.
    throw ScriptException(exception->Message(), box->scriptClass ? box->scriptClass->Name() : "Exception",
                          raised);
}

Flow WithStmt::Run(Machine& machine) const
{
    // Each object is evaluated once on entry, in order, and kept in its hidden variable. Later
    // changes to the original expression do not affect the running body.
    for (const auto& [hidden, object] : bindings_) {
        const Value value = object->Evaluate(machine);
        // Checked before the body starts, so a nil object fails at the with statement itself.
        if (!value.IsObject() || value.IsNil()) {
            ThrowScriptError("Access violation: the object is nil or was freed", "EAccessViolation");
        }
        *hidden->Locate(machine).target = value;
    }
    return body_->Execute(machine);
}

Flow JumpStmt::Run(Machine& machine) const
{
    // The result is assigned before the jump is reported, so a value given to the jump is in place
    // when the routine ends.
    if (value_) {
        result_->Assign(machine, value_->Evaluate(machine));
    }
    return flow_;
}

} // namespace almanest::script
