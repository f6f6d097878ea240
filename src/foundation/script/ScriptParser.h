// The parser behind CompileScript: recursive descent over the tokens that resolves every name while it reads
// (Pascal declares before use), so that undeclared names are compile errors with their position. Its parts
// live in ScriptParser.cpp (tokens and scopes), ScriptParseDeclarations.cpp, ScriptParseStatements.cpp and
// ScriptParseExpressions.cpp.
#pragma once

#include "foundation/script/ScriptCompiler.h"
#include "foundation/script/ScriptLexer.h"
#include "foundation/script/ScriptTree.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace almanest::script::parser {

// Deeper nesting of statements or expressions is refused, so that neither compiling nor running a hostile
// script can exhaust the host's stack.
inline constexpr int kMaxNesting = 200;
inline constexpr std::size_t kMaxArrayDimensions = 16;
// `uses` files including further files.
inline constexpr int kMaxUsesDepth = 8;

bool IsReservedWord(std::string_view upperName);
// Whether objects of the class have a member of that name (Free and ClassName included).
bool HasMember(const ScriptClass& scriptClass, std::string_view upperName);
const LiteralExpr* AsLiteral(const ExprPtr& expr);

// What a name stands for in a scope of the script.
struct Entry {
    enum class Kind { Variable, Constant, Routine, Type };
    Kind kind = Kind::Variable;
    int depth = 0;
    std::size_t slot = 0;
    TypePtr type;
    bool byReference = false;
    Value value;
    ScriptRoutine* routine = nullptr;
    bool forward = false;
};

struct Scope {
    std::map<std::string, Entry, std::less<>> names;
};

struct WithScope {
    ExprPtr object;
    const ScriptClass* staticClass = nullptr;
};

// What the parser tracks for the routine (or main program) it is inside.
struct RoutineContext {
    ScriptRoutine* routine = nullptr; // nil for the main program
    std::vector<WithScope> withs;
    int loops = 0;
    int handlers = 0;
};

class Parser {
public:
    Parser(std::string_view source, const ScriptLibrary& library, const ScriptUsesResolver& uses);
    std::shared_ptr<const ScriptProgram> ParseProgram();
    ScriptSignature ParseHostRoutine();
    PropertyDeclaration ParseHostProperty();

private:
    // Reading tokens and reporting errors (ScriptParser.cpp).

    const Token& Current() const { return tokens_[pos_]; }
    const Token& Next() const { return tokens_[std::min(pos_ + 1, tokens_.size() - 1)]; }
    SourcePosition Here() const { return {Current().line, Current().column}; }
    void Advance();
    [[noreturn]] void Fail(const std::string& message) const { FailAt(message, Here()); }
    [[noreturn]] void FailAt(const std::string& message, SourcePosition position) const;
    bool Accept(std::string_view symbol);
    bool Word(std::string_view word);
    void Expect(std::string_view symbol);
    void ExpectWord(std::string_view word);
    void ExpectEnd() const;
    bool IsIdentifier(const Token& token) const;
    const Token& ExpectIdentifier();

    // Guards one level of statement or expression nesting.
    class NestingGuard {
    public:
        explicit NestingGuard(Parser& parser) : parser_(parser)
        {
            if (++parser_.nesting_ > kMaxNesting) {
                parser_.Fail("Nesting too deep");
            }
        }
        ~NestingGuard() { --parser_.nesting_; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;

    private:
        Parser& parser_;
    };

    // Scopes of names and variable slots (ScriptParser.cpp).

    RoutineContext& Context() { return contexts_.back(); }
    int Depth() const { return contexts_.back().routine ? contexts_.back().routine->depth : 0; }
    std::size_t NewSlot();
    void Declare(const Token& name, Entry symbol);
    const Entry* FindSymbol(std::string_view upperName) const;
    ExprPtr NewVariable(const TypePtr& type, SourcePosition position,
                        std::vector<std::pair<std::size_t, TypePtr>>* locals);
    std::vector<std::pair<std::size_t, TypePtr>>& Locals();
    std::vector<StmtPtr>& Initializers();

    // Declarations (ScriptParseDeclarations.cpp).

    std::shared_ptr<const ScriptProgram> ParseProgramParts();
    void ParseUses(int usesDepth);
    void IncludeUsedFile(const std::string& fileName, SourcePosition position, int usesDepth);

