// The parser's declarations: program heading, uses, var, const, type, routines and their parameters, and
// the declarations hosts register with.
#include "foundation/script/ScriptError.h"
#include "foundation/script/ScriptParser.h"

namespace almanest::script::parser {

std::shared_ptr<const ScriptProgram> Parser::ParseProgram()
{
    // Values computed while compiling raise script errors; they are compile errors here.
    try {
        return ParseProgramParts();
    } catch (const ScriptRuntimeError& error) {
        FailAt(error.what(), Here());
    }
}

// Parses the parts in their fixed order: heading, uses, declarations, main block. A source with
// declarations alone is accepted if they reach the end of the text. Used files share the top
// scope, so forward declarations are checked once here, after the whole program, and a routine
// announced in one file may be defined in a later one.
std::shared_ptr<const ScriptProgram> Parser::ParseProgramParts()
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

// Reads a single declaration such as "function Round(X: Extended): Int64". Only a function carries
// a result type; for procedures and constructors the result stays unset. The closing semicolon is
// optional, but nothing may follow it.
ScriptSignature Parser::ParseHostRoutine()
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

// Reads a declaration such as "property Items[Index: Integer]: Variant; default;". Index
// parameters use the ordinary parameter syntax between brackets, and `default` is recognised only
// after the semicolon that follows the type.
PropertyDeclaration Parser::ParseHostProperty()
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

// Each file is parsed in full the moment its name is met, in the middle of the clause.
// IncludeUsedFile puts the token stream back, so the loop goes on at the comma or semicolon after
// the name.
void Parser::ParseUses(int usesDepth)
{
    if (!Word("USES")) {
        return;
    }
    do {
        if (Current().kind != TokenKind::String) {
            Fail("File name expected");
        }
        const std::string fileName = Current().text;
        // Taken before advancing, so that a missing file is reported at its name.
        const SourcePosition position = Here();
        Advance();
        IncludeUsedFile(fileName, position, usesDepth);
    } while (Accept(","));
    Expect(";");
}

void Parser::IncludeUsedFile(const std::string& fileName, SourcePosition position, int usesDepth)
{
    // The name is recorded before the file is parsed, so files that use each other end here
    // instead of recursing: if A uses B and B uses A, the second A is skipped. Names differing
    // only in case are one file, and a repeated file adds its declarations and initializer once.
    if (!included_.insert(UpperName(fileName)).second) {
        return;
    }
    const std::optional<std::string> text = uses_ ? uses_(fileName) : std::nullopt;
    if (!text) {
        FailAt("File not found: '" + fileName + "'", position);
    }
    // The main program passes 0 and each nested file adds 1, so at most kMaxUsesDepth files can be
    // open inside one another.
    if (usesDepth >= kMaxUsesDepth) {
        FailAt("Too many nested uses", position);
    }
    // The position is an index into tokens_, so the two must be saved and restored together.
    std::vector<Token> saved = std::move(tokens_);
    const std::size_t savedPos = pos_;
    try {
        tokens_ = TokenizeScript(*text);
        pos_ = 0;
        ParseUsedFile(usesDepth);
    } catch (const ScriptCompileError& error) {
        // Line and column refer to the file where the error arose, so its name is put in front.
        // Each enclosing file adds its own, giving "a: b: message" for an error in b used by a.
        throw ScriptCompileError(fileName + ": " + error.what(), error.Line(), error.Column());
    }
    tokens_ = std::move(saved);
    pos_ = savedPos;
}

// Declarations go into the scope that is current in the including program, with no scope of their
// own. Unlike the main program, a used file must end right after its final "end.".
void Parser::ParseUsedFile(int usesDepth)
{
    if (Word("PROGRAM") || Word("UNIT")) {
        ExpectIdentifier();
        Expect(";");
    }
    // Nested files come first, so their declarations are visible below and their blocks enter the
    // initializer list ahead of this file's block.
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

// Accepts sections in any order and number, and stops at the first token that starts none of them.
// That token is left for the caller, who decides whether BEGIN or the end of the text is allowed
// there. PROCEDURE and FUNCTION are only looked at, because ParseRoutine still needs to tell them
// apart.
void Parser::ParseDeclarations()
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

// The section runs on for as long as the next token is an identifier, so one VAR may introduce
// many declarations.
void Parser::ParseVarSection()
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
        // Names are declared after the initial value is parsed, so that expression cannot refer to
        // them. With `A, B: Integer = 5` both variables share one expression, and each gets its
        // own assignment.
        for (const Token& name : names) {
            DeclareVariable(name, type, initial);
        }
    } while (IsIdentifier(Current()));
}

