// The parser's statements: assignments and calls, if, case, the loops, try, raise, with and the jumps.
#include "foundation/script/ScriptParser.h"

namespace almanest::script::parser {

// Builds statement nodes from the token list by recursive descent. ParseStatement chooses a method
// by the current word, and the structured statements call back into it or into ParseStatementList
// for their bodies. A method for a keyword statement starts on that keyword and leaves the first
// token after the statement as the current one. The loop and handler counters of the current
// RoutineContext are raised before a body is read and lowered after it, because ParseJump and
// ParseRaise test them. Syntax errors are thrown, so a caller does not get a half-built node.
StmtPtr Parser::ParseCompound()
{
    const SourcePosition position = Here();
    ExpectWord("BEGIN");
    std::vector<StmtPtr> statements = ParseStatementList();
    ExpectWord("END");
    return std::make_unique<CompoundStmt>(position, std::move(statements));
}

// The list ends at the first statement that no semicolon follows; checking the closing word is
// left to the caller. It holds at least one entry: "a; b; END" gives three, the last an EmptyStmt.
std::vector<StmtPtr> Parser::ParseStatementList()
{
    std::vector<StmtPtr> statements;
    for (;;) {
        statements.push_back(ParseStatement());
        if (!Accept(";")) {
            return statements;
        }
    }
}

StmtPtr Parser::ParseStatement()
{
    // Counts this level until the method returns, so bodies inside bodies add up. With kMaxNesting
    // at 200, opening level 201 fails.
    NestingGuard guard(*this);
    const Token& token = Current();
    const SourcePosition position = Here();
    if (token.kind == TokenKind::Identifier) {
        if (token.text == "BEGIN") {
            return ParseCompound();
        }
        if (token.text == "IF") {
            return ParseIf();
        }
        if (token.text == "CASE") {
            return ParseCase();
        }
        if (token.text == "FOR") {
            return ParseFor();
        }
        if (token.text == "WHILE") {
            return ParseWhile();
        }
        if (token.text == "REPEAT") {
            return ParseRepeat();
        }
        if (token.text == "TRY") {
            return ParseTry();
        }
        if (token.text == "RAISE") {
            return ParseRaise();
        }
        if (token.text == "WITH") {
            return ParseWith();
        }
        if (token.text == "GOTO") {
            Fail("'goto' is not supported");
        }
        // BREAK, CONTINUE and EXIT are not reserved words, so a script may declare them as names
        // of its own. A declared name wins, and the jump is tried only when no scope knows the
        // word.
        if (!FindSymbol(token.text)) {
            if (StmtPtr jump = ParseJump()) {
                return jump;
            }
        }
        if (IsIdentifier(token)) {
            return ParseAssignmentOrCall();
        }
    }
    // An empty statement consumes nothing. The token stays current because the caller still needs
    // it to go on with its list, read an ELSE part or check its closing word.
    if (token.IsSymbol(";") || token.IsWord("END") || token.IsWord("UNTIL") || token.IsWord("EXCEPT") ||
        token.IsWord("FINALLY") || token.IsWord("ELSE") || token.kind == TokenKind::End) {
        return std::make_unique<EmptyStmt>(position);
    }
    Fail("Statement expected");
}

StmtPtr Parser::ParseJump()
{
    const Token& token = Current();
    const SourcePosition position = Here();
    if (token.text == "BREAK" || token.text == "CONTINUE") {
        if (Context().loops == 0) {
            Fail("BREAK or CONTINUE outside of loop");
        }
        Advance();
        // The token reference still means the jump word here, since Advance moves only the
        // position and leaves the token list alone.
        return std::make_unique<JumpStmt>(position, token.text == "BREAK" ? Flow::Break : Flow::Continue,
                                          nullptr, nullptr);
    }
    if (token.text != "EXIT") {
        return nullptr;
    }
    Advance();
    ExprPtr result;
    ExprPtr value;
    if (Accept("(")) {
        ScriptRoutine* routine = Context().routine;
        // The main program has no routine and a procedure has no result type, so a value is
        // refused in both. The error points at EXIT itself, as the parser is already past the
        // parenthesis.
        if (!routine || !routine->signature.result) {
            FailAt("Exit with a value outside a function", position);
        }
        // The routine's result slot is addressed like a variable, so the jump carries both the
        // target and the value for it. A plain Exit leaves both null.
        result = std::make_shared<VariableExpr>(position, routine->depth, routine->resultSlot,
                                                routine->signature.result, false);
        value = ParseExpression();
        Expect(")");
    }
    return std::make_unique<JumpStmt>(position, Flow::Exit, std::move(result), std::move(value));
}

StmtPtr Parser::ParseAssignmentOrCall()
{
    const SourcePosition position = Here();
    const ExprPtr target = ParseDesignator(true);
    if (Accept(":=")) {
        if (!IsAssignable(*target)) {
            FailAt("Left side cannot be assigned to", position);
        }
        return std::make_unique<AssignStmt>(position, target, ParseExpression());
    }
    // A lone variable, literal or cast is refused, so "x;" is an error. Expressions of other kinds
    // are wrapped in a CallStmt.
    if (dynamic_cast<const VariableExpr*>(target.get()) || dynamic_cast<const LiteralExpr*>(target.get()) ||
        dynamic_cast<const CastExpr*>(target.get())) {
        FailAt("Statement expected, but expression found", position);
    }
    return std::make_unique<CallStmt>(position, target);
}

// Judges by the kind of node alone; whether a particular member accepts a value is not looked at
// here.
bool Parser::IsAssignable(const Expr& expr)
{
    return dynamic_cast<const VariableExpr*>(&expr) || dynamic_cast<const IndexExpr*>(&expr) ||
           dynamic_cast<const MemberExpr*>(&expr) || dynamic_cast<const WithLookupExpr*>(&expr);
}

StmtPtr Parser::ParseIf()
{
    const SourcePosition position = Here();
    ExpectWord("IF");
    ExprPtr condition = ParseExpression();
    ExpectWord("THEN");
    StmtPtr thenPart = ParseStatement();
    StmtPtr elsePart;
    // An ELSE goes to the nearest IF: in "IF a THEN IF b THEN c ELSE d" the inner call sees ELSE
    // first and takes it. After a semicolon the IF is already finished, so inside a CASE such an
    // ELSE belongs to the CASE.
    if (Word("ELSE")) {
        elsePart = ParseStatement();
    }
    return std::make_unique<IfStmt>(position, std::move(condition), std::move(thenPart), std::move(elsePart));
}

StmtPtr Parser::ParseCase()
{
    const SourcePosition position = Here();
    ExpectWord("CASE");
    ExprPtr selector = ParseExpression();
    ExpectWord("OF");
    std::vector<CaseStmt::Branch> branches;
    StmtPtr elsePart;
    while (!Current().IsWord("END")) {
        if (Word("ELSE")) {
            std::vector<StmtPtr> statements = ParseStatementList();
            elsePart = std::make_unique<CompoundStmt>(position, std::move(statements));
            break;
        }
        CaseStmt::Branch branch;
        do {
            // A single value leaves last empty. "1, 3..5:" gives two labels for one branch: 1
            // without a last value, and 3 with last 5.
            CaseStmt::Label label{ParseConstantValue(), std::nullopt};
            if (Accept("..")) {
                label.last = ParseConstantValue();
            }
            branch.labels.push_back(std::move(label));
        } while (Accept(","));
        Expect(":");
        branch.body = ParseStatement();
        branches.push_back(std::move(branch));
        // The semicolon may be left out before ELSE, which the next round reads, and before END.
        // Anything else leaves the loop and fails at ExpectWord below.
        if (!Accept(";")) {
            if (Current().IsWord("ELSE")) {
                continue;
            }
            break;
        }
    }
    ExpectWord("END");
    return std::make_unique<CaseStmt>(position, std::move(selector), std::move(branches),
                                      std::move(elsePart));
}

StmtPtr Parser::ParseFor()
{
    const SourcePosition position = Here();
    ExpectWord("FOR");
    const SourcePosition variablePosition = Here();
    ExprPtr variable = ParseDesignator(false);
    // The designator may turn out to be an element or a member, which cannot control the loop. Its
    // saved position is reported because the current token has moved past it.
    if (!dynamic_cast<const VariableExpr*>(variable.get())) {
        FailAt("For loop control variable must be a simple variable", variablePosition);
    }
    Expect(":=");
    ExprPtr from = ParseExpression();
    bool downTo = false;
    if (Word("DOWNTO")) {
        downTo = true;
    } else {
        ExpectWord("TO");
    }
    ExprPtr to = ParseExpression();
    ExpectWord("DO");
    StmtPtr body = ParseLoopBody();
    return std::make_unique<ForStmt>(position, std::move(variable), std::move(from), std::move(to), downTo,
                                     std::move(body));
}

// The counter is up only while the body is read, so BREAK is accepted there and refused again
// afterwards. Counting instead of setting a flag keeps an outer loop open when an inner one ends.
StmtPtr Parser::ParseLoopBody()
{
    ++Context().loops;
    StmtPtr body = ParseStatement();
    --Context().loops;
    return body;
}

StmtPtr Parser::ParseWhile()
{
    const SourcePosition position = Here();
    ExpectWord("WHILE");
    ExprPtr condition = ParseExpression();
    ExpectWord("DO");
    return std::make_unique<WhileStmt>(position, std::move(condition), ParseLoopBody());
}

StmtPtr Parser::ParseRepeat()
{
    const SourcePosition position = Here();
    ExpectWord("REPEAT");
    // The body is a statement list that needs no BEGIN, so ParseLoopBody, which reads one
    // statement, does not fit and the loop is counted here.
    ++Context().loops;
    std::vector<StmtPtr> statements = ParseStatementList();
    --Context().loops;
    ExpectWord("UNTIL");
    StmtPtr body = std::make_unique<CompoundStmt>(position, std::move(statements));
    return std::make_unique<RepeatStmt>(position, std::move(body), ParseExpression());
}

StmtPtr Parser::ParseTry()
{
    const SourcePosition position = Here();
    ExpectWord("TRY");
    StmtPtr body = std::make_unique<CompoundStmt>(position, ParseStatementList());
    if (Word("FINALLY")) {
        StmtPtr finallyPart = std::make_unique<CompoundStmt>(Here(), ParseStatementList());
        ExpectWord("END");
        return std::make_unique<TryFinallyStmt>(position, std::move(body), std::move(finallyPart));
    }
    ExpectWord("EXCEPT");
    // Raised only after the TRY body has been read, so a bare RAISE in that body is not allowed by
    // this statement's own handlers.
    ++Context().handlers;
    std::vector<TryExceptStmt::Handler> handlers;
    StmtPtr handlerBody;
    if (Current().IsWord("ON")) {
        while (Current().IsWord("ON")) {
            handlers.push_back(ParseHandler());
            Accept(";");
        }
        // Without ELSE the handler body stays null. That differs from an EXCEPT part with nothing
        // in it, which yields a compound holding an EmptyStmt.
        if (Word("ELSE")) {
            handlerBody = std::make_unique<CompoundStmt>(Here(), ParseStatementList());
        }
    } else {
        handlerBody = std::make_unique<CompoundStmt>(Here(), ParseStatementList());
    }
    --Context().handlers;
    ExpectWord("END");
    return std::make_unique<TryExceptStmt>(position, std::move(body), std::move(handlers),
                                           std::move(handlerBody));
}

TryExceptStmt::Handler Parser::ParseHandler()
{
    ExpectWord("ON");
    TryExceptStmt::Handler handler;
    const Token* variableName = nullptr;
    // Looking one token ahead separates "ON E: SomeClass" from "ON SomeClass". The two steps skip
    // the name and the colon.
    if (IsIdentifier(Current()) && Next().IsSymbol(":")) {
        variableName = &Current();
        Advance();
        Advance();
    }
    const SourcePosition classPosition = Here();
    const Token& className = ExpectIdentifier();
    const ScriptClass* exceptionClass = library_.FindClass(className.text);
    if (!exceptionClass) {
        FailAt("Unknown exception class: '" + className.spelling + "'", classPosition);
    }
    handler.className = UpperName(exceptionClass->Name());
    ExpectWord("DO");
    // A scope of its own limits the exception variable to this handler. Several handlers can
    // therefore use the same name, and it may hide an outer one without a redeclaration error.
    scopes_.emplace_back();
    if (variableName) {
        auto type = library_.FindType(className.text);
        handler.variable = NewVariable(type, {variableName->line, variableName->column}, nullptr);
        Entry symbol;
        symbol.depth = Depth();
        // The cast relies on NewVariable, which always creates a VariableExpr. Name and node must
        // share this slot, or the body would read a different variable from the one the handler
        // holds.
        symbol.slot = static_cast<const VariableExpr&>(*handler.variable).Slot();
        symbol.type = type;
        Declare(*variableName, symbol);
    }
    handler.body = ParseStatement();
    scopes_.pop_back();
    return handler;
}

StmtPtr Parser::ParseRaise()
{
    const SourcePosition position = Here();
    ExpectWord("RAISE");
    // These tokens can follow a statement, so no expression comes after RAISE. ELSE is among them
    // for "IF a THEN RAISE ELSE b".
    if (Current().IsSymbol(";") || Current().IsWord("END") || Current().IsWord("ELSE") ||
        Current().IsWord("EXCEPT") || Current().IsWord("FINALLY") || Current().IsWord("UNTIL")) {
        if (Context().handlers == 0) {
            FailAt("Re-raising an exception only allowed in exception handler", position);
        }
        return std::make_unique<RaiseStmt>(position, nullptr);
    }
    return std::make_unique<RaiseStmt>(position, ParseExpression());
}

StmtPtr Parser::ParseWith()
{
    const SourcePosition position = Here();
    ExpectWord("WITH");
    std::vector<std::pair<ExprPtr, ExprPtr>> bindings;
    std::vector<WithScope>& withs = Context().withs;
    const std::size_t outerCount = withs.size();
    do {
        const ExprPtr object = ParseExpression();
        // The hidden variable is never declared under a name, so script code cannot refer to it.
        // It takes a slot of the current routine and is paired with the object expression.
        const ExprPtr hidden = NewVariable(library_.FindType("Variant"), object->Position(), nullptr);
        bindings.emplace_back(hidden, object);
        // Added before the next object is parsed, so in "WITH a, b DO" the scope of a is already
        // open while b is read.
        withs.push_back(WithScope{hidden, object->StaticClass()});
    } while (Accept(","));
    ExpectWord("DO");
    StmtPtr body = ParseStatement();
    // Drops just the scopes added here: with one outer scope and two objects, the list goes from
    // three back to one.
    Context().withs.resize(outerCount);
    return std::make_unique<WithStmt>(position, std::move(bindings), std::move(body));
}

} // namespace almanest::script::parser
