// Compiles GBK script source into a program tree: a recursive-descent parser that resolves every name while
// it reads (Pascal declares before use), so that undeclared names are compile errors with their position.
#include "foundation/script/ScriptCompiler.h"

#include "foundation/script/ScriptError.h"
#include "foundation/script/ScriptLexer.h"
#include "foundation/script/ScriptTree.h"

#include <set>

namespace almanest::script {
namespace {

// Deeper nesting of statements or expressions is refused, so that neither compiling nor running a hostile
// script can exhaust the host's stack.
constexpr int kMaxNesting = 200;
constexpr std::size_t kMaxArrayDimensions = 16;
// `uses` files including further files.
constexpr int kMaxUsesDepth = 8;

const std::set<std::string, std::less<>> kReservedWords = {
    "AND",    "ARRAY", "AS",     "BEGIN",     "CASE",    "CLASS",    "CONST",   "CONSTRUCTOR", "DESTRUCTOR",
    "DIV",    "DO",    "DOWNTO", "ELSE",      "END",     "EXCEPT",   "FINALLY", "FOR",         "FUNCTION",
    "GOTO",   "IF",    "IN",     "INHERITED", "IS",      "LABEL",    "MOD",     "NIL",         "NOT",
    "OBJECT", "OF",    "OR",     "PROCEDURE", "PROGRAM", "PROPERTY", "RAISE",   "RECORD",      "REPEAT",
    "SET",    "SHL",   "SHR",    "THEN",      "TO",      "TRY",      "TYPE",    "UNTIL",       "USES",
    "VAR",    "WHILE", "WITH",   "XOR"};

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

bool HasMember(const ScriptClass& scriptClass, std::string_view upperName)
{
    return upperName == "FREE" || upperName == "CLASSNAME" || scriptClass.FindMethod(upperName) ||
           scriptClass.FindProperty(upperName);
}

const LiteralExpr* AsLiteral(const ExprPtr& expr)
{
    return dynamic_cast<const LiteralExpr*>(expr.get());
}

class Parser {
public:
    Parser(std::string_view source, const ScriptLibrary& library, const ScriptUsesResolver& uses)
        : tokens_(TokenizeScript(source)), library_(library), uses_(uses)
    {
        program_ = std::make_shared<ScriptProgram>();
        program_->library = &library;
        scopes_.emplace_back();
        contexts_.emplace_back();
    }

    std::shared_ptr<const ScriptProgram> ParseProgram()
    {
        if (Word("PROGRAM")) {
            ExpectIdentifier();
            Expect(";");
        }
        ParseUses(0);
        ParseDeclarations();
        if (Current().IsWord("BEGIN")) {
            program_->main = ParseCompound();
            // Whatever follows the final "end." is ignored.
            Expect(".");
        } else if (Current().kind != TokenKind::End) {
            Fail("'BEGIN' expected");
        }
        CheckForwardsDefined();
        return program_;
    }

    ScriptSignature ParseHostRoutine()
    {
        const bool isFunction = Word("FUNCTION");
        if (!isFunction && !Word("PROCEDURE") && !Word("CONSTRUCTOR")) {
            Fail("'function' or 'procedure' expected");
        }
        ScriptSignature signature;
        signature.name = ExpectIdentifier().spelling;
        signature.params = ParseParameters();
        if (isFunction) {
            Expect(":");
            signature.result = ParseType();
        }
        Accept(";");
        ExpectEnd();
        return signature;
    }

    PropertyDeclaration ParseHostProperty()
    {
        ExpectWord("PROPERTY");
        PropertyDeclaration declaration;
        declaration.name = ExpectIdentifier().spelling;
        if (Current().IsSymbol("[")) {
            declaration.indexParams = ParseParameterList("[", "]");
        }
        Expect(":");
        declaration.type = ParseType();
        if (Accept(";") && Current().IsWord("DEFAULT")) {
            Advance();
            declaration.isDefault = true;
            Accept(";");
        }
        ExpectEnd();
        return declaration;
    }

private:
    // ---- tokens ----

    const Token& Current() const { return tokens_[pos_]; }
    const Token& Next() const { return tokens_[std::min(pos_ + 1, tokens_.size() - 1)]; }
    SourcePosition Here() const { return {Current().line, Current().column}; }
    void Advance()
    {
        if (pos_ + 1 < tokens_.size()) {
            ++pos_;
        }
    }