// An initial value is not stored with the variable but becomes an assignment statement among the
// initializers. Returns the variable expression so that typed constants can build their own
// assignments to it.
ExprPtr Parser::DeclareVariable(const Token& name, const TypePtr& type, const ExprPtr& initial)
{
    const SourcePosition position{name.line, name.column};
    const ExprPtr variable = NewVariable(type, position, &Locals());
    Entry symbol;
    symbol.depth = Depth();
    // NewVariable has just appended the variable to Locals(), so its slot is read from the last
    // entry; nothing may be added in between.
    symbol.slot = Locals().back().first;
    symbol.type = type;
    Declare(name, symbol);
    if (initial) {
        Initializers().push_back(std::make_unique<AssignStmt>(position, variable, initial));
    }
    return variable;
}

// A constant with a type is a variable with initial assignments. One without a type exists only
// while parsing: its value is kept in the symbol, and each use becomes a literal.
void Parser::ParseConstSection()
{
    do {
        const Token& name = ExpectIdentifier();
        if (Accept(":")) {
            const TypePtr type = ParseType();
            Expect("=");
            ParseTypedConstValue(DeclareVariable(name, type, nullptr), type);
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

// Walks the type and the source together, producing one assignment per scalar element. For
// array[0..1] of array[0..1], ((1, 2), (3, 4)) assigns 1 to [0][0], 2 to [0][1], 3 to [1][0] and 4
// to [1][1]. A dynamic array takes a single expression instead.
void Parser::ParseTypedConstValue(const ExprPtr& target, const TypePtr& type)
{
    const SourcePosition position = Here();
    if (type->kind != TypeKind::Array || type->dynamicArray) {
        Initializers().push_back(std::make_unique<AssignStmt>(position, target, ParseExpression()));
        return;
    }
    Expect("(");
    // The bounds drive the loop, so the list must hold exactly as many values as the array: one
    // too few fails on the comma, one too many on the closing parenthesis.
    for (std::int64_t index = type->low; index <= type->high; ++index) {
        if (index > type->low) {
            Expect(",");
        }
        const ExprPtr indexExpr = std::make_shared<LiteralExpr>(Here(), Value(index));
        const ExprPtr element = std::make_shared<IndexExpr>(Here(), target, std::vector<ExprPtr>{indexExpr});
        ParseTypedConstValue(element, type->element);
    }
    Expect(")");
}

// Relies on MakeBinary and MakeUnary having already folded constant operations, so that 2 * 8
// arrives as one literal. Set constructors are not folded while they are parsed and are evaluated
// here.
Value Parser::ParseConstantValue()
{
    const SourcePosition position = Here();
    const ExprPtr expr = ParseExpression();
    if (const auto* set = dynamic_cast<const SetExpr*>(expr.get())) {
        try {
            if (const std::optional<Value> folded = set->FoldConstant()) {
                return *folded;
            }
        } catch (const ScriptException& error) {
            FailAt(error.what(), position);
        }
    }
    const LiteralExpr* literal = AsLiteral(expr);
    if (!literal) {
        FailAt("Constant expression expected", position);
    }
    return literal->Constant();
}

std::int64_t Parser::ParseOrdinalConstant()
{
    const SourcePosition position = Here();
    const Value value = ParseConstantValue();
    // Only the conversion is guarded, so errors inside the expression itself keep their own
    // message and position.
    try {
        return OrdinalOf(value);
    } catch (const ScriptException&) {
        FailAt("Ordinal constant expected", position);
    }
}

// An enumeration is recognised by its opening parenthesis and accepted only here, since ParseType
// requires a name or a keyword. The type is declared after it is parsed and so cannot mention
// itself.
void Parser::ParseTypeSection()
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

// Each value becomes an integer constant in the surrounding scope, usable without the type's name:
// (Red, Green, Blue) declares 0, 1 and 2.
TypePtr Parser::ParseEnumType(const std::string& name)
{
    Expect("(");
    auto type = std::make_shared<ScriptType>();
    type->kind = TypeKind::Enum;
    type->name = name;
    do {
        const Token& valueName = ExpectIdentifier();
        Entry symbol;
        symbol.kind = Entry::Kind::Constant;
        // The number of names so far is the ordinal, so it must be read before the name is added.
        symbol.value = Value(static_cast<std::int64_t>(type->enumNames.size()));
        Declare(valueName, symbol);
        type->enumNames.push_back(valueName.spelling);
    } while (Accept(","));
    Expect(")");
    // Ordinals then stay within 0 to 255, the range that the `in` operator can find in a set.
    if (type->enumNames.size() > 256) {
        Fail("Too many enumeration values");
    }
    return type;
}

// Calls itself for the elements of arrays and sets, so the guard at the top counts the nesting of
// something like array of array of Integer.
TypePtr Parser::ParseType()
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
    // Types declared in the script come before library types. A symbol of another kind, such as a
    // variable, does not hide a library type of the same name.
    if (const Entry* symbol = FindSymbol(name.text); symbol && symbol->kind == Entry::Kind::Type) {
        type = symbol->type;
    } else {
        type = library_.FindType(name.text);
    }
    if (!type) {
        FailAt("Unknown type: '" + name.spelling + "'", position);
    }
    // The length is checked to be an ordinal constant and then dropped: string[20] is the same
    // type as string.
    if (type->kind == TypeKind::String && Accept("[")) {
        ParseOrdinalConstant();
        Expect("]");
    }
    return type;
}

// Without bounds the array is dynamic, and `array of const` takes Variant elements. With several
// bounds the type becomes arrays within arrays, so the rest of the parser knows one dimension at a
// time.
TypePtr Parser::ParseArrayType()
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
    // Built from the last dimension outwards: array[1..2, 1..3] of Integer first makes 1..3 of
    // Integer, then 1..2 of that.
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

std::vector<ScriptParam> Parser::ParseParameters()
{
    if (!Current().IsSymbol("(")) {
        return {};
    }
    return ParseParameterList("(", ")");
}

// Serves routine parameters in parentheses and property indexes in brackets. Names in one group
// share mode, type and default, so `A, B: Integer = 0` gives both parameters the default. A group
// without a type is Variant.
std::vector<ScriptParam> Parser::ParseParameterList(std::string_view open, std::string_view close)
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
            // OUT is a mode only when another identifier follows, so a parameter may itself be
            // called Out.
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
    // Missing arguments can only be left off at the end, so once one parameter has a default all
    // later ones need it: (A: Integer = 1; B: Integer) fails at B. Comparing neighbours is enough,
    // and positions holds one entry per parameter in the same order.
    for (std::size_t i = 1; i < params.size(); ++i) {
        if (params[i - 1].defaultValue && !params[i].defaultValue) {
            FailAt("Default parameter '" + params[i].name + "' must be last", positions[i]);
        }
    }
    return params;
}

// Handles a new routine, a forward declaration and the later definition of a forward one. Only the
// innermost scope is searched, so a nested routine may reuse an outer name, while within one scope
// a name may return only if it was declared forward.
void Parser::ParseRoutine()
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
    // The definition of a forward routine may give just its name, as in `function F;`, and then
    // the signature from the forward declaration stays in force.
    const bool omitsHeader = existing && Current().IsSymbol(";");
    signature.params = ParseParameters();
    if (isFunction && !omitsHeader) {
        Expect(":");
        signature.result = ParseType();
    }
    Expect(";");
    // The forward declaration's own object is completed, so calls parsed before the body refer to
    // the right routine.
    ScriptRoutine* routine = existing ? existing->routine : NewRoutine(name, position);
    if (!omitsHeader) {
        routine->signature = std::move(signature);
    }
    if (Word("FORWARD")) {
        Expect(";");
        scopes_.back().names.at(name.text).forward = true;
        return;
    }
    // With the mark cleared, a further declaration counts as a redeclaration and
    // CheckForwardsDefined passes this routine.
    scopes_.back().names.at(name.text).forward = false;
    ParseRoutineBody(*routine);
}

