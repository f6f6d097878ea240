// The tree a compiled script is made of: expressions, statements and routines, with every name already
// resolved to a variable slot, constant, routine or class. Each node evaluates or executes itself.
#pragma once

#include "foundation/script/ScriptLibrary.h"
#include "foundation/script/ScriptOperators.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace almanest::script {

class Machine;
class Expr;
class Stmt;
using ExprPtr = std::shared_ptr<const Expr>;
using StmtPtr = std::unique_ptr<const Stmt>;

struct SourcePosition {
    int line = 0;
    int column = 0;
};

// Where a var parameter or an element points: the value, and the array it lives in kept alive while used.
struct VariableRef {
    Value* target = nullptr;
    std::shared_ptr<ArrayData> keepAlive;
};

class Expr {
public:
    explicit Expr(SourcePosition position) : position_(position) {}
    virtual ~Expr() = default;
    virtual Value Evaluate(Machine& machine) const = 0;
    // Whether the expression names a variable or an array element (what a var parameter accepts).
    virtual bool IsVariable() const { return false; }
    // The variable itself; an empty reference when the expression is none.
    virtual VariableRef Locate(Machine& /*machine*/) const { return {}; }
    // Stores a value (converted to the target's type); a script error for an expression that is no target.
    virtual void Assign(Machine& machine, const Value& value) const;
    // The class the expression's value is known to have when compiling, else nil.
    virtual const ScriptClass* StaticClass() const { return nullptr; }
    SourcePosition Position() const { return position_; }

private:
    SourcePosition position_;
};

enum class Flow { Normal, Break, Continue, Exit };

class Stmt {
public:
    explicit Stmt(SourcePosition position) : position_(position) {}
    virtual ~Stmt() = default;
    // Runs the statement; runtime errors raised inside get this statement's position when they have none.
    Flow Execute(Machine& machine) const;
    SourcePosition Position() const { return position_; }

protected:
    virtual Flow Run(Machine& machine) const = 0;

private:
    SourcePosition position_;
};

// A routine the script declares. Its frame holds the parameters first, then the result, then the locals.
struct ScriptRoutine {
    ScriptSignature signature;
    SourcePosition position;
    // 1 for a routine declared at the top level, one more for each level of nesting.
    int depth = 1;
    std::size_t slotCount = 0;
    std::size_t resultSlot = 0;
    // The locals set to their types' start values at each call.
    std::vector<std::pair<std::size_t, TypePtr>> locals;
    // Typed constants and initialised variables, set after the locals.
    std::vector<StmtPtr> initializers;
    StmtPtr body;
};

struct ScriptProgram {
    const ScriptLibrary* library = nullptr;
    std::size_t globalSlotCount = 0;
    std::vector<std::pair<std::size_t, TypePtr>> globals;
    std::vector<StmtPtr> initializers;
    // Empty when the script has no main block.
    StmtPtr main;
    std::vector<std::unique_ptr<ScriptRoutine>> routines;
    // The routines declared at the top level, by upper-case name.
    std::map<std::string, const ScriptRoutine*, std::less<>> topLevel;
};

// ---- expressions ----

class LiteralExpr : public Expr {
public:
    LiteralExpr(SourcePosition position, Value value) : Expr(position), value_(std::move(value)) {}
    Value Evaluate(Machine&) const override { return value_; }
    const Value& Constant() const { return value_; }

private:
    Value value_;
};

// A variable, parameter, result or typed constant in the frame of the given depth (0 = the globals).
class VariableExpr : public Expr {
public:
    VariableExpr(SourcePosition position, int depth, std::size_t slot, TypePtr type, bool byReference)
        : Expr(position), depth_(depth), slot_(slot), type_(std::move(type)), byReference_(byReference)
    {
    }
    Value Evaluate(Machine& machine) const override;
    bool IsVariable() const override { return true; }
    VariableRef Locate(Machine& machine) const override;
    void Assign(Machine& machine, const Value& value) const override;
    const ScriptClass* StaticClass() const override;
    std::size_t Slot() const { return slot_; }

private:
    int depth_;
    std::size_t slot_;
    TypePtr type_;
    bool byReference_;
};