    [[noreturn]] void Fail(const std::string& message) const { FailAt(message, Here()); }
    [[noreturn]] void FailAt(const std::string& message, SourcePosition position) const
    {
        throw ScriptCompileError(message, position.line, position.column);
    }

    bool Accept(std::string_view symbol)
    {
        if (Current().IsSymbol(symbol)) {
            Advance();
            return true;
        }
        return false;
    }
    bool Word(std::string_view word)
    {
        if (Current().IsWord(word)) {
            Advance();
            return true;
        }
        return false;
    }
    void Expect(std::string_view symbol)
    {
        if (!Accept(symbol)) {
            Fail("'" + std::string(symbol) + "' expected");
        }
    }
    void ExpectWord(std::string_view word)
    {
        if (!Word(word)) {
            Fail("'" + std::string(word) + "' expected");
        }
    }
    void ExpectEnd() const
    {
        if (Current().kind != TokenKind::End) {
            Fail("End of declaration expected");
        }
    }
    bool IsIdentifier(const Token& token) const
    {
        return token.kind == TokenKind::Identifier && !kReservedWords.count(token.text);
    }
    const Token& ExpectIdentifier()
    {
        if (!IsIdentifier(Current())) {
            Fail("Identifier expected");
        }
        const Token& token = Current();
        Advance();
        return token;
    }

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

    // ---- scopes ----

    RoutineContext& Context() { return contexts_.back(); }
    int Depth() const { return contexts_.back().routine ? contexts_.back().routine->depth : 0; }
    std::size_t NewSlot()
    {
        ScriptRoutine* routine = Context().routine;
        return routine ? routine->slotCount++ : program_->globalSlotCount++;
    }

    void Declare(const Token& name, Entry symbol)
    {
        auto& names = scopes_.back().names;
        if (names.count(name.text)) {
            FailAt("Identifier redeclared: '" + name.spelling + "'", {name.line, name.column});
        }
        names.emplace(name.text, std::move(symbol));
    }

    const Entry* FindSymbol(std::string_view upperName) const
    {
        for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
            if (const auto it = scope->names.find(upperName); it != scope->names.end()) {
                return &it->second;
            }
        }
        return nullptr;
    }

    ExprPtr NewVariable(const TypePtr& type, SourcePosition position,
                        std::vector<std::pair<std::size_t, TypePtr>>* locals)
    {
        const std::size_t slot = NewSlot();
        if (locals) {
            locals->emplace_back(slot, type);
        }
        return std::make_shared<VariableExpr>(position, Depth(), slot, type, false);
    }

    std::vector<std::pair<std::size_t, TypePtr>>& Locals()
    {
        return Context().routine ? Context().routine->locals : program_->globals;
    }
    std::vector<StmtPtr>& Initializers()
    {
        return Context().routine ? Context().routine->initializers : program_->initializers;
    }

    // ---- declarations ----

    void ParseUses(int usesDepth)
    {
        if (!Word("USES")) {
            return;
        }
        do {
            if (Current().kind != TokenKind::String) {
                Fail("File name expected");
            }
            const std::string fileName = Current().text;
            const SourcePosition position = Here();
            Advance();
            IncludeUsedFile(fileName, position, usesDepth);
        } while (Accept(","));
        Expect(";");
    }

    void IncludeUsedFile(const std::string& fileName, SourcePosition position, int usesDepth)
    {
        if (!included_.insert(UpperName(fileName)).second) {
            return;
        }
        const std::optional<std::string> text = uses_ ? uses_(fileName) : std::nullopt;
        if (!text) {
            FailAt("File not found: '" + fileName + "'", position);
        }
        if (usesDepth >= kMaxUsesDepth) {
            FailAt("Too many nested uses", position);
        }
        std::vector<Token> saved = std::move(tokens_);
        const std::size_t savedPos = pos_;
        try {
            tokens_ = TokenizeScript(*text);
            pos_ = 0;
            ParseUsedFile(usesDepth);
        } catch (const ScriptCompileError& error) {
            throw ScriptCompileError(fileName + ": " + error.what(), error.Line(), error.Column());
        }
        tokens_ = std::move(saved);
        pos_ = savedPos;
    }

