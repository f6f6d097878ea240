// The state of a running script: frames, calls into script and host routines, member access, budgets.
#include "foundation/script/ScriptMachine.h"

namespace almanest::script {

// Makes a frame the current one while a routine runs.
class Machine::FrameScope {
public:
    // Saves the frame that was current and puts it back on destruction, so the caller's variables
    // are visible again even when the routine leaves by an exception. Scopes nest like the calls
    // do.
    FrameScope(Machine& machine, Frame& frame) : machine_(machine), saved_(machine.current_)
    {
        machine.current_ = &frame;
    }
    ~FrameScope() { machine_.current_ = saved_; }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    Machine& machine_;
    Frame* saved_;
};

// Counts the nesting of script calls, so that runaway recursion ends as a script error.
class Machine::DepthGuard {
public:
    explicit DepthGuard(Machine& machine) : machine_(machine)
    {
        // The address of a local approximates the current stack position. The stack is taken to
        // grow downwards, so usage is base minus here; comparing the two first keeps the unsigned
        // subtraction from wrapping when here lies above the base.
        const char marker = 0;
        const auto here = reinterpret_cast<std::uintptr_t>(&marker);
        const bool deepStack =
            machine_.stackBase_ > here && machine_.stackBase_ - here > machine_.limits_.maxStackBytes;
        // Two limits apply because a few calls with large native frames can exhaust the stack long
        // before the call count does. The test precedes the increment: a throwing constructor gets
        // no destructor call, so the counter stays balanced.
        if (deepStack || machine_.callDepth_ >= machine_.limits_.maxCallDepth) {
            throw ScriptException("Stack overflow", "EStackOverflow");
        }
        ++machine_.callDepth_;
    }
    ~DepthGuard() { --machine_.callDepth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    Machine& machine_;
};

namespace {

[[noreturn]] void ThrowNilObject()
{
    ThrowScriptError("Access violation: the object is nil or was freed", "EAccessViolation");
}

// Parameters from index count onwards were not passed, so each must have a default. With three
// parameters of which the last has a default, two or three arguments pass, one fails at index 1
// and four fail at once.
void CheckArgumentCount(const std::vector<ScriptParam>& params, std::size_t count)
{
    if (count > params.size()) {
        ThrowScriptError("Too many actual parameters");
    }
    for (std::size_t i = count; i < params.size(); ++i) {
        if (!params[i].defaultValue) {
            ThrowScriptError("Not enough actual parameters");
        }
    }
}

} // namespace

// Keeps references to the run and the program, which must outlive the machine, but its own copy of
// the limits. The global frame has depth 0 and no outer frame, and it is current until a routine
// runs.
Machine::Machine(ScriptRun& run, const ScriptProgram& program, const ScriptLimits& limits)
    : run_(run), program_(program), limits_(limits), budget_(limits)
{
    globals_.slots.resize(program.globalSlotCount);
    current_ = &globals_;
}

Machine::~Machine()
{
    // Script variables or the host may still hold a box at this point, so the host object is
    // released through the box instead of waiting for its last holder. Boxes that have already
    // expired are skipped.
    for (const std::weak_ptr<ObjectBox>& weak : created_) {
        if (const std::shared_ptr<ObjectBox> box = weak.lock()) {
            box->object.reset();
        }
    }
}

Frame& Machine::FrameAt(int depth)
{
    if (depth == 0) {
        return globals_;
    }
    Frame* frame = current_;
    // Follows the links to the enclosing routines, not to the callers. From a frame at depth 3, a
    // request for depth 1 takes two steps outwards. The depth asked for must not exceed that of
    // the current frame.
    while (frame->depth > depth) {
        frame = frame->outer;
    }
    return *frame;
}

void Machine::MarkStackBase()
{
    // A host routine may call back into the script while calls are still open. The base then stays
    // where the outermost entry set it, so the nested calls are measured together with those
    // beneath them.
    if (callDepth_ == 0) {
        const char marker = 0;
        stackBase_ = reinterpret_cast<std::uintptr_t>(&marker);
    }
}

void Machine::InitializeGlobals()
{
    MarkStackBase();
    // Defaults go into the slots before the first initializer runs, because an initializer may
    // read or call code that reads a global whose own initializer comes later.
    for (const auto& [slot, type] : program_.globals) {
        globals_.slots[slot] = DefaultValue(type, limits_.maxArrayElements);
    }
    for (const StmtPtr& initializer : program_.initializers) {
        initializer->Execute(*this);
    }
}

void Machine::RunMain()
{
    MarkStackBase();
    if (program_.main) {
        program_.main->Execute(*this);
    }
}

void Machine::Tick()
{
    // The step that reaches the limit is still allowed: with a budget of 100, the 101st tick
    // aborts the run.
    if (++steps_ > limits_.maxSteps) {
        throw ScriptAbort("The script ran longer than its step budget");
    }
    budget_.Check();
}

Value Machine::CallScript(const ScriptRoutine& routine, const std::vector<ExprPtr>& args)
{
    Tick();
    const std::vector<ScriptParam>& params = routine.signature.params;
    Frame frame;
    frame.slots.resize(routine.slotCount);
    frame.refs.resize(params.size());
    // Arguments are evaluated and located while the caller's frame is still current, since their
    // names belong to the caller. The new frame takes over in RunRoutine. A reference parameter
    // fills refs and leaves its value slot unset.
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i >= args.size()) {
            frame.slots[i] = CoerceToType(*params[i].defaultValue, params[i].type);
        } else if (params[i].IsReference()) {
            frame.refs[i] = args[i]->Locate(*this);
            if (!frame.refs[i].target) {
                ThrowScriptError("Variable required");
            }
        } else {
            frame.slots[i] = CoerceToType(args[i]->Evaluate(*this), params[i].type);
        }
    }
    return RunRoutine(routine, frame);
}