class UnaryExpr : public Expr {
public:
    UnaryExpr(SourcePosition position, Operator op, ExprPtr operand)
        : Expr(position), op_(op), operand_(std::move(operand))
    {
    }
    Value Evaluate(Machine& machine) const override;

private:
    Operator op_;
    ExprPtr operand_;
};

class BinaryExpr : public Expr {
public:
    BinaryExpr(SourcePosition position, Operator op, ExprPtr left, ExprPtr right)
        : Expr(position), op_(op), left_(std::move(left)), right_(std::move(right))
    {
    }
    Value Evaluate(Machine& machine) const override;

private:
    Operator op_;
    ExprPtr left_;
    ExprPtr right_;
};

class IsExpr : public Expr {
public:
    IsExpr(SourcePosition position, ExprPtr object, const ScriptClass& scriptClass)
        : Expr(position), object_(std::move(object)), class_(scriptClass)
    {
    }
    Value Evaluate(Machine& machine) const override;

private:
    ExprPtr object_;
    const ScriptClass& class_;
};

// [a, b..c]: a set, or an open array of values when passed to an "array of const" parameter.
class SetExpr : public Expr {
public:
    struct Item {
        ExprPtr first;
        ExprPtr last; // empty unless a range
    };
    SetExpr(SourcePosition position, std::vector<Item> items) : Expr(position), items_(std::move(items)) {}
    Value Evaluate(Machine& machine) const override;
    Value EvaluateAsArray(Machine& machine) const;
    // The set, when every item is a constant.
    std::optional<Value> FoldConstant() const;

private:
    std::vector<Item> items_;
};

class OpenArrayExpr : public Expr {
public:
    explicit OpenArrayExpr(std::shared_ptr<const SetExpr> items)
        : Expr(items->Position()), items_(std::move(items))
    {
    }
    Value Evaluate(Machine& machine) const override { return items_->EvaluateAsArray(machine); }

private:
    std::shared_ptr<const SetExpr> items_;
};

class ScriptCallExpr : public Expr {
public:
    ScriptCallExpr(SourcePosition position, const ScriptRoutine& routine, std::vector<ExprPtr> args)
        : Expr(position), routine_(routine), args_(std::move(args))
    {
    }
    Value Evaluate(Machine& machine) const override;

private:
    const ScriptRoutine& routine_;
    std::vector<ExprPtr> args_;
};

class HostCallExpr : public Expr {
public:
    HostCallExpr(SourcePosition position, const HostRoutine& routine, std::vector<ExprPtr> args)
        : Expr(position), routine_(routine), args_(std::move(args))
    {
    }
    Value Evaluate(Machine& machine) const override;
    const ScriptClass* StaticClass() const override;

private:
    const HostRoutine& routine_;
    std::vector<ExprPtr> args_;
};

// TClass.Create(...): a new object, freed at the end of the run at the latest.
class ConstructorExpr : public Expr {
public:
    ConstructorExpr(SourcePosition position, const ScriptClass& scriptClass, const HostRoutine& constructor,
                    std::vector<ExprPtr> args)
        : Expr(position), class_(scriptClass), constructor_(constructor), args_(std::move(args))
    {
    }
    Value Evaluate(Machine& machine) const override;
    const ScriptClass* StaticClass() const override { return &class_; }

private:
    const ScriptClass& class_;
    const HostRoutine& constructor_;
    std::vector<ExprPtr> args_;
};

// What follows an object: .Name, its (arguments) and its [index arguments].
struct MemberSelector {
    std::string name; // upper case
    std::string spelling;
    std::vector<ExprPtr> args;
    bool hasIndex = false;
    std::vector<ExprPtr> indexArgs;
};