    // A used file: its declarations join the script's; its main block runs before the script's.
    void ParseUsedFile(int usesDepth)
    {
        if (Word("PROGRAM") || Word("UNIT")) {
            ExpectIdentifier();
            Expect(";");
        }
        ParseUses(usesDepth + 1);
        ParseDeclarations();
        if (Current().IsWord("BEGIN")) {
            program_->initializers.push_back(ParseCompound());
            Expect(".");
        }
        if (Current().kind != TokenKind::End) {
            Fail("'BEGIN' expected");
        }
    }

    void ParseDeclarations()
    {
        for (;;) {
            if (Word("VAR")) {
                ParseVarSection();
            } else if (Word("CONST")) {
                ParseConstSection();
            } else if (Word("TYPE")) {
                ParseTypeSection();
            } else if (Current().IsWord("PROCEDURE") || Current().IsWord("FUNCTION")) {
                ParseRoutine();
            } else {
                return;
            }
        }
    }

    void ParseVarSection()
    {
        do {
            std::vector<Token> names{ExpectIdentifier()};
            while (Accept(",")) {
                names.push_back(ExpectIdentifier());
            }
            Expect(":");
            const TypePtr type = ParseType();
            ExprPtr initial;
            if (Accept("=")) {
                initial = ParseExpression();
            }
            Expect(";");
            for (const Token& name : names) {
                DeclareVariable(name, type, initial);
            }
        } while (IsIdentifier(Current()));
    }

    void DeclareVariable(const Token& name, const TypePtr& type, const ExprPtr& initial)
    {
        const SourcePosition position{name.line, name.column};
        const ExprPtr variable = NewVariable(type, position, &Locals());
        Entry symbol;
        symbol.depth = Depth();
        symbol.slot = Locals().back().first;
        symbol.type = type;
        Declare(name, symbol);
        if (initial) {
            Initializers().push_back(std::make_unique<AssignStmt>(position, variable, initial));
        }
    }

    void ParseConstSection()
    {
        do {
            const Token& name = ExpectIdentifier();
            if (Accept(":")) {
                const TypePtr type = ParseType();
                Expect("=");
                const SourcePosition position{name.line, name.column};
                const ExprPtr variable = NewVariable(type, position, &Locals());
                Entry symbol;
                symbol.depth = Depth();
                symbol.slot = Locals().back().first;
                symbol.type = type;
                Declare(name, symbol);
                ParseTypedConstValue(variable, type);
            } else {
                Expect("=");
                Entry symbol;
                symbol.kind = Entry::Kind::Constant;
                symbol.value = ParseConstantValue();
                Declare(name, symbol);
            }
            Expect(";");
        } while (IsIdentifier(Current()));
    }

    // An array constant is written (a, b, c), nested for several dimensions.
    void ParseTypedConstValue(const ExprPtr& target, const TypePtr& type)
    {
        const SourcePosition position = Here();
        if (type->kind != TypeKind::Array || type->dynamicArray) {
            Initializers().push_back(std::make_unique<AssignStmt>(position, target, ParseExpression()));
            return;
        }
        Expect("(");
        for (std::int64_t index = type->low; index <= type->high; ++index) {
            if (index > type->low) {
                Expect(",");
            }
            const ExprPtr indexExpr = std::make_shared<LiteralExpr>(Here(), Value(index));
            const ExprPtr element =
                std::make_shared<IndexExpr>(Here(), target, std::vector<ExprPtr>{indexExpr});
            ParseTypedConstValue(element, type->element);
        }
        Expect(")");
    }

    Value ParseConstantValue()
    {
        const SourcePosition position = Here();
        const ExprPtr expr = ParseExpression();
        if (const auto* set = dynamic_cast<const SetExpr*>(expr.get())) {
            if (const std::optional<Value> folded = set->FoldConstant()) {
                return *folded;
            }
        }
        const LiteralExpr* literal = AsLiteral(expr);
        if (!literal) {
            FailAt("Constant expression expected", position);
        }
        return literal->Constant();
    }

    std::int64_t ParseOrdinalConstant()
    {
        const SourcePosition position = Here();
        const Value value = ParseConstantValue();
        try {
            return OrdinalOf(value);
        } catch (const ScriptException&) {
            FailAt("Ordinal constant expected", position);
        }
    }

    void ParseTypeSection()
    {
        do {
            const Token& name = ExpectIdentifier();
            Expect("=");
            TypePtr type = Current().IsSymbol("(") ? ParseEnumType(name.spelling) : ParseType();
            Expect(";");
            Entry symbol;
            symbol.kind = Entry::Kind::Type;
            symbol.type = std::move(type);
            Declare(name, symbol);
        } while (IsIdentifier(Current()));
    }

