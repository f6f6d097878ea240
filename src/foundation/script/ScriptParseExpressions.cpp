// The parser's expressions: operators by Pascal precedence with constant folding, set constructors, and
// names with their calls, members, indexes and the `with` objects they may belong to.
#include "foundation/script/ScriptError.h"
#include "foundation/script/ScriptParser.h"

namespace almanest::script::parser {

// The lowest level of precedence: comparisons, `in`, `is` and `as`. Looping instead of recursing
// makes them group to the left, so a < b = c means (a < b) = c. Each position is taken before the
// operator is consumed, so errors point at the operator.
ExprPtr Parser::ParseExpression()
{
    NestingGuard guard(*this);
    ExprPtr left = ParseSimpleExpression();
    for (;;) {
        const SourcePosition position = Here();
        if (Word("IS")) {
            left = std::make_shared<IsExpr>(position, left, ExpectClassName());
            continue;
        }
        if (Word("AS")) {
            // `as` builds the same kind of node as a cast written Type(x), using the library type
            // that bears the class's name.
            left = std::make_shared<CastExpr>(position, library_.FindType(ExpectClassName().Name()), left);
            continue;
        }
        const std::optional<Operator> op = RelationalOperator();
        if (!op) {
            return left;
        }
        Advance();
        left = MakeBinary(position, *op, left, ParseSimpleExpression());
    }
}

// Searches only the library, because scripts cannot declare classes of their own.
const ScriptClass& Parser::ExpectClassName()
{
    const SourcePosition position = Here();
    const Token& name = ExpectIdentifier();
    const ScriptClass* scriptClass = library_.FindClass(name.text);
    if (!scriptClass) {
        FailAt("Class name expected", position);
    }
    return *scriptClass;
}

// Only looks at the token; the caller advances once an operator is found. IN is tested apart
// because it is a word and the others are symbols.
std::optional<Operator> Parser::RelationalOperator() const
{
    const Token& token = Current();
    if (token.IsWord("IN")) {
        return Operator::In;
    }
    static const std::pair<const char*, Operator> symbols[] = {
        {"=", Operator::Equal},   {"<>", Operator::NotEqual},  {"<", Operator::Less},
        {">", Operator::Greater}, {"<=", Operator::LessEqual}, {">=", Operator::GreaterEqual}};
    for (const auto& [symbol, op] : symbols) {
        if (token.IsSymbol(symbol)) {
            return op;
        }
    }
    return std::nullopt;
}

// The level of `+`, `-`, `or` and `xor`. Operands come from ParseTerm, so 1 + 2 * 3 is 7, and the
// loop groups to the left, so 1 - 2 - 3 is -4.
ExprPtr Parser::ParseSimpleExpression()
{
    ExprPtr left = ParseTerm();
    for (;;) {
        const SourcePosition position = Here();
        std::optional<Operator> op;
        if (Current().IsSymbol("+")) {
            op = Operator::Add;
        } else if (Current().IsSymbol("-")) {
            op = Operator::Subtract;
        } else if (Current().IsWord("OR")) {
            op = Operator::Or;
        } else if (Current().IsWord("XOR")) {
            op = Operator::Xor;
        } else {
            return left;
        }
        Advance();
        left = MakeBinary(position, *op, left, ParseTerm());
    }
}

// `and` binds as tightly as `*`, as Pascal has it. Therefore a > 0 and b > 0 reads as a > (0 and
// b) > 0, and comparisons joined by `and` need parentheses.
ExprPtr Parser::ParseTerm()
{
    ExprPtr left = ParseFactor();
    for (;;) {
        const SourcePosition position = Here();
        static const std::pair<const char*, Operator> words[] = {{"DIV", Operator::IntDivide},
                                                                 {"MOD", Operator::Modulo},
                                                                 {"AND", Operator::And},
                                                                 {"SHL", Operator::ShiftLeft},
                                                                 {"SHR", Operator::ShiftRight}};
        std::optional<Operator> op;
        if (Current().IsSymbol("*")) {
            op = Operator::Multiply;
        } else if (Current().IsSymbol("/")) {
            op = Operator::Divide;
        }
        for (const auto& [word, wordOp] : words) {
            if (Current().IsWord(word)) {
                op = wordOp;
            }
        }
        if (!op) {
            return left;
        }
        Advance();
        left = MakeBinary(position, *op, left, ParseFactor());
    }
}

// Unary operators apply to the next factor alone, so `not a = b` means (not a) = b. A chain such
// as `not not x` recurses here without passing through ParseExpression, which is why this method
// has a nesting guard of its own.
ExprPtr Parser::ParseFactor()
{
    NestingGuard guard(*this);
    const Token& token = Current();
    const SourcePosition position = Here();
    switch (token.kind) {
    case TokenKind::Integer:
        Advance();
        return std::make_shared<LiteralExpr>(position, Value(token.integer));
    case TokenKind::Real:
        Advance();
        return std::make_shared<LiteralExpr>(position, Value(token.real));
    case TokenKind::String:
        Advance();
        return std::make_shared<LiteralExpr>(position, Value(token.text));
    case TokenKind::End:
        Fail("Expression expected");
    default:
        break;
    }
    if (Word("NOT")) {
        return MakeUnary(position, Operator::Not, ParseFactor());
    }
    if (Accept("-")) {
        return MakeUnary(position, Operator::Negate, ParseFactor());
    }
    if (Accept("+")) {
        return MakeUnary(position, Operator::Plus, ParseFactor());
    }
    if (Word("NIL")) {
        return std::make_shared<LiteralExpr>(position, Value::Nil());
    }
    if (Accept("(")) {
        ExprPtr inner = ParseExpression();
        Expect(")");
        // A parenthesised expression may be followed by members and indexes, as in (x as
        // TItem).Name.
        return ParseSelectors(std::move(inner));
    }
    if (Current().IsSymbol("[")) {
        return ParseSetConstructor();
    }
    if (Current().IsSymbol("@") || Current().IsSymbol("^")) {
        Fail("Pointers are not supported");
    }
    if (IsIdentifier(token)) {
        // False says the name does not start a statement, so a function's name here means a call
        // and not its result variable.
        return ParseDesignator(false);
    }
    Fail("Expression expected");
}

// An item without a `..` part keeps a null last, and an empty pair of brackets is allowed. The
// node is left unfolded because its meaning depends on where it stands: WrapOpenArrays may turn it
// into an array argument, and ParseConstantValue into a set constant.
ExprPtr Parser::ParseSetConstructor()
{
    const SourcePosition position = Here();
    Expect("[");
    std::vector<SetExpr::Item> items;
    if (!Accept("]")) {
        do {
            SetExpr::Item item{ParseExpression(), nullptr};
            if (Accept("..")) {
                item.last = ParseExpression();
            }
            items.push_back(std::move(item));
        } while (Accept(","));
        Expect("]");
    }
    return std::make_shared<SetExpr>(position, std::move(items));
}

// Computes the result at once when both operands are literals. The result is a literal again, so 1
// + 2 + 3 folds step by step to 6; array bounds and constants depend on this. A failing operation
// such as 1 div 0 becomes a compile error at the operator.
ExprPtr Parser::MakeBinary(SourcePosition position, Operator op, ExprPtr left, ExprPtr right)
{
    const LiteralExpr* a = AsLiteral(left);
    const LiteralExpr* b = AsLiteral(right);
    if (a && b) {
        try {
            return std::make_shared<LiteralExpr>(position, ApplyBinary(op, a->Constant(), b->Constant()));
        } catch (const ScriptException& error) {
            FailAt(error.what(), position);
        }
    }
    return std::make_shared<BinaryExpr>(position, op, std::move(left), std::move(right));
}

// Folds like MakeBinary, which makes -1 a literal and so usable as an array bound.
ExprPtr Parser::MakeUnary(SourcePosition position, Operator op, ExprPtr operand)
{
    if (const LiteralExpr* literal = AsLiteral(operand)) {
        try {
            return std::make_shared<LiteralExpr>(position, ApplyUnary(op, literal->Constant()));
        } catch (const ScriptException& error) {
            FailAt(error.what(), position);
        }
    }
    return std::make_shared<UnaryExpr>(position, op, std::move(operand));
}

// Accepts an empty list, so F() and F lead to the same empty arguments.
std::vector<ExprPtr> Parser::ParseArguments(std::string_view open, std::string_view close)
{
    std::vector<ExprPtr> args;
    Expect(open);
    if (Accept(close)) {
        return args;
    }
    do {
        args.push_back(ParseExpression());
    } while (Accept(","));
    Expect(close);
    return args;
}

std::vector<ExprPtr> Parser::ParseIndexes()
{
    // Unlike an argument list, an index list holds at least one expression.
    std::vector<ExprPtr> indexes;
    Expect("[");
    do {
        indexes.push_back(ParseExpression());
    } while (Accept(","));
    Expect("]");
    return indexes;
}

// Gathers the arguments and the first index list that follow a name into one selector, so that
// they can be applied to whichever object turns out to have the member. Anything further, such as
// a second index or another member, is left to ParseSelectors.
MemberSelector Parser::ParseSelectorTail(const Token& name)
{
    MemberSelector selector;
    selector.name = name.text;
    selector.spelling = name.spelling;
    if (Current().IsSymbol("(")) {
        selector.args = ParseArguments("(", ")");
    }
    if (Current().IsSymbol("[")) {
        selector.hasIndex = true;
        selector.indexArgs = ParseIndexes();
    }
    return selector;
}

// Wraps the expression once per selector, from left to right: a.B[1].C becomes member C of member
// B, indexed by 1, of a.
ExprPtr Parser::ParseSelectors(ExprPtr expr)
{
    for (;;) {
        const SourcePosition position = Here();
        if (Accept(".")) {
            if (Current().kind != TokenKind::Identifier) {
                Fail("Identifier expected");
            }
            const Token& name = Current();
            Advance();
            expr = std::make_shared<MemberExpr>(position, std::move(expr), ParseSelectorTail(name));
        } else if (Current().IsSymbol("[")) {
            std::vector<ExprPtr> indexes = ParseIndexes();
            expr = std::make_shared<IndexExpr>(position, std::move(expr), std::move(indexes));
        } else if (Current().IsSymbol("(")) {
            // Calls are taken up together with the name, so a parenthesis at this point follows a
            // finished value, as in F(1)(2).
            Fail("Missing operator or semicolon");
        } else {
            return expr;
        }
    }
}

// Resolves a name against the enclosing `with` objects, innermost first, before ordinary symbols.
// Objects whose class is known while parsing are decided here; the others can only be asked at run
// time and are collected as candidates.
ExprPtr Parser::ParseDesignator(bool statementStart)
{
    const Token& name = Current();
    const SourcePosition position = Here();
    Advance();
    std::vector<ExprPtr> runtimeWiths;
    for (auto with = Context().withs.rbegin(); with != Context().withs.rend(); ++with) {
        if (!with->staticClass) {
            runtimeWiths.push_back(with->object);
        } else if (HasMember(*with->staticClass, name.text)) {
            // With no undecided object further in, the member belongs to this one for certain.
            // Otherwise an inner object might have it too, so this one joins the candidates: for
            // `with A do with B do Caption`, where only A's class is known and has Caption, the
            // order is B, then A.
            if (runtimeWiths.empty()) {
                return ParseSelectors(
                    std::make_shared<MemberExpr>(position, with->object, ParseSelectorTail(name)));
            }
            runtimeWiths.push_back(with->object);
        }
    }
    if (runtimeWiths.empty()) {
        return ParseSelectors(ParseName(name, position, statementStart));
    }
    // The arguments are parsed once, before the fallback is built, because both readings of the
    // name share them.
    MemberSelector selector = ParseSelectorTail(name);
    ExprPtr fallback;
    // ResolveName fails on an unknown name, yet the name may still be a member found at run time.
    // In that case the fallback stays null.
    if (FindSymbol(name.text) || LibraryKnows(name.text)) {
        fallback = ResolveName(name, position, statementStart, selector.args);
        if (selector.hasIndex) {
            fallback = std::make_shared<IndexExpr>(position, fallback, selector.indexArgs);
        }
    }
    return ParseSelectors(
        std::make_shared<WithLookupExpr>(position, std::move(runtimeWiths), std::move(selector), fallback));
}

bool Parser::LibraryKnows(std::string_view upperName) const
{
    return library_.FindConstant(upperName) || library_.FindRoutine(upperName) ||
           library_.FindClass(upperName) || library_.FindType(upperName);
}

// Separates the readings of a name outside `with`: a class name without parentheses starts a
// constructor call, and with parentheses it is a cast. A script symbol of the same name hides the
// class.
ExprPtr Parser::ParseName(const Token& name, SourcePosition position, bool statementStart)
{
    std::vector<ExprPtr> args;
    const bool hasParens = Current().IsSymbol("(");
    const Entry* symbol = FindSymbol(name.text);
    const bool isClass = !symbol && library_.FindClass(name.text);
    // For a variable the parenthesis is left unread, so that the error below points at it.
    if (hasParens && !(symbol && symbol->kind == Entry::Kind::Variable)) {
        args = ParseArguments("(", ")");
    }
    if (isClass && !hasParens) {
        return ParseConstructor(name, position);
    }
    ExprPtr expr = ResolveName(name, position, statementStart, args);
    if (hasParens && symbol && symbol->kind == Entry::Kind::Variable) {
        Fail("Missing operator or semicolon");
    }
    return expr;
}

// The caller must already have found the class in the library, as the lookup result is
// dereferenced directly. Only a constructor may follow the dot, and one without parentheses is
// checked as having no arguments.
ExprPtr Parser::ParseConstructor(const Token& className, SourcePosition position)
{
    const ScriptClass& scriptClass = *library_.FindClass(className.text);
    Expect(".");
    const Token& name = ExpectIdentifier();
    const HostRoutine* constructor = scriptClass.FindConstructor(name.text);
    if (!constructor) {
        FailAt("Undeclared identifier: '" + name.spelling + "'", {name.line, name.column});
    }
    std::vector<ExprPtr> args;
    if (Current().IsSymbol("(")) {
        args = ParseArguments("(", ")");
    }
    CheckArguments(constructor->signature.params, args, position);
    return std::make_shared<ConstructorExpr>(position, scriptClass, *constructor, std::move(args));
}

// Looks at script symbols first, then library constants, routines and types, so a script's own
// declaration hides a library name. Untyped constants dissolve into literals here, which lets them
// take part in folding.
ExprPtr Parser::ResolveName(const Token& name, SourcePosition position, bool statementStart,
                            std::vector<ExprPtr> args)
{
    if (const Entry* symbol = FindSymbol(name.text)) {
        switch (symbol->kind) {
        case Entry::Kind::Variable:
            return std::make_shared<VariableExpr>(position, symbol->depth, symbol->slot, symbol->type,
                                                  symbol->byReference);
        case Entry::Kind::Constant:
            return std::make_shared<LiteralExpr>(position, symbol->value);
        case Entry::Kind::Type:
            return MakeCast(symbol->type, std::move(args), position);
        case Entry::Kind::Routine:
            return MakeScriptCall(*symbol->routine, std::move(args), position, statementStart);
        }
    }
    if (const Value* constant = library_.FindConstant(name.text)) {
        return std::make_shared<LiteralExpr>(position, *constant);
    }
    if (const HostRoutine* routine = library_.FindRoutine(name.text)) {
        CheckArguments(routine->signature.params, args, position);
        // Only host calls convert bracketed lists; arguments to script routines stay as they were
        // parsed.
        WrapOpenArrays(routine->signature.params, args);
        return std::make_shared<HostCallExpr>(position, *routine, std::move(args));
    }
    if (TypePtr type = library_.FindType(name.text)) {
        return MakeCast(type, std::move(args), position);
    }
    FailAt("Undeclared identifier: '" + name.spelling + "'", position);
}

// A cast takes exactly one argument, so a bare type name used as a value is also reported here.
ExprPtr Parser::MakeCast(const TypePtr& type, std::vector<ExprPtr> args, SourcePosition position)
{
    if (args.size() != 1) {
        FailAt("Expression expected, but type '" + type->name + "' found", position);
    }
    return std::make_shared<CastExpr>(position, type, std::move(args[0]));
}

// Inside a function, its own name before `:=` stands for the result variable, as in F := 5. This
// needs the name to start the statement and `:=` to be the current token, so it must run before
// the parser advances.
ExprPtr Parser::MakeScriptCall(ScriptRoutine& routine, std::vector<ExprPtr> args, SourcePosition position,
                               bool statementStart)
{
    if (statementStart && args.empty() && Current().IsSymbol(":=") && routine.signature.result) {
        // All open routines are searched, not just the innermost, so a nested routine can set the
        // result of a function around it; the depth and slot then address that outer function.
        for (const RoutineContext& context : contexts_) {
            if (context.routine == &routine) {
                return std::make_shared<VariableExpr>(position, routine.depth, routine.resultSlot,
                                                      routine.signature.result, false);
            }
        }
    }
    CheckArguments(routine.signature.params, args, position);
    return std::make_shared<ScriptCallExpr>(position, routine, std::move(args));
}

// Checks the number of arguments and that reference parameters receive variables; types are not
// compared here. With (A; B = 1), one or two arguments pass, none fails for A and three are too
// many. Missing arguments are not filled in, so the list may stay shorter than the parameters.
void Parser::CheckArguments(const std::vector<ScriptParam>& params, const std::vector<ExprPtr>& args,
                            SourcePosition position) const
{
    if (args.size() > params.size()) {
        FailAt("Too many actual parameters", position);
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i >= args.size()) {
            if (!params[i].defaultValue) {
                FailAt("Not enough actual parameters", position);
            }
        } else if (params[i].IsReference() && !args[i]->IsVariable()) {
            FailAt("Variable required", args[i]->Position());
        }
    }
}

// Brackets parse as a set, and only the parameter's type shows that an array was meant: [1, 2]
// passed to an array parameter becomes an open array. Other arguments, such as array variables,
// are left alone. Omitted defaults make the argument list shorter, hence both limits in the loop.
void Parser::WrapOpenArrays(const std::vector<ScriptParam>& params, std::vector<ExprPtr>& args)
{
    for (std::size_t i = 0; i < args.size() && i < params.size(); ++i) {
        if (params[i].type->kind == TypeKind::Array && dynamic_cast<const SetExpr*>(args[i].get())) {
            args[i] = std::make_shared<OpenArrayExpr>(std::static_pointer_cast<const SetExpr>(args[i]));
        }
    }
}

} // namespace almanest::script::parser