Value Machine::CallScriptWithValues(const ScriptRoutine& routine, const std::vector<Value>& args)
{
    MarkStackBase();
    Tick();
    const std::vector<ScriptParam>& params = routine.signature.params;
    // The arguments come from the host as plain values, so their number is checked here before a
    // missing one is replaced by its default.
    CheckArgumentCount(params, args.size());
    Frame frame;
    frame.slots.resize(routine.slotCount);
    frame.refs.resize(params.size());
    // A var parameter of a routine the host calls refers to a copy the host does not see again.
    std::vector<Value> varCopies(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
        const Value& arg = i < args.size() ? args[i] : *params[i].defaultValue;
        if (params[i].IsReference()) {
            // varCopies has its full size before the loop, so the addresses stored in refs stay
            // valid until the routine returns. The value is copied as it is, without the coercion
            // that value parameters get.
            varCopies[i] = arg;
            frame.refs[i].target = &varCopies[i];
        } else {
            frame.slots[i] = CoerceToType(arg, params[i].type);
        }
    }
    return RunRoutine(routine, frame);
}

// Expects a frame whose parameter slots and refs are filled. The depth guard comes first, so a
// call that is too deep fails before any local is set up or script code runs.
Value Machine::RunRoutine(const ScriptRoutine& routine, Frame& frame)
{
    DepthGuard depth(*this);
    frame.depth = routine.depth;
    // The outer frame is found while the caller is still current. A routine at depth 2 that calls
    // itself starts from its own frame and steps out to depth 1, so both activations share the
    // same enclosing variables.
    frame.outer = &FrameAt(routine.depth - 1);
    for (const auto& [slot, type] : routine.locals) {
        frame.slots[slot] = DefaultValue(type, limits_.maxArrayElements);
    }
    // From here on names resolve in the new frame. Initializers of locals run on every call, after
    // the defaults are in place and before the body.
    FrameScope scope(*this, frame);
    for (const StmtPtr& initializer : routine.initializers) {
        initializer->Execute(*this);
    }
    routine.body->Execute(*this);
    // A function's result is read from its slot after the body has finished; a procedure gives an
    // empty value.
    return routine.signature.result ? frame.slots[routine.resultSlot] : Value();
}