    TypePtr ParseEnumType(const std::string& name)
    {
        Expect("(");
        auto type = std::make_shared<ScriptType>();
        type->kind = TypeKind::Enum;
        type->name = name;
        do {
            const Token& valueName = ExpectIdentifier();
            Entry symbol;
            symbol.kind = Entry::Kind::Constant;
            symbol.value = Value(static_cast<std::int64_t>(type->enumNames.size()));
            Declare(valueName, symbol);
            type->enumNames.push_back(valueName.spelling);
        } while (Accept(","));
        Expect(")");
        if (type->enumNames.size() > 256) {
            Fail("Too many enumeration values");
        }
        return type;
    }

    TypePtr ParseType()
    {
        NestingGuard guard(*this);
        const SourcePosition position = Here();
        if (Word("ARRAY")) {
            return ParseArrayType();
        }
        if (Word("SET")) {
            ExpectWord("OF");
            auto type = std::make_shared<ScriptType>();
            type->kind = TypeKind::Set;
            type->name = "set";
            type->element = ParseType();
            return type;
        }
        if (Current().IsWord("RECORD") || Current().IsWord("CLASS") || Current().IsSymbol("^")) {
            Fail("Records, classes and pointers are not supported");
        }
        const Token& name = Current();
        if (name.kind != TokenKind::Identifier) {
            Fail("Type expected");
        }
        Advance();
        TypePtr type;
        if (const Entry* symbol = FindSymbol(name.text); symbol && symbol->kind == Entry::Kind::Type) {
            type = symbol->type;
        } else {
            type = library_.FindType(name.text);
        }
        if (!type) {
            FailAt("Unknown type: '" + name.spelling + "'", position);
        }
        if (type->kind == TypeKind::String && Accept("[")) {
            ParseOrdinalConstant();
            Expect("]");
        }
        return type;
    }

    TypePtr ParseArrayType()
    {
        if (!Accept("[")) {
            ExpectWord("OF");
            auto type = std::make_shared<ScriptType>();
            type->kind = TypeKind::Array;
            type->name = "array";
            type->dynamicArray = true;
            type->element = Word("CONST") ? library_.FindType("Variant") : ParseType();
            return type;
        }
        std::vector<std::pair<std::int64_t, std::int64_t>> bounds;
        do {
            const SourcePosition position = Here();
            const std::int64_t low = ParseOrdinalConstant();
            Expect("..");
            const std::int64_t high = ParseOrdinalConstant();
            if (high < low) {
                FailAt("Low bound exceeds high bound", position);
            }
            bounds.emplace_back(low, high);
            if (bounds.size() > kMaxArrayDimensions) {
                FailAt("Too many array dimensions", position);
            }
        } while (Accept(","));
        Expect("]");
        ExpectWord("OF");
        TypePtr element = ParseType();
        for (auto bound = bounds.rbegin(); bound != bounds.rend(); ++bound) {
            auto type = std::make_shared<ScriptType>();
            type->kind = TypeKind::Array;
            type->name = "array";
            type->low = bound->first;
            type->high = bound->second;
            type->element = std::move(element);
            element = std::move(type);
        }
        return element;
    }

    std::vector<ScriptParam> ParseParameters()
    {
        if (!Current().IsSymbol("(")) {
            return {};
        }
        return ParseParameterList("(", ")");
    }

    std::vector<ScriptParam> ParseParameterList(std::string_view open, std::string_view close)
    {
        Expect(open);
        std::vector<ScriptParam> params;
        std::vector<SourcePosition> positions;
        if (Accept(close)) {
            return params;
        }
        do {
            ParamMode mode = ParamMode::Value;
            if (Word("VAR")) {
                mode = ParamMode::Var;
            } else if (Word("CONST")) {
                mode = ParamMode::Const;
            } else if (Current().IsWord("OUT") && IsIdentifier(Next())) {
                Advance();
                mode = ParamMode::Out;
            }
            std::vector<std::string> names;
            do {
                positions.push_back(Here());
                names.push_back(ExpectIdentifier().spelling);
            } while (Accept(","));
            TypePtr type = library_.FindType("Variant");
            if (Accept(":")) {
                type = ParseType();
            }
            std::optional<Value> defaultValue;
            if (Current().IsSymbol("=") && (mode == ParamMode::Var || mode == ParamMode::Out)) {
                Fail("A var parameter cannot have a default value");
            }
            if (Accept("=")) {
                defaultValue = ParseConstantValue();
            }
            for (std::string& name : names) {
                params.push_back(ScriptParam{std::move(name), mode, type, defaultValue});
            }
        } while (Accept(";"));
        Expect(close);
        for (std::size_t i = 1; i < params.size(); ++i) {
            if (params[i - 1].defaultValue && !params[i].defaultValue) {
                FailAt("Default parameter '" + params[i].name + "' must be last", positions[i]);
            }
        }
        return params;
    }

