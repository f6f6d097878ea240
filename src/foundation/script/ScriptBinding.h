// Typed registration of host routines and classes. A host gives the Pascal declaration scripts see and a C++
// function; the binding converts the arguments by the declared types and the C++ parameter types:
//   int, std::int64_t, double, bool, std::string, ScriptSet, Value  - value parameters
//   std::string&, int&, double&, bool&, Value& (non-const)        - var parameters, written back after the
//   call T& / T* / std::shared_ptr<T> with T derived from ScriptObject  - objects (T* and shared_ptr accept
//   nil) ScriptRun& as the first parameter                               - the run, for its log
// Results: void, the value types above, or std::shared_ptr<T> for an object (nullptr gives nil).
// A declaration that does not match the function's parameters raises std::logic_error at registration.
//
//   BindRoutine(library, "procedure Swap(var A, B: string)", [](std::string& a, std::string& b) { a.swap(b);
//   }); BindClass<Bag>(library, "TBag", "TObject")
//       .Constructor("constructor Create", [] { return std::make_shared<Bag>(); })
//       .Property("property Items[Index: Integer]: string; default",
//                 [](Bag& bag, int index) { return bag.Get(index); },
//                 [](Bag& bag, int index, const std::string& text) { bag.Set(index, text); });
#pragma once

#include "foundation/script/ScriptCompiler.h"
#include "foundation/script/ScriptError.h"
#include "foundation/script/ScriptLibrary.h"
#include "foundation/script/ScriptRun.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace almanest::script {
namespace binding {

template <class F> struct FunctionTraits : FunctionTraits<decltype(&std::remove_cvref_t<F>::operator())> {
};
template <class C, class R, class... A> struct FunctionTraits<R (C::*)(A...) const> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct FunctionTraits<R (C::*)(A...)> : FunctionTraits<R (C::*)(A...) const> {
};
template <class R, class... A> struct FunctionTraits<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};

template <class T> struct IsSharedPtr : std::false_type {
};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
};

template <class P> using Bare = std::remove_cvref_t<P>;

template <class P>
constexpr bool
    IsObjectParam = std::is_base_of_v<ScriptObject, Bare<P>> ||
                    (std::is_pointer_v<Bare<P>> &&
                     std::is_base_of_v<ScriptObject, std::remove_cv_t<std::remove_pointer_t<Bare<P>>>>) ||
                    IsSharedPtr<Bare<P>>::value;

// A var parameter: a non-const lvalue reference to a value type.
template <class P>
constexpr bool IsVarParam =
    std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>> && !IsObjectParam<P>;

template <class P> constexpr bool IsRunParam = std::is_same_v<Bare<P>, ScriptRun>;

template <class Tuple, std::size_t I, bool InRange = (I < std::tuple_size_v<Tuple>)>
struct IsRunAt : std::false_type {
};
template <class Tuple, std::size_t I>
struct IsRunAt<Tuple, I, true> : std::bool_constant<IsRunParam<std::tuple_element_t<I, Tuple>>> {
};

template <class T> T FromValue(const Value& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        return value.ToBoolean();
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(value.ToInteger());
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(value.ToReal());
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value.ToString();
    } else if constexpr (std::is_same_v<T, ScriptSet>) {
        return value.ToSet();
    } else {
        static_assert(std::is_same_v<T, Value>, "unsupported script parameter type");
        return value;
    }
}

template <class T> Value ToValue(T&& result, const ScriptLibrary& library)
{
    using R = Bare<T>;
    if constexpr (IsSharedPtr<R>::value) {
        using Element = typename R::element_type;
        return library.ObjectValue(std::static_pointer_cast<ScriptObject>(std::forward<T>(result)),
                                   library.ClassOf(std::type_index(typeid(Element))));
    } else if constexpr (std::is_same_v<R, bool>) {
        return Value(result);
    } else if constexpr (std::is_integral_v<R>) {
        return Value(static_cast<std::int64_t>(result));
    } else if constexpr (std::is_floating_point_v<R>) {
        return Value(static_cast<double>(result));
    } else if constexpr (std::is_same_v<R, const char*>) {
        return Value(std::string(result));
    } else {
        return Value(std::forward<T>(result));
    }
}

template <class T> T* ObjectFrom(const Value& value)
{
    if (value.IsNil() || !value.ToObject()->object) {
        return nullptr;
    }
    T* object = dynamic_cast<T*>(value.ToObject()->object.get());
    if (!object) {
        ThrowScriptError("Incompatible types: the object is a " + (value.ToObject()->scriptClass
                                                                       ? value.ToObject()->scriptClass->Name()
                                                                       : std::string("TObject")));
    }
    return object;
}

// Holds one argument in the form the C++ parameter P takes, and writes a var parameter back.
template <class P, class Enable = void> class Arg {
public:
    explicit Arg(Value& value) : value_(FromValue<Bare<P>>(value)) {}
    P Get() { return static_cast<P>(value_); }
    void WriteBack(Value&) const {}

private:
    Bare<P> value_;
};