class MemberExpr : public Expr {
public:
    MemberExpr(SourcePosition position, ExprPtr object, MemberSelector selector)
        : Expr(position), object_(std::move(object)), selector_(std::move(selector))
    {
    }
    Value Evaluate(Machine& machine) const override;
    void Assign(Machine& machine, const Value& value) const override;
    const ScriptClass* StaticClass() const override;

private:
    ExprPtr object_;
    MemberSelector selector_;
};

// A name inside `with` objects whose classes are known only at run time: the member of the innermost object
// that has one, else the name as declared outside (`fallback`, empty when there is none).
class WithLookupExpr : public Expr {
public:
    WithLookupExpr(SourcePosition position, std::vector<ExprPtr> withObjects, MemberSelector selector,
                   ExprPtr fallback)
        : Expr(position), withObjects_(std::move(withObjects)), selector_(std::move(selector)),
          fallback_(std::move(fallback))
    {
    }
    Value Evaluate(Machine& machine) const override;
    void Assign(Machine& machine, const Value& value) const override;

private:
    const Value* FindObject(Machine& machine, Value& holder) const;

    std::vector<ExprPtr> withObjects_;
    MemberSelector selector_;
    ExprPtr fallback_;
};

// base[i, j]: an array element, a character of a string, or the default indexed property of an object.
class IndexExpr : public Expr {
public:
    IndexExpr(SourcePosition position, ExprPtr base, std::vector<ExprPtr> indexes)
        : Expr(position), base_(std::move(base)), indexes_(std::move(indexes))
    {
    }
    Value Evaluate(Machine& machine) const override;
    bool IsVariable() const override { return base_->IsVariable(); }
    VariableRef Locate(Machine& machine) const override;
    void Assign(Machine& machine, const Value& value) const override;

private:
    ExprPtr base_;
    std::vector<ExprPtr> indexes_;
};

class CastExpr : public Expr {
public:
    CastExpr(SourcePosition position, TypePtr type, ExprPtr operand)
        : Expr(position), type_(std::move(type)), operand_(std::move(operand))
    {
    }
    Value Evaluate(Machine& machine) const override;
    const ScriptClass* StaticClass() const override { return type_->objectClass; }

private:
    TypePtr type_;
    ExprPtr operand_;
};

// ---- statements ----

class CompoundStmt : public Stmt {
public:
    CompoundStmt(SourcePosition position, std::vector<StmtPtr> statements)
        : Stmt(position), statements_(std::move(statements))
    {
    }

protected:
    Flow Run(Machine& machine) const override;

private:
    std::vector<StmtPtr> statements_;
};

class AssignStmt : public Stmt {
public:
    AssignStmt(SourcePosition position, ExprPtr target, ExprPtr value)
        : Stmt(position), target_(std::move(target)), value_(std::move(value))
    {
    }

protected:
    Flow Run(Machine& machine) const override;

private:
    ExprPtr target_;
    ExprPtr value_;
};

// A call whose value, if any, is not used.
class CallStmt : public Stmt {
public:
    CallStmt(SourcePosition position, ExprPtr call) : Stmt(position), call_(std::move(call)) {}

protected:
    Flow Run(Machine& machine) const override;

private:
    ExprPtr call_;
};

class IfStmt : public Stmt {
public:
    IfStmt(SourcePosition position, ExprPtr condition, StmtPtr thenPart, StmtPtr elsePart)
        : Stmt(position), condition_(std::move(condition)), then_(std::move(thenPart)),
          else_(std::move(elsePart))
    {
    }

protected:
    Flow Run(Machine& machine) const override;

private:
    ExprPtr condition_;
    StmtPtr then_;
    StmtPtr else_;
};

class CaseStmt : public Stmt {
public:
    struct Label {
        Value first;
        std::optional<Value> last;
    };
    struct Branch {
        std::vector<Label> labels;
        StmtPtr body;
    };
    CaseStmt(SourcePosition position, ExprPtr selector, std::vector<Branch> branches, StmtPtr elsePart)
        : Stmt(position), selector_(std::move(selector)), branches_(std::move(branches)),
          else_(std::move(elsePart))
    {
    }

protected:
    Flow Run(Machine& machine) const override;

private:
    ExprPtr selector_;
    std::vector<Branch> branches_;
    StmtPtr else_;
};