// Registers the routine before its body is parsed, which makes recursive calls possible. Only
// routines declared at depth 0 enter topLevel; nested ones are reachable through their scope
// alone.
ScriptRoutine* Parser::NewRoutine(const Token& name, SourcePosition position)
{
    auto routine = std::make_unique<ScriptRoutine>();
    routine->position = position;
    routine->depth = Depth() + 1;
    // program_ owns the routine through a unique_ptr, so this pointer stays valid when the list
    // grows.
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

// Lays out the slots as parameters first, then the result, then the locals: a function with two
// parameters has them in slots 0 and 1 and its result in slot 2. The context and the scope are
// pushed and popped together, and symbols record the routine's depth so that nested routines can
// address its variables.
void Parser::ParseRoutineBody(ScriptRoutine& routine)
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
    // Must run before the scope is popped, since it looks only at the innermost one.
    CheckForwardsDefined();
    scopes_.pop_back();
    contexts_.pop_back();
}

// Reports at the routine's first declaration, the position that NewRoutine stored.
void Parser::CheckForwardsDefined() const
{
    for (const auto& [name, symbol] : scopes_.back().names) {
        if (symbol.kind == Entry::Kind::Routine && symbol.forward) {
            FailAt("Unsatisfied forward declaration: '" + symbol.routine->signature.name + "'",
                   symbol.routine->position);
        }
    }
}

} // namespace almanest::script::parser