    // A used file: its declarations join the script's; its main block runs before the script's.
    void ParseUsedFile(int usesDepth);
    void ParseDeclarations();
    void ParseVarSection();
    ExprPtr DeclareVariable(const Token& name, const TypePtr& type, const ExprPtr& initial);
    void ParseConstSection();

    // An array constant is written (a, b, c), nested for several dimensions.
    void ParseTypedConstValue(const ExprPtr& target, const TypePtr& type);
    Value ParseConstantValue();
    std::int64_t ParseOrdinalConstant();
    void ParseTypeSection();
    TypePtr ParseEnumType(const std::string& name);
    TypePtr ParseType();
    TypePtr ParseArrayType();
    std::vector<ScriptParam> ParseParameters();
    std::vector<ScriptParam> ParseParameterList(std::string_view open, std::string_view close);
    void ParseRoutine();
    ScriptRoutine* NewRoutine(const Token& name, SourcePosition position);
    void ParseRoutineBody(ScriptRoutine& routine);
    void CheckForwardsDefined() const;

    // Statements (ScriptParseStatements.cpp).

    StmtPtr ParseCompound();
    std::vector<StmtPtr> ParseStatementList();
    StmtPtr ParseStatement();

    // Exit, Exit(value), Break and Continue; nothing when the name is none of them.
    StmtPtr ParseJump();
    StmtPtr ParseAssignmentOrCall();
    static bool IsAssignable(const Expr& expr);
    StmtPtr ParseIf();
    StmtPtr ParseCase();
    StmtPtr ParseFor();
    StmtPtr ParseLoopBody();
    StmtPtr ParseWhile();
    StmtPtr ParseRepeat();
    StmtPtr ParseTry();
    TryExceptStmt::Handler ParseHandler();
    StmtPtr ParseRaise();
    StmtPtr ParseWith();

    // Expressions (ScriptParseExpressions.cpp).

    ExprPtr ParseExpression();
    const ScriptClass& ExpectClassName();
    std::optional<Operator> RelationalOperator() const;
    ExprPtr ParseSimpleExpression();
    ExprPtr ParseTerm();
    ExprPtr ParseFactor();
    ExprPtr ParseSetConstructor();

    // Operations on constants are computed while compiling, so constants can be expressions.
    ExprPtr MakeBinary(SourcePosition position, Operator op, ExprPtr left, ExprPtr right);
    ExprPtr MakeUnary(SourcePosition position, Operator op, ExprPtr operand);

    // Names with their calls, members and indexes (ScriptParseExpressions.cpp).

    std::vector<ExprPtr> ParseArguments(std::string_view open, std::string_view close);
    std::vector<ExprPtr> ParseIndexes();
    MemberSelector ParseSelectorTail(const Token& name);
    ExprPtr ParseSelectors(ExprPtr expr);
    ExprPtr ParseDesignator(bool statementStart);
    bool LibraryKnows(std::string_view upperName) const;

    // A name outside `with`: its arguments in parentheses are read here.
    ExprPtr ParseName(const Token& name, SourcePosition position, bool statementStart);
    ExprPtr ParseConstructor(const Token& className, SourcePosition position);
    ExprPtr ResolveName(const Token& name, SourcePosition position, bool statementStart,
                        std::vector<ExprPtr> args);
    ExprPtr MakeCast(const TypePtr& type, std::vector<ExprPtr> args, SourcePosition position);

    // Inside a function, `Name := value` sets its result.
    ExprPtr MakeScriptCall(ScriptRoutine& routine, std::vector<ExprPtr> args, SourcePosition position,
                           bool statementStart);
    void CheckArguments(const std::vector<ScriptParam>& params, const std::vector<ExprPtr>& args,
                        SourcePosition position) const;

    // [a, b] passed to an "array of ..." parameter is a list of values, not a set.
    static void WrapOpenArrays(const std::vector<ScriptParam>& params, std::vector<ExprPtr>& args);

    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    const ScriptLibrary& library_;
    const ScriptUsesResolver& uses_;
    std::shared_ptr<ScriptProgram> program_;
    std::vector<Scope> scopes_;
    std::vector<RoutineContext> contexts_;
    std::set<std::string> included_;
    int nesting_ = 0;
};

} // namespace almanest::script::parser