template <class P> class Arg<P, std::enable_if_t<IsVarParam<P> && !std::is_same_v<Bare<P>, Value>>> {
public:
    explicit Arg(Value& value) : value_(FromValue<Bare<P>>(value)) {}
    P Get() { return value_; }
    void WriteBack(Value& target) const { target = Value(value_); }

private:
    Bare<P> value_;
};

template <class P> class Arg<P, std::enable_if_t<IsVarParam<P> && std::is_same_v<Bare<P>, Value>>> {
public:
    explicit Arg(Value& value) : value_(&value) {}
    Value& Get() { return *value_; }
    void WriteBack(Value&) const {}

private:
    Value* value_;
};

template <class P> class Arg<P, std::enable_if_t<IsObjectParam<P>>> {
    using Bared = Bare<P>;

    // A shared_ptr or pointer parameter is made here, so it is handed over by value even where the parameter
    // is a const reference; an object reference refers to the host object itself.
    using Passed = std::conditional_t<IsSharedPtr<Bared>::value || std::is_pointer_v<Bared>, Bared, P>;

public:
    explicit Arg(Value& value) : value_(value) {}
    Passed Get()
    {
        if constexpr (IsSharedPtr<Bared>::value) {
            using Element = typename Bared::element_type;
            Element* object = ObjectFrom<Element>(value_);
            return object ? std::shared_ptr<Element>(value_.ToObject()->object, object) : nullptr;
        } else if constexpr (std::is_pointer_v<Bared>) {
            return ObjectFrom<std::remove_cv_t<std::remove_pointer_t<Bared>>>(value_);
        } else {
            Bared* object = ObjectFrom<Bared>(value_);
            if (!object) {
                ThrowScriptError("Access violation: the object is nil or was freed", "EAccessViolation");
            }
            return *object;
        }
    }
    void WriteBack(Value&) const {}

private:
    Value& value_;
};

// The parameters of F after the object (for methods) and the run (when asked for).
template <class F, std::size_t Skip> struct ScriptParams {
    using All = typename FunctionTraits<F>::Args;
    static constexpr bool wantsRun = IsRunAt<All, Skip>::value;
    static constexpr std::size_t first = Skip + (wantsRun ? 1 : 0);
    static constexpr std::size_t count = std::tuple_size_v<All> - first;
    template <std::size_t I> using Param = std::tuple_element_t<first + I, All>;
};

template <class F, std::size_t Skip, std::size_t... I>
void CheckDeclaration(const std::vector<ScriptParam>& params, std::size_t extra, std::string_view declaration,
                      std::index_sequence<I...>)
{
    using Params = ScriptParams<F, Skip>;
    if (params.size() + extra != Params::count) {
        throw std::logic_error("script declaration and host function differ in parameters: " +
                               std::string(declaration));
    }
    const bool isVar[] = {false, IsVarParam<typename Params::template Param<I>>...};
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (params[i].IsReference() != isVar[i + 1]) {
            throw std::logic_error("var parameters of script declaration and host function differ: " +
                                   std::string(declaration));
        }
    }
}

template <class Self, class F, std::size_t... I>
Value Invoke(const F& function, HostCall& call, std::index_sequence<I...>)
{
    constexpr std::size_t skip = std::is_void_v<Self> ? 0 : 1;
    using Params = ScriptParams<F, skip>;
    std::tuple<Arg<typename Params::template Param<I>>...> args{
        Arg<typename Params::template Param<I>>(call.Arg(I))...};
    const auto callWith = [&](auto&&... leading) -> Value {
        using Result = typename FunctionTraits<F>::Result;
        if constexpr (std::is_void_v<Result>) {
            function(leading..., std::get<I>(args).Get()...);
            (std::get<I>(args).WriteBack(call.Arg(I)), ...);
            return Value();
        } else {
            Value result = ToValue(function(leading..., std::get<I>(args).Get()...), call.Run().Library());
            (std::get<I>(args).WriteBack(call.Arg(I)), ...);
            return result;
        }
    };
    const auto withRun = [&](auto&&... self) -> Value {
        if constexpr (Params::wantsRun) {
            return callWith(self..., call.Run());
        } else {
            return callWith(self...);
        }
    };
    if constexpr (std::is_void_v<Self>) {
        return withRun();
    } else {
        auto* self = dynamic_cast<Self*>(call.Self());
        if (!self) {
            ThrowScriptError("Access violation: the object is nil or was freed", "EAccessViolation");
        }
        return withRun(*self);
    }
}