    void ParseRoutine()
    {
        const bool isFunction = Current().IsWord("FUNCTION");
        Advance();
        const Token& name = ExpectIdentifier();
        const SourcePosition position{name.line, name.column};
        Entry* existing = nullptr;
        if (auto it = scopes_.back().names.find(name.text); it != scopes_.back().names.end()) {
            existing = &it->second;
            if (existing->kind != Entry::Kind::Routine || !existing->forward) {
                FailAt("Identifier redeclared: '" + name.spelling + "'", position);
            }
        }
        ScriptSignature signature;
        signature.name = name.spelling;
        const bool omitsHeader = existing && Current().IsSymbol(";");
        signature.params = ParseParameters();
        if (isFunction && !omitsHeader) {
            Expect(":");
            signature.result = ParseType();
        }
        Expect(";");
        ScriptRoutine* routine = existing ? existing->routine : NewRoutine(name, position);
        if (!omitsHeader) {
            routine->signature = std::move(signature);
        }
        if (Word("FORWARD")) {
            Expect(";");
            scopes_.back().names.at(name.text).forward = true;
            return;
        }
        scopes_.back().names.at(name.text).forward = false;
        ParseRoutineBody(*routine);
    }

    ScriptRoutine* NewRoutine(const Token& name, SourcePosition position)
    {
        auto routine = std::make_unique<ScriptRoutine>();
        routine->position = position;
        routine->depth = Depth() + 1;
        ScriptRoutine* raw = routine.get();
        program_->routines.push_back(std::move(routine));
        if (Depth() == 0) {
            program_->topLevel.emplace(name.text, raw);
        }
        Entry symbol;
        symbol.kind = Entry::Kind::Routine;
        symbol.routine = raw;
        Declare(name, symbol);
        return raw;
    }

    void ParseRoutineBody(ScriptRoutine& routine)
    {
        contexts_.push_back(RoutineContext{&routine, {}, 0, 0});
        scopes_.emplace_back();
        routine.slotCount = 0;
        for (const ScriptParam& param : routine.signature.params) {
            Entry symbol;
            symbol.depth = routine.depth;
            symbol.slot = routine.slotCount++;
            symbol.type = param.type;
            symbol.byReference = param.IsReference();
            scopes_.back().names.insert_or_assign(UpperName(param.name), symbol);
        }
        if (routine.signature.result) {
            routine.resultSlot = routine.slotCount++;
            routine.locals.emplace_back(routine.resultSlot, routine.signature.result);
            Entry result;
            result.depth = routine.depth;
            result.slot = routine.resultSlot;
            result.type = routine.signature.result;
            scopes_.back().names.insert_or_assign("RESULT", result);
        }
        ParseDeclarations();
        if (!Current().IsWord("BEGIN")) {
            Fail("'BEGIN' expected");
        }
        routine.body = ParseCompound();
        Expect(";");
        CheckForwardsDefined();
        scopes_.pop_back();
        contexts_.pop_back();
    }

    void CheckForwardsDefined() const
    {
        for (const auto& [name, symbol] : scopes_.back().names) {
            if (symbol.kind == Entry::Kind::Routine && symbol.forward) {
                FailAt("Unsatisfied forward declaration: '" + symbol.routine->signature.name + "'",
                       symbol.routine->position);
            }
        }
    }

    // ---- statements ----

    StmtPtr ParseCompound()
    {
        const SourcePosition position = Here();
        ExpectWord("BEGIN");
        std::vector<StmtPtr> statements = ParseStatementList();
        ExpectWord("END");
        return std::make_unique<CompoundStmt>(position, std::move(statements));
    }

    std::vector<StmtPtr> ParseStatementList()
    {
        std::vector<StmtPtr> statements;
        for (;;) {
            statements.push_back(ParseStatement());
            if (!Accept(";")) {
                return statements;
            }
        }
    }