class ForStmt : public Stmt {
public:
    ForStmt(SourcePosition position, ExprPtr variable, ExprPtr from, ExprPtr to, bool downTo, StmtPtr body)
        : Stmt(position), variable_(std::move(variable)), from_(std::move(from)), to_(std::move(to)),
          downTo_(downTo), body_(std::move(body))
    {
    }

protected:
    Flow Run(Machine& machine) const override;

private:
    ExprPtr variable_;
    ExprPtr from_;
    ExprPtr to_;
    bool downTo_;
    StmtPtr body_;
};

class WhileStmt : public Stmt {
public:
    WhileStmt(SourcePosition position, ExprPtr condition, StmtPtr body)
        : Stmt(position), condition_(std::move(condition)), body_(std::move(body))
    {
    }

protected:
    Flow Run(Machine& machine) const override;

private:
    ExprPtr condition_;
    StmtPtr body_;
};

class RepeatStmt : public Stmt {
public:
    RepeatStmt(SourcePosition position, StmtPtr body, ExprPtr condition)
        : Stmt(position), body_(std::move(body)), condition_(std::move(condition))
    {
    }

protected:
    Flow Run(Machine& machine) const override;

private:
    StmtPtr body_;
    ExprPtr condition_;
};

class TryExceptStmt : public Stmt {
public:
    // `on E: EClass do statement`; the variable is empty for `on EClass do`.
    struct Handler {
        std::string className; // upper case; "EXCEPTION" catches everything
        ExprPtr variable;
        StmtPtr body;
    };
    TryExceptStmt(SourcePosition position, StmtPtr body, std::vector<Handler> handlers, StmtPtr handlerBody)
        : Stmt(position), body_(std::move(body)), handlers_(std::move(handlers)),
          handlerBody_(std::move(handlerBody))
    {
    }

protected:
    Flow Run(Machine& machine) const override;

private:
    StmtPtr body_;
    std::vector<Handler> handlers_;
    // The statements of an except part without `on`, or the `else` part after the handlers.
    StmtPtr handlerBody_;
};

class TryFinallyStmt : public Stmt {
public:
    TryFinallyStmt(SourcePosition position, StmtPtr body, StmtPtr finallyPart)
        : Stmt(position), body_(std::move(body)), finally_(std::move(finallyPart))
    {
    }

protected:
    Flow Run(Machine& machine) const override;

private:
    StmtPtr body_;
    StmtPtr finally_;
};

// raise X; or raise; inside an except part.
class RaiseStmt : public Stmt {
public:
    RaiseStmt(SourcePosition position, ExprPtr exception) : Stmt(position), exception_(std::move(exception))
    {
    }

protected:
    Flow Run(Machine& machine) const override;

private:
    ExprPtr exception_;
};

// with A, B do ...: the objects are evaluated once into hidden variables the body refers to.
class WithStmt : public Stmt {
public:
    WithStmt(SourcePosition position, std::vector<std::pair<ExprPtr, ExprPtr>> bindings, StmtPtr body)
        : Stmt(position), bindings_(std::move(bindings)), body_(std::move(body))
    {
    }

protected:
    Flow Run(Machine& machine) const override;

private:
    std::vector<std::pair<ExprPtr, ExprPtr>> bindings_; // hidden variable, object
    StmtPtr body_;
};

class JumpStmt : public Stmt {
public:
    JumpStmt(SourcePosition position, Flow flow, ExprPtr result, ExprPtr value)
        : Stmt(position), flow_(flow), result_(std::move(result)), value_(std::move(value))
    {
    }

protected:
    Flow Run(Machine& machine) const override;

private:
    Flow flow_;
    ExprPtr result_; // Exit(value): the Result variable and the value
    ExprPtr value_;
};

class EmptyStmt : public Stmt {
public:
    using Stmt::Stmt;

protected:
    Flow Run(Machine&) const override { return Flow::Normal; }
};

} // namespace almanest::script