Value Machine::CallHost(const std::vector<ScriptParam>& params, const HostInvoke& invoke,
                        const TypePtr& result, ScriptObject* self, const std::vector<ExprPtr>& args,
                        const Value* extra)
{
    Tick();
    // The count is checked before an argument is evaluated, so a call with the wrong number has no
    // side effects from its arguments.
    CheckArgumentCount(params, args.size());
    std::vector<Value> storage;
    // Reserving is required, not just faster: pointers holds addresses of elements in storage, and
    // a reallocation would leave them dangling. The extra place is for the setter value.
    storage.reserve(params.size() + 1);
    std::vector<Value*> pointers;
    std::vector<VariableRef> references;
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i < args.size() && params[i].IsReference()) {
            VariableRef reference = args[i]->Locate(*this);
            if (!reference.target) {
                ThrowScriptError("Variable required");
            }
            pointers.push_back(reference.target);
            // The reference is kept until the call has returned, so that what it holds lives as
            // long as the raw pointer handed to the host.
            references.push_back(std::move(reference));
            continue;
        }
        const Value value = i < args.size() ? args[i]->Evaluate(*this) : *params[i].defaultValue;
        storage.push_back(CoerceToType(value, params[i].type));
        pointers.push_back(&storage.back());
    }
    // The setter value goes last, after the index arguments: with two index parameters the host
    // reads it as Arg(2). It is not coerced here, so the caller must have converted it to the
    // property's type.
    if (extra) {
        storage.push_back(*extra);
        pointers.push_back(&storage.back());
    }
    HostCall call(run_, self, std::move(pointers));
    Value value;
    // Script errors pass through unchanged. Another standard exception from host code becomes a
    // ScriptException with the same text, so it is reported as a script error.
    try {
        value = invoke(call);
    } catch (const ScriptRuntimeError&) {
        throw;
    } catch (const std::exception& error) {
        throw ScriptException(error.what());
    }
    // A host call counts as one step however long it takes, so the budget is checked again as soon
    // as it returns.
    budget_.CheckNow();
    if (result && result->kind == TypeKind::Object) {
        // Relabelling comes before the coercion, so that the coercion sees the declared class.
        LabelWithDeclaredClass(value, *result);
    }
    return result ? CoerceToType(value, result) : value;
}

void Machine::LabelWithDeclaredClass(const Value& object, const ScriptType& declared) const
{
    if (!object.IsObject() || object.IsNil() || !declared.objectClass) {
        return;
    }
    ObjectBox& box = *object.ToObject();
    const ScriptClass* declaredClass = declared.objectClass;
    // The label can only move down to a descendant with the same C++ type. An object already
    // labelled with the descendant keeps that label when the declared type is the ancestor. The
    // box is shared, so other values holding the object see the new class too.
    if (box.scriptClass && box.scriptClass != declaredClass &&
        declaredClass->InheritsFrom(*box.scriptClass) &&
        declaredClass->HostType() == box.scriptClass->HostType()) {
        box.scriptClass = declaredClass;
    }
}

Value Machine::Construct(const ScriptClass& scriptClass, const HostRoutine& constructor,
                         const std::vector<ExprPtr>& args)
{
    // No result type is passed, so CallHost neither relabels nor coerces the object; the class is
    // set below.
    Value object = CallHost(constructor.signature.params, constructor.invoke, nullptr, nullptr, args);
    if (!object.IsObject() || object.IsNil()) {
        ThrowScriptError("Constructor of " + scriptClass.Name() + " returned no object");
    }
    // The class named in the script wins over the label the host gave, which matters when the
    // constructor was inherited from an ancestor.
    object.ToObject()->scriptClass = &scriptClass;
    Track(object);
    return object;
}

void Machine::Track(const Value& object)
{
    // Expired entries are cleared just when the next push would have to reallocate. A loop that
    // creates and drops many objects thus reuses the space without a scan on each creation.
    if (created_.size() == created_.capacity()) {
        std::erase_if(created_, [](const std::weak_ptr<ObjectBox>& weak) { return weak.expired(); });
    }
    created_.push_back(object.ToObject());
}

// Tells two states apart from a live object: a value without a box is nil, and a box without an
// object was freed. Both raise the same script error.
const ScriptObject& Machine::LiveObject(const Value& object) const
{
    const Value::Object& box = object.ToObject();
    if (!box || !box->object) {
        ThrowNilObject();
    }
    return *box->object;
}

bool Machine::HasMember(const Value& object, std::string_view upperName) const
{
    if (!object.IsObject() || object.IsNil()) {
        return false;
    }
    const ScriptClass* scriptClass = object.ToObject()->scriptClass;
    // FREE and CLASSNAME are built in and count as members of every object, even one without a
    // script class. The name must already be upper-cased.
    return upperName == "FREE" || upperName == "CLASSNAME" ||
           (scriptClass && (scriptClass->FindMethod(upperName) || scriptClass->FindProperty(upperName)));
}