    StmtPtr ParseStatement()
    {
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
            if (!FindSymbol(token.text)) {
                if (StmtPtr jump = ParseJump()) {
                    return jump;
                }
            }
            if (IsIdentifier(token)) {
                return ParseAssignmentOrCall();
            }
        }
        if (token.IsSymbol(";") || token.IsWord("END") || token.IsWord("UNTIL") || token.IsWord("EXCEPT") ||
            token.IsWord("FINALLY") || token.IsWord("ELSE") || token.kind == TokenKind::End) {
            return std::make_unique<EmptyStmt>(position);
        }
        Fail("Statement expected");
    }

    // Exit, Exit(value), Break and Continue; nothing when the name is none of them.
    StmtPtr ParseJump()
    {
        const Token& token = Current();
        const SourcePosition position = Here();
        if (token.text == "BREAK" || token.text == "CONTINUE") {
            if (Context().loops == 0) {
                Fail("BREAK or CONTINUE outside of loop");
            }
            Advance();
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
            if (!routine || !routine->signature.result) {
                FailAt("Exit with a value outside a function", position);
            }
            result = std::make_shared<VariableExpr>(position, routine->depth, routine->resultSlot,
                                                    routine->signature.result, false);
            value = ParseExpression();
            Expect(")");
        }
        return std::make_unique<JumpStmt>(position, Flow::Exit, std::move(result), std::move(value));
    }

    StmtPtr ParseAssignmentOrCall()
    {
        const SourcePosition position = Here();
        const ExprPtr target = ParseDesignator(true);
        if (Accept(":=")) {
            if (!IsAssignable(*target)) {
                FailAt("Left side cannot be assigned to", position);
            }
            return std::make_unique<AssignStmt>(position, target, ParseExpression());
        }
        if (dynamic_cast<const VariableExpr*>(target.get()) ||
            dynamic_cast<const LiteralExpr*>(target.get()) || dynamic_cast<const CastExpr*>(target.get())) {
            FailAt("Statement expected, but expression found", position);
        }
        return std::make_unique<CallStmt>(position, target);
    }

    static bool IsAssignable(const Expr& expr)
    {
        return dynamic_cast<const VariableExpr*>(&expr) || dynamic_cast<const IndexExpr*>(&expr) ||
               dynamic_cast<const MemberExpr*>(&expr) || dynamic_cast<const WithLookupExpr*>(&expr);
    }

    StmtPtr ParseIf()
    {
        const SourcePosition position = Here();
        ExpectWord("IF");
        ExprPtr condition = ParseExpression();
        ExpectWord("THEN");
        StmtPtr thenPart = ParseStatement();
        StmtPtr elsePart;
        if (Word("ELSE")) {
            elsePart = ParseStatement();
        }
        return std::make_unique<IfStmt>(position, std::move(condition), std::move(thenPart),
                                        std::move(elsePart));
    }

