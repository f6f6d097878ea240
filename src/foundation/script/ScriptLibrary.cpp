// The names a script can reach beyond its own: constants, routines, classes and types the host registers.
#include "foundation/script/ScriptLibrary.h"

#include "foundation/script/ScriptBinding.h"

#include <stdexcept>

namespace almanest::script {

// Makes the keys of every table here. Only a to z change, whatever the locale, and other bytes
// stay as they are.
std::string UpperName(std::string_view name)
{
    std::string upper(name);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

// Counts parameters up to the first one with a default: for (A, B, C = 1) it is 2. A parameter
// after that is not counted even if it has no default itself.
std::size_t ScriptSignature::RequiredCount() const
{
    std::size_t count = 0;
    while (count < params.size() && !params[count].defaultValue) {
        ++count;
    }
    return count;
}

// A class counts as inheriting from itself. Classes are compared by address, so each must remain
// the one object the library holds.
bool ScriptClass::InheritsFrom(const ScriptClass& other) const
{
    for (const ScriptClass* c = this; c; c = c->parent_) {
        if (c == &other) {
            return true;
        }
    }
    return false;
}

// Searches this class and then its ancestors, so a method in a derived class hides one of the same
// name above it. The name must already be upper-cased: unlike the library's own Find methods, this
// one and the lookups for properties and constructors use it as given.
const HostRoutine* ScriptClass::FindMethod(std::string_view name) const
{
    for (const ScriptClass* c = this; c; c = c->parent_) {
        if (const auto it = c->methods_.find(name); it != c->methods_.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

const HostProperty* ScriptClass::FindProperty(std::string_view name) const
{
    for (const ScriptClass* c = this; c; c = c->parent_) {
        if (const auto it = c->properties_.find(name); it != c->properties_.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

// Constructors are inherited like methods, so a class that registers none can be created with its
// parent's.
const HostRoutine* ScriptClass::FindConstructor(std::string_view name) const
{
    for (const ScriptClass* c = this; c; c = c->parent_) {
        if (const auto it = c->constructors_.find(name); it != c->constructors_.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

// The nearest class that names a default property decides. The stored name is already upper-cased,
// as FindProperty needs it.
const HostProperty* ScriptClass::DefaultProperty() const
{
    for (const ScriptClass* c = this; c; c = c->parent_) {
        if (!c->defaultProperty_.empty()) {
            return c->FindProperty(c->defaultProperty_);
        }
    }
    return nullptr;
}

void ScriptClass::AddMethod(HostRoutine method)
{
    // The key is made before the routine is moved, since it is read from the routine's signature.
    // Adding the same name again to one class replaces the earlier entry, whereas the library's
    // own names may be registered only once.
    std::string key = UpperName(method.signature.name);
    methods_.insert_or_assign(std::move(key), std::move(method));
}

void ScriptClass::AddConstructor(HostRoutine constructor)
{
    std::string key = UpperName(constructor.signature.name);
    constructors_.insert_or_assign(std::move(key), std::move(constructor));
}

void ScriptClass::AddProperty(HostProperty property, bool isDefault)
{
    std::string key = UpperName(property.name);
    if (isDefault) {
        // Checked before anything is stored, so a refused property leaves the class as it was.
        // Adding a further default property moves the default to the new one.
        if (property.indexParams.empty()) {
            throw std::logic_error("a default property needs an index: " + property.name);
        }
        defaultProperty_ = key;
    }
    properties_.insert_or_assign(std::move(key), std::move(property));
}

// Registers the built-in names. The order matters at the end: TObject must exist before the
// exception classes, because AddClass looks up the parent at once.
ScriptLibrary::ScriptLibrary()
{
    const auto add = [this](TypeKind kind, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            AddType(ScriptType::Make(kind, name));
        }
    };
    add(TypeKind::Variant, {"Variant", "OleVariant"});
    add(TypeKind::Real, {"Real", "Double", "Extended", "Single", "Currency", "TDateTime", "TDate", "TTime"});
    add(TypeKind::Boolean, {"Boolean", "ByteBool", "WordBool", "LongBool"});
    add(TypeKind::Char, {"Char", "AnsiChar", "WideChar"});
    add(TypeKind::String, {"String", "AnsiString", "WideString", "UnicodeString", "ShortString"});
    // Width in bits, then whether the type is unsigned, as for Cardinal, LongWord, Word and Byte.
    AddType(ScriptType::Integer("Integer", 32, false));
    AddType(ScriptType::Integer("LongInt", 32, false));
    AddType(ScriptType::Integer("Cardinal", 32, true));
    AddType(ScriptType::Integer("LongWord", 32, true));
    AddType(ScriptType::Integer("SmallInt", 16, false));
    AddType(ScriptType::Integer("Word", 16, true));
    AddType(ScriptType::Integer("ShortInt", 8, false));
    AddType(ScriptType::Integer("Byte", 8, true));
    AddType(ScriptType::Integer("Int64", 64, false));
    AddClass("TObject", "", std::type_index(typeid(ScriptObject)));
    AddConstant("True", Value(true));
    AddConstant("False", Value(false));
    AddExceptionClasses();
}

// Exception, and the classes of the errors the interpreter and the standard routines raise.
void ScriptLibrary::AddExceptionClasses()
{
    BindClass<ScriptExceptionObject>(*this, "Exception", "TObject")
        .Constructor(
            "constructor Create(const Msg: string)",
            [](const std::string& message) { return std::make_shared<ScriptExceptionObject>(message); })
        .Property(
            "property Message: string", [](ScriptExceptionObject& self) { return self.Message(); },
            [](ScriptExceptionObject& self, const std::string& message) { self.SetMessage(message); });
    // These add no members: the lookups climb to Exception for Create and Message. They all share
    // one host type, so ClassOf cannot tell them apart.
    for (const char* name :
         {"EConvertError", "EVariantTypeCastError", "EDivByZero", "EZeroDivide", "ERangeError",
          "EStackOverflow", "EAccessViolation", "EOutOfMemory", "EStringListError"}) {
        AddClass(name, "Exception", std::type_index(typeid(ScriptExceptionObject)));
    }
}

// Constants, routines, classes and types share one set of names, so a constant cannot be called
// like a type. The name must come in upper case. A clash raises logic_error, as an error in the
// host's registration and not in a script.
void ScriptLibrary::CheckNewName(const std::string& upperName) const
{
    if (constants_.count(upperName) || routines_.count(upperName) || classes_.count(upperName) ||
        types_.count(upperName)) {
        throw std::logic_error("script name registered twice: " + upperName);
    }
}

void ScriptLibrary::AddConstant(std::string_view name, Value value)
{
    std::string key = UpperName(name);
    CheckNewName(key);
    constants_.emplace(std::move(key), std::move(value));
}

void ScriptLibrary::AddRoutine(HostRoutine routine)
{
    std::string key = UpperName(routine.signature.name);
    CheckNewName(key);
    routines_.emplace(std::move(key), std::move(routine));
}

// Enters the class in three tables: by name, as an object type of the same name so that scripts
// can declare variables of it, and by host type. A parent must be registered first; an empty
// parent name makes a root class.
ScriptClass& ScriptLibrary::AddClass(std::string_view name, std::string_view parentName,
                                     std::type_index hostType)
{
    std::string key = UpperName(name);
    CheckNewName(key);
    const ScriptClass* parent = nullptr;
    if (!parentName.empty()) {
        parent = FindClass(parentName);
        if (!parent) {
            throw std::logic_error("unknown parent class " + std::string(parentName));
        }
    }
    auto scriptClass = std::make_unique<ScriptClass>(std::string(name), parent, hostType);
    // The class lives behind a unique_ptr, so this reference and the pointers kept in the type and
    // in child classes stay valid while the tables grow.
    ScriptClass& added = *scriptClass;
    classes_.emplace(key, std::move(scriptClass));
    auto type = std::make_shared<ScriptType>();
    type->kind = TypeKind::Object;
    type->name = std::string(name);
    type->objectClass = &added;
    types_.emplace(std::move(key), std::move(type));
    // emplace keeps an existing entry, so the first class registered for a host type is the one
    // ClassOf returns.
    classByHostType_.emplace(hostType, &added);
    return added;
}

void ScriptLibrary::AddType(TypePtr type)
{
    std::string key = UpperName(type->name);
    CheckNewName(key);
    types_.emplace(std::move(key), std::move(type));
}

// The value names become constants numbered from 0 in list order: Red, Green, Blue are 0, 1 and 2.
// They are plain integers in the common set of names, so two enums cannot share a value name.
TypePtr ScriptLibrary::AddEnum(std::string_view name, const std::vector<std::string>& valueNames)
{
    auto type = std::make_shared<ScriptType>();
    type->kind = TypeKind::Enum;
    type->name = std::string(name);
    type->enumNames = valueNames;
    AddType(type);
    for (std::size_t i = 0; i < valueNames.size(); ++i) {
        AddConstant(valueNames[i], Value(static_cast<std::int64_t>(i)));
    }
    return type;
}

void ScriptLibrary::AddSetType(std::string_view name, std::string_view enumName)
{
    auto type = std::make_shared<ScriptType>();
    type->kind = TypeKind::Set;
    type->name = std::string(name);
    // The element type must be registered before the set; an unknown name raises logic_error and
    // adds nothing.
    type->element = FindType(enumName);
    if (!type->element) {
        throw std::logic_error("unknown set element type " + std::string(enumName));
    }
    AddType(type);
}

// This and the other Find methods of the library accept any ASCII case and return null for an
// unknown name, leaving the error to the caller.
const Value* ScriptLibrary::FindConstant(std::string_view name) const
{
    const auto it = constants_.find(UpperName(name));
    return it == constants_.end() ? nullptr : &it->second;
}

const HostRoutine* ScriptLibrary::FindRoutine(std::string_view name) const
{
    const auto it = routines_.find(UpperName(name));
    return it == routines_.end() ? nullptr : &it->second;
}

const ScriptClass* ScriptLibrary::FindClass(std::string_view name) const
{
    const auto it = classes_.find(UpperName(name));
    return it == classes_.end() ? nullptr : it->second.get();
}

TypePtr ScriptLibrary::FindType(std::string_view name) const
{
    const auto it = types_.find(UpperName(name));
    return it == types_.end() ? nullptr : it->second;
}

// Matches the exact host type only; a C++ class derived from a registered one is not found through
// its base.
const ScriptClass* ScriptLibrary::ClassOf(std::type_index hostType) const
{
    const auto it = classByHostType_.find(hostType);
    return it == classByHostType_.end() ? nullptr : it->second;
}

// For adding members to a class already registered. An unknown name is a host error here, so it
// throws where FindClass returns null.
ScriptClass& ScriptLibrary::MutableClass(std::string_view name)
{
    const auto it = classes_.find(UpperName(name));
    if (it == classes_.end()) {
        throw std::logic_error("unknown class " + std::string(name));
    }
    return *it->second;
}

// Wraps a host object for scripts, and a null pointer becomes Nil. The box shares ownership, so
// the object lives at least as long as the box.
Value ScriptLibrary::ObjectValue(std::shared_ptr<ScriptObject> object, const ScriptClass* fallback) const
{
    if (!object) {
        return Value::Nil();
    }
    const ScriptObject& host = *object;
    // Must be read before the pointer is moved into the box.
    const ScriptClass* scriptClass = ClassOf(std::type_index(typeid(host)));
    auto box = std::make_shared<ObjectBox>();
    box->object = std::move(object);
    // The fallback serves objects whose own host type is not registered. If it is null too, the
    // box has no class.
    box->scriptClass = scriptClass ? scriptClass : fallback;
    return Value(std::move(box));
}

} // namespace almanest::script