Value Machine::GetMember(const Value& object, const MemberSelector& selector)
{
    const Value::Object& box = object.ToObject();
    // Handled before LiveObject, which would throw for nil or a freed object. Emptying the box
    // frees the object for all values that share it, so later access through another variable is
    // caught as well.
    if (selector.name == "FREE") {
        // Free on nil or on a freed object does nothing, as TObject.Free does.
        if (box) {
            box->object.reset();
        }
        return Value();
    }
    auto* self = const_cast<ScriptObject*>(&LiveObject(object));
    if (selector.name == "CLASSNAME") {
        return Value(box->scriptClass ? box->scriptClass->Name() : std::string("TObject"));
    }
    const ScriptClass* scriptClass = box->scriptClass;
    Value result;
    if (const HostRoutine* method = scriptClass ? scriptClass->FindMethod(selector.name) : nullptr) {
        result =
            CallHost(method->signature.params, method->invoke, method->signature.result, self, selector.args);
    } else if (const HostProperty* property =
                   scriptClass ? scriptClass->FindProperty(selector.name) : nullptr) {
        if (!selector.args.empty()) {
            ThrowScriptError("'" + selector.spelling + "' is a property, not a method");
        }
        if (!property->indexParams.empty()) {
            if (!selector.hasIndex) {
                ThrowScriptError("Not enough actual parameters");
            }
            // An indexed property consumes the indexes itself, so it returns here and skips
            // IndexValue at the end. Surplus indexes are rejected by CallHost as too many
            // parameters.
            return CallHost(property->indexParams, property->getter, property->type, self,
                            selector.indexArgs);
        }
        result = CallHost({}, property->getter, property->type, self, {});
    } else {
        ThrowScriptError("Undeclared identifier: '" + selector.spelling + "'");
    }
    // For a method or a plain property the brackets apply to the returned value, as in reading
    // element 2 of an array that a method returned.
    return selector.hasIndex ? IndexValue(std::move(result), selector.indexArgs) : result;
}

void Machine::SetMember(const Value& object, const MemberSelector& selector, const Value& value)
{
    auto* self = const_cast<ScriptObject*>(&LiveObject(object));
    const ScriptClass* scriptClass = object.ToObject()->scriptClass;
    const HostProperty* property = scriptClass ? scriptClass->FindProperty(selector.name) : nullptr;
    if (!property || !selector.args.empty()) {
        // The target is a call or an unknown name. With an index, the member is read without it
        // and the assignment goes into the value that comes back; without one there is nothing to
        // assign to.
        if (selector.hasIndex) {
            AssignIndexed(
                GetMember(object, MemberSelector{selector.name, selector.spelling, selector.args, false, {}}),
                selector.indexArgs, value);
            return;
        }
        ThrowScriptError("Left side cannot be assigned to");
    }
    // The setter is used when the property takes the indexes itself or when there are none. A
    // plain property followed by an index falls through to the last line, which reads the property
    // and assigns into its value without calling its setter.
    if (!property->indexParams.empty() || !selector.hasIndex) {
        if (!property->setter) {
            ThrowScriptError("Cannot assign to a read-only property");
        }
        if (!property->indexParams.empty() && !selector.hasIndex) {
            ThrowScriptError("Not enough actual parameters");
        }
        const Value converted = CoerceToType(value, property->type);
        CallHost(property->indexParams, property->setter, nullptr, self, selector.indexArgs, &converted);
        return;
    }
    AssignIndexed(CallHost({}, property->getter, property->type, self, {}), selector.indexArgs, value);
}

std::int64_t Machine::ElementIndex(const Value& index, std::int64_t low, std::size_t count) const
{
    const std::int64_t ordinal = OrdinalOf(index);
    // Unsigned arithmetic lets one comparison cover both ends. With low 1 and count 3, index 3
    // gives offset 2; index 4 gives 3 and fails; index 0 wraps to a huge number and fails too. A
    // count of 0 rejects every index.
    const std::uint64_t offset = static_cast<std::uint64_t>(ordinal) - static_cast<std::uint64_t>(low);
    if (offset >= count) {
        ThrowScriptError("Index out of range (" + std::to_string(ordinal) + ")", "ERangeError");
    }
    return static_cast<std::int64_t>(offset);
}