// A HostInvoke over a typed function; Self is the object type of a method, void for a plain routine.
template <class Self, class F>
HostInvoke MakeInvoke(F function, const std::vector<ScriptParam>& params, std::size_t extra,
                      std::string_view declaration)
{
    constexpr std::size_t skip = std::is_void_v<Self> ? 0 : 1;
    using Indexes = std::make_index_sequence<ScriptParams<F, skip>::count>;
    CheckDeclaration<F, skip>(params, extra, declaration, Indexes{});
    return
        [function = std::move(function)](HostCall& call) { return Invoke<Self>(function, call, Indexes{}); };
}

// A member function as a callable whose first parameter is the object, so that FunctionTraits sees it.
template <class M> struct MemberCall;
template <class C, class R, class... A> struct MemberCall<R (C::*)(A...)> {
    R (C::*member)(A...);
    R operator()(C& self, A... args) const { return (self.*member)(std::forward<A>(args)...); }
};
template <class C, class R, class... A> struct MemberCall<R (C::*)(A...) const> {
    R (C::*member)(A...) const;
    R operator()(C& self, A... args) const { return (self.*member)(std::forward<A>(args)...); }
};

template <class F> auto Callable(F function)
{
    if constexpr (std::is_member_function_pointer_v<F>) {
        return MemberCall<F>{function};
    } else {
        return function;
    }
}

ScriptSignature ParseDeclarationOrThrow(std::string_view declaration, const ScriptLibrary& library);
PropertyDeclaration ParsePropertyOrThrow(std::string_view declaration, const ScriptLibrary& library);

} // namespace binding

template <class F> void BindRoutine(ScriptLibrary& library, std::string_view declaration, F function)
{
    ScriptSignature signature = binding::ParseDeclarationOrThrow(declaration, library);
    HostInvoke invoke = binding::MakeInvoke<void>(std::move(function), signature.params, 0, declaration);
    library.AddRoutine(HostRoutine{std::move(signature), std::move(invoke)});
}

// Adds members to the script class of host type C.
template <class C> class ClassBinder {
public:
    ClassBinder(ScriptLibrary& library, ScriptClass& scriptClass) : library_(library), class_(scriptClass) {}

    // F returns std::shared_ptr<C> (or of a class derived from C).
    template <class F> ClassBinder& Constructor(std::string_view declaration, F function)
    {
        ScriptSignature signature = binding::ParseDeclarationOrThrow(declaration, library_);
        HostInvoke invoke = binding::MakeInvoke<void>(std::move(function), signature.params, 0, declaration);
        class_.AddConstructor(HostRoutine{std::move(signature), std::move(invoke)});
        return *this;
    }

    // F takes C& first, or is a member function of C.
    template <class F> ClassBinder& Method(std::string_view declaration, F function)
    {
        ScriptSignature signature = binding::ParseDeclarationOrThrow(declaration, library_);
        HostInvoke invoke =
            binding::MakeInvoke<C>(binding::Callable(function), signature.params, 0, declaration);
        class_.AddMethod(HostRoutine{std::move(signature), std::move(invoke)});
        return *this;
    }

    // A read-only property: the getter takes C& and the index parameters.
    template <class Getter> ClassBinder& Property(std::string_view declaration, Getter getter)
    {
        PropertyDeclaration property = binding::ParsePropertyOrThrow(declaration, library_);
        HostInvoke get =
            binding::MakeInvoke<C>(binding::Callable(getter), property.indexParams, 0, declaration);
        class_.AddProperty(
            HostProperty{property.name, property.indexParams, property.type, std::move(get), {}},
            property.isDefault);
        return *this;
    }

    // A writable property: the setter takes C&, the index parameters, then the new value.
    template <class Getter, class Setter>
    ClassBinder& Property(std::string_view declaration, Getter getter, Setter setter)
    {
        PropertyDeclaration property = binding::ParsePropertyOrThrow(declaration, library_);
        HostInvoke get =
            binding::MakeInvoke<C>(binding::Callable(getter), property.indexParams, 0, declaration);
        HostInvoke set =
            binding::MakeInvoke<C>(binding::Callable(setter), property.indexParams, 1, declaration);
        class_.AddProperty(
            HostProperty{property.name, property.indexParams, property.type, std::move(get), std::move(set)},
            property.isDefault);
        return *this;
    }

private:
    ScriptLibrary& library_;
    ScriptClass& class_;
};

// Declares a script class for host type C, derived from the registered class `parentName`. Declare every
// class first when their members refer to each other, then add the members with ClassMembers.
template <class C>
ClassBinder<C> BindClass(ScriptLibrary& library, std::string_view name, std::string_view parentName)
{
    static_assert(std::is_base_of_v<ScriptObject, C>, "script classes derive from ScriptObject");
    return ClassBinder<C>(library, library.AddClass(name, parentName, std::type_index(typeid(C))));
}

template <class C> ClassBinder<C> ClassMembers(ScriptLibrary& library, std::string_view name)
{
    return ClassBinder<C>(library, library.MutableClass(name));
}

} // namespace almanest::script