    StmtPtr ParseCase()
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
                CaseStmt::Label label{ParseConstantValue(), std::nullopt};
                if (Accept("..")) {
                    label.last = ParseConstantValue();
                }
                branch.labels.push_back(std::move(label));
            } while (Accept(","));
            Expect(":");
            branch.body = ParseStatement();
            branches.push_back(std::move(branch));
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

    StmtPtr ParseFor()
    {
        const SourcePosition position = Here();
        ExpectWord("FOR");
        const SourcePosition variablePosition = Here();
        ExprPtr variable = ParseDesignator(false);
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
        return std::make_unique<ForStmt>(position, std::move(variable), std::move(from), std::move(to),
                                         downTo, std::move(body));
    }

    StmtPtr ParseLoopBody()
    {
        ++Context().loops;
        StmtPtr body = ParseStatement();
        --Context().loops;
        return body;
    }

    StmtPtr ParseWhile()
    {
        const SourcePosition position = Here();
        ExpectWord("WHILE");
        ExprPtr condition = ParseExpression();
        ExpectWord("DO");
        return std::make_unique<WhileStmt>(position, std::move(condition), ParseLoopBody());
    }

    StmtPtr ParseRepeat()
    {
        const SourcePosition position = Here();
        ExpectWord("REPEAT");
        ++Context().loops;
        std::vector<StmtPtr> statements = ParseStatementList();
        --Context().loops;
        ExpectWord("UNTIL");
        StmtPtr body = std::make_unique<CompoundStmt>(position, std::move(statements));
        return std::make_unique<RepeatStmt>(position, std::move(body), ParseExpression());
    }

    StmtPtr ParseTry()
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
        ++Context().handlers;
        std::vector<TryExceptStmt::Handler> handlers;
        StmtPtr handlerBody;
        if (Current().IsWord("ON")) {
            while (Current().IsWord("ON")) {
                handlers.push_back(ParseHandler());
                Accept(";");
            }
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

    TryExceptStmt::Handler ParseHandler()
    {
        ExpectWord("ON");
        TryExceptStmt::Handler handler;
        const Token* variableName = nullptr;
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
        scopes_.emplace_back();
        if (variableName) {
            auto type = library_.FindType(className.text);
            handler.variable = NewVariable(type, {variableName->line, variableName->column}, nullptr);
            Entry symbol;
            symbol.depth = Depth();
            symbol.slot = static_cast<const VariableExpr&>(*handler.variable).Slot();
            symbol.type = type;
            Declare(*variableName, symbol);
        }
        handler.body = ParseStatement();
        scopes_.pop_back();
        return handler;
    }

    StmtPtr ParseRaise()
    {
        const SourcePosition position = Here();
        ExpectWord("RAISE");
        if (Current().IsSymbol(";") || Current().IsWord("END") || Current().IsWord("ELSE") ||
            Current().IsWord("EXCEPT") || Current().IsWord("FINALLY") || Current().IsWord("UNTIL")) {
            if (Context().handlers == 0) {
                FailAt("Re-raising an exception only allowed in exception handler", position);
            }
            return std::make_unique<RaiseStmt>(position, nullptr);
        }
        return std::make_unique<RaiseStmt>(position, ParseExpression());
    }

    StmtPtr ParseWith()
    {
        const SourcePosition position = Here();
        ExpectWord("WITH");
        std::vector<std::pair<ExprPtr, ExprPtr>> bindings;
        std::vector<WithScope>& withs = Context().withs;
        const std::size_t outerCount = withs.size();
        do {
            const ExprPtr object = ParseExpression();
            const ExprPtr hidden = NewVariable(library_.FindType("Variant"), object->Position(), nullptr);
            bindings.emplace_back(hidden, object);
            withs.push_back(WithScope{hidden, object->StaticClass()});
        } while (Accept(","));
        ExpectWord("DO");
        StmtPtr body = ParseStatement();
        Context().withs.resize(outerCount);
        return std::make_unique<WithStmt>(position, std::move(bindings), std::move(body));
    }

    // ---- expressions ----

    ExprPtr ParseExpression()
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
                left =
                    std::make_shared<CastExpr>(position, library_.FindType(ExpectClassName().Name()), left);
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

    const ScriptClass& ExpectClassName()
    {
        const SourcePosition position = Here();
        const Token& name = ExpectIdentifier();
        const ScriptClass* scriptClass = library_.FindClass(name.text);
        if (!scriptClass) {
            FailAt("Class name expected", position);
        }
        return *scriptClass;
    }

    std::optional<Operator> RelationalOperator() const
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

    ExprPtr ParseSimpleExpression()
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

    ExprPtr ParseTerm()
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

    ExprPtr ParseFactor()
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
            return ParseSelectors(std::move(inner));
        }
        if (Current().IsSymbol("[")) {
            return ParseSetConstructor();
        }
        if (Current().IsSymbol("@") || Current().IsSymbol("^")) {
            Fail("Pointers are not supported");
        }
        if (IsIdentifier(token)) {
            return ParseDesignator(false);
        }
        Fail("Expression expected");
    }

    ExprPtr ParseSetConstructor()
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

    // Operations on constants are computed while compiling, so constants can be expressions.
    ExprPtr MakeBinary(SourcePosition position, Operator op, ExprPtr left, ExprPtr right)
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

    ExprPtr MakeUnary(SourcePosition position, Operator op, ExprPtr operand)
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

    // ---- designators: names with their calls, members and indexes ----

    std::vector<ExprPtr> ParseArguments(std::string_view open, std::string_view close)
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

    MemberSelector ParseSelectorTail(const Token& name)
    {
        MemberSelector selector;
        selector.name = name.text;
        selector.spelling = name.spelling;
        if (Current().IsSymbol("(")) {
            selector.args = ParseArguments("(", ")");
        }
        if (Current().IsSymbol("[")) {
            selector.hasIndex = true;
            selector.indexArgs = ParseArguments("[", "]");
        }
        return selector;
    }

    ExprPtr ParseSelectors(ExprPtr expr)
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
                std::vector<ExprPtr> indexes = ParseArguments("[", "]");
                expr = std::make_shared<IndexExpr>(position, std::move(expr), std::move(indexes));
            } else if (Current().IsSymbol("(")) {
                Fail("Missing operator or semicolon");
            } else {
                return expr;
            }
        }
    }

    ExprPtr ParseDesignator(bool statementStart)
    {
        const Token& name = Current();
        const SourcePosition position = Here();
        Advance();
        std::vector<ExprPtr> runtimeWiths;
        for (auto with = Context().withs.rbegin(); with != Context().withs.rend(); ++with) {
            if (!with->staticClass) {
                runtimeWiths.push_back(with->object);
            } else if (HasMember(*with->staticClass, name.text)) {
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
        MemberSelector selector = ParseSelectorTail(name);
        ExprPtr fallback;
        if (FindSymbol(name.text) || LibraryKnows(name.text)) {
            fallback = ResolveName(name, position, statementStart, selector.args);
            if (selector.hasIndex) {
                fallback = std::make_shared<IndexExpr>(position, fallback, selector.indexArgs);
            }
        }
        return ParseSelectors(std::make_shared<WithLookupExpr>(position, std::move(runtimeWiths),
                                                               std::move(selector), fallback));
    }

    bool LibraryKnows(std::string_view upperName) const
    {
        return library_.FindConstant(upperName) || library_.FindRoutine(upperName) ||
               library_.FindClass(upperName) || library_.FindType(upperName);
    }

    // A name outside `with`: its arguments in parentheses are read here.
    ExprPtr ParseName(const Token& name, SourcePosition position, bool statementStart)
    {
        std::vector<ExprPtr> args;
        const bool hasParens = Current().IsSymbol("(");
        const Entry* symbol = FindSymbol(name.text);
        const bool isClass = !symbol && library_.FindClass(name.text);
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

    ExprPtr ParseConstructor(const Token& className, SourcePosition position)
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

    ExprPtr ResolveName(const Token& name, SourcePosition position, bool statementStart,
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
            WrapOpenArrays(routine->signature.params, args);
            return std::make_shared<HostCallExpr>(position, *routine, std::move(args));
        }
        if (TypePtr type = library_.FindType(name.text)) {
            return MakeCast(type, std::move(args), position);
        }
        FailAt("Undeclared identifier: '" + name.spelling + "'", position);
    }

    ExprPtr MakeCast(const TypePtr& type, std::vector<ExprPtr> args, SourcePosition position)
    {
        if (args.size() != 1) {
            FailAt("Expression expected, but type '" + type->name + "' found", position);
        }
        return std::make_shared<CastExpr>(position, type, std::move(args[0]));
    }

    // Inside a function, `Name := value` sets its result.
    ExprPtr MakeScriptCall(ScriptRoutine& routine, std::vector<ExprPtr> args, SourcePosition position,
                           bool statementStart)
    {
        if (statementStart && args.empty() && Current().IsSymbol(":=") && routine.signature.result) {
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

    void CheckArguments(const std::vector<ScriptParam>& params, const std::vector<ExprPtr>& args,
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

    // [a, b] passed to an "array of ..." parameter is a list of values, not a set.
    static void WrapOpenArrays(const std::vector<ScriptParam>& params, std::vector<ExprPtr>& args)
    {
        for (std::size_t i = 0; i < args.size() && i < params.size(); ++i) {
            if (params[i].type->kind == TypeKind::Array && dynamic_cast<const SetExpr*>(args[i].get())) {
                args[i] = std::make_shared<OpenArrayExpr>(std::static_pointer_cast<const SetExpr>(args[i]));
            }
        }
    }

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

} // namespace

std::shared_ptr<const ScriptProgram> CompileScript(std::string_view gbkSource, const ScriptLibrary& library,
                                                   const ScriptUsesResolver& uses)
{
    return Parser(gbkSource, library, uses).ParseProgram();
}

ScriptSignature ParseRoutineDeclaration(std::string_view declaration, const ScriptLibrary& library)
{
    return Parser(declaration, library, {}).ParseHostRoutine();
}

PropertyDeclaration ParsePropertyDeclaration(std::string_view declaration, const ScriptLibrary& library)
{
    return Parser(declaration, library, {}).ParseHostProperty();
}

} // namespace almanest::script
