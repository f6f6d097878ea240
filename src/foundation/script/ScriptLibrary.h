// The names a script can reach beyond its own: constants, routines, classes and types the host registers.
// A library is filled once and then only read, so runs on several threads may share it.
#pragma once

#include "foundation/script/ScriptType.h"
#include "foundation/script/ScriptValue.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace almanest::script {

class ScriptRun;

enum class ParamMode { Value, Const, Var, Out };

struct ScriptParam {
    std::string name;
    ParamMode mode = ParamMode::Value;
    TypePtr type;
    std::optional<Value> defaultValue;
    bool IsReference() const { return mode == ParamMode::Var || mode == ParamMode::Out; }
};

struct ScriptSignature {
    std::string name;
    std::vector<ScriptParam> params;
    // Empty for a procedure.
    TypePtr result;
    // The number of parameters without a default.
    std::size_t RequiredCount() const;
};

// One call of a host routine, method, constructor or property accessor. Var parameters refer to the caller's
// variables; the others hold the argument values (defaults filled in).
class HostCall {
public:
    HostCall(ScriptRun& run, ScriptObject* self, std::vector<Value*> args)
        : run_(run), self_(self), args_(std::move(args))
    {
    }
    Value& Arg(std::size_t index) const { return *args_.at(index); }
    std::size_t ArgCount() const { return args_.size(); }
    ScriptObject* Self() const { return self_; }
    ScriptRun& Run() const { return run_; }

private:
    ScriptRun& run_;
    ScriptObject* self_;
    std::vector<Value*> args_;
};

using HostInvoke = std::function<Value(HostCall&)>;

struct HostRoutine {
    ScriptSignature signature;
    HostInvoke invoke;
};

struct HostProperty {
    std::string name;
    std::vector<ScriptParam> indexParams;
    TypePtr type;
    HostInvoke getter;
    // Empty for a read-only property; receives the index arguments, then the new value.
    HostInvoke setter;
};

class ScriptClass {
public:
    ScriptClass(std::string name, const ScriptClass* parent, std::type_index hostType)
        : name_(std::move(name)), parent_(parent), hostType_(hostType)
    {
    }
    const std::string& Name() const { return name_; }
    // The C++ type of the objects; several script classes may share one (a class and its member-less
    // descendants).
    std::type_index HostType() const { return hostType_; }
    const ScriptClass* Parent() const { return parent_; }
    bool InheritsFrom(const ScriptClass& other) const;

    // Members are looked up by name without regard to case, in the class and then its ancestors.
    const HostRoutine* FindMethod(std::string_view name) const;
    const HostProperty* FindProperty(std::string_view name) const;
    const HostRoutine* FindConstructor(std::string_view name) const;
    // The indexed property that `Object[index]` reaches, from the class or its ancestors; nil when none.
    const HostProperty* DefaultProperty() const;

    void AddMethod(HostRoutine method);
    void AddConstructor(HostRoutine constructor);
    void AddProperty(HostProperty property, bool isDefault);

private:
    std::string name_;
    const ScriptClass* parent_;
    std::type_index hostType_;
    std::map<std::string, HostRoutine, std::less<>> methods_;
    std::map<std::string, HostRoutine, std::less<>> constructors_;
    std::map<std::string, HostProperty, std::less<>> properties_;
    std::string defaultProperty_;
};

class ScriptLibrary {
public:
    ScriptLibrary();
    ScriptLibrary(const ScriptLibrary&) = delete;
    ScriptLibrary& operator=(const ScriptLibrary&) = delete;

    // Low-level registration; ScriptBinding.h gives the typed forms. Names must be new (std::logic_error).
    void AddConstant(std::string_view name, Value value);
    void AddRoutine(HostRoutine routine);
    ScriptClass& AddClass(std::string_view name, std::string_view parentName, std::type_index hostType);
    void AddType(TypePtr type);
    // An enumeration type with its value names (ordinals 0, 1, ...), and optionally a set type of it.
    TypePtr AddEnum(std::string_view name, const std::vector<std::string>& valueNames);
    void AddSetType(std::string_view name, std::string_view enumName);

    const Value* FindConstant(std::string_view name) const;
    const HostRoutine* FindRoutine(std::string_view name) const;
    const ScriptClass* FindClass(std::string_view name) const;
    TypePtr FindType(std::string_view name) const;
    // The class registered for a host type; nil when none.
    const ScriptClass* ClassOf(std::type_index hostType) const;
    ScriptClass& MutableClass(std::string_view name);

    // A script value holding the host object, of the class registered for its dynamic type (else the class
    // given). A null pointer gives nil.
    Value ObjectValue(std::shared_ptr<ScriptObject> object, const ScriptClass* fallback) const;

private:
    void CheckNewName(const std::string& upperName) const;
    void AddExceptionClasses();

    std::map<std::string, Value, std::less<>> constants_;
    std::map<std::string, HostRoutine, std::less<>> routines_;
    std::map<std::string, std::unique_ptr<ScriptClass>, std::less<>> classes_;
    std::map<std::string, TypePtr, std::less<>> types_;
    std::map<std::type_index, const ScriptClass*> classByHostType_;
};

// The name upper-cased in ASCII, the form names are looked up in.
std::string UpperName(std::string_view name);

} // namespace almanest::script