Value Machine::IndexValue(Value base, const std::vector<ExprPtr>& indexes)
{
    std::size_t next = 0;
    while (next < indexes.size()) {
        if (base.IsArray()) {
            // A handle of its own keeps the array alive while the index expression runs and while
            // base is overwritten with one of the array's elements.
            const Value::Array array = base.ToArray();
            const Value index = indexes[next++]->Evaluate(*this);
            base = array->elements[ElementIndex(index, array->low, array->elements.size())];
        } else if (base.IsString()) {
            const std::string text = base.ToString();
            const Value index = indexes[next++]->Evaluate(*this);
            // Strings count from 1 and yield a string of one char: index 2 of 'abc' gives 'b'.
            base = Value(std::string(1, text[ElementIndex(index, 1, text.size())]));
        } else if (base.IsObject()) {
            auto* self = const_cast<ScriptObject*>(&LiveObject(base));
            const ScriptClass* scriptClass = base.ToObject()->scriptClass;
            const HostProperty* property = scriptClass ? scriptClass->DefaultProperty() : nullptr;
            if (!property) {
                ThrowScriptError("Class has no default property");
            }
            // The default property takes as many indexes as it has parameters and leaves the rest
            // for its result. With one parameter, obj[i, j] reads obj[i] and then applies j to
            // that value.
            const std::size_t count = std::min(property->indexParams.size(), indexes.size() - next);
            const std::vector<ExprPtr> args(indexes.begin() + next, indexes.begin() + next + count);
            next += count;
            base = CallHost(property->indexParams, property->getter, property->type, self, args);
        } else {
            ThrowScriptError("Array type required");
        }
    }
    return base;
}

void Machine::AssignIndexed(const Value& base, const std::vector<ExprPtr>& indexes, const Value& value)
{
    if (base.IsObject()) {
        auto* self = const_cast<ScriptObject*>(&LiveObject(base));
        const ScriptClass* scriptClass = base.ToObject()->scriptClass;
        const HostProperty* property = scriptClass ? scriptClass->DefaultProperty() : nullptr;
        if (!property || !property->setter) {
            ThrowScriptError("Left side cannot be assigned to");
        }
        const std::size_t count = std::min(property->indexParams.size(), indexes.size());
        // More indexes than the property takes: the leading ones read a value and the rest assign
        // into it, so obj[1, 2] := v with a one-parameter property reads obj[1] and sets element 2
        // there. The setter is called only when the indexes are used up.
        if (count < indexes.size()) {
            const std::vector<ExprPtr> head(indexes.begin(), indexes.begin() + count);
            const std::vector<ExprPtr> tail(indexes.begin() + count, indexes.end());
            AssignIndexed(CallHost(property->indexParams, property->getter, property->type, self, head), tail,
                          value);
            return;
        }
        const Value converted = CoerceToType(value, property->type);
        CallHost(property->indexParams, property->setter, nullptr, self, indexes, &converted);
        return;
    }
    // Strings end up here as well: IndexValue can read their characters, but they cannot be
    // assigned one by one.
    if (!base.IsArray()) {
        ThrowScriptError("Left side cannot be assigned to");
    }
    Value::Array array = base.ToArray();
    // The loop has no end test and leaves at the last index, so indexes must not be empty. Each
    // round evaluates the index before taking the reference to the element, as the expression may
    // run script code.
    for (std::size_t i = 0;; ++i) {
        const Value index = indexes[i]->Evaluate(*this);
        Value& element = array->elements[ElementIndex(index, array->low, array->elements.size())];
        if (i + 1 == indexes.size()) {
            // An array without an element type has nothing to coerce to, so it stores a deep copy
            // that does not share nested data with the source.
            element = array->elementType ? CoerceToType(value, array->elementType) : value.DeepCopy();
            return;
        }
        // An element that is not an array, such as an object with a default property, handles the
        // remaining indexes through a new call.
        if (!element.IsArray()) {
            AssignIndexed(element, std::vector<ExprPtr>(indexes.begin() + i + 1, indexes.end()), value);
            return;
        }
        array = element.ToArray();
    }
}

const ScriptException* Machine::HandledException() const
{
    // The last entry belongs to the innermost except part. The pointer refers into the vector, so
    // it must not be kept across PushHandled or PopHandled.
    return handled_.empty() ? nullptr : &handled_.back();
}

Value Machine::ExceptionObjectFor(const ScriptException& exception)
{
    // An exception that already carries an object gives that same object back. Otherwise a new one
    // is made from its message on each call.
    if (exception.ExceptionObject().IsObject()) {
        return exception.ExceptionObject();
    }
    const ScriptClass* scriptClass = Library().FindClass(exception.ClassName());
    if (!scriptClass) {
        scriptClass = Library().FindClass("Exception");
    }
    Value object =
        Library().ObjectValue(std::make_shared<ScriptExceptionObject>(exception.what()), scriptClass);
    // ObjectValue prefers the class registered for the C++ type, which is the same for all objects
    // made here. Setting the label again keeps the specific class, such as ERangeError when the
    // library has it.
    object.ToObject()->scriptClass = scriptClass;
    Track(object);
    return object;
}

} // namespace almanest::script
