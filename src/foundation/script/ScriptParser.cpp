// The parser behind CompileScript: reading tokens, reporting errors and keeping the scopes of names.
#include "foundation/script/ScriptParser.h"

#include "foundation/script/ScriptError.h"

namespace almanest::script::parser {

namespace {

// Provides the base the other parsing methods stand on: a position moving forward through a
// complete token list, a stack of name scopes, and the numbering of variable slots. Tests that
// fail leave the position alone, while the Expect methods turn a mismatch into a thrown
// ScriptCompileError. Names are looked up from the innermost scope outwards; slots come from the
// current routine or, outside one, from the program. Words missing from this set, such as BREAK,
// EXIT and ON, remain usable as identifiers.
const std::set<std::string, std::less<>> kReservedWords = {
    "AND",    "ARRAY", "AS",     "BEGIN",     "CASE",    "CLASS",    "CONST",   "CONSTRUCTOR", "DESTRUCTOR",
    "DIV",    "DO",    "DOWNTO", "ELSE",      "END",     "EXCEPT",   "FINALLY", "FOR",         "FUNCTION",
    "GOTO",   "IF",    "IN",     "INHERITED", "IS",      "LABEL",    "MOD",     "NIL",         "NOT",
    "OBJECT", "OF",    "OR",     "PROCEDURE", "PROGRAM", "PROPERTY", "RAISE",   "RECORD",      "REPEAT",
    "SET",    "SHL",   "SHR",    "THEN",      "TO",      "TRY",      "TYPE",    "UNTIL",       "USES",
    "VAR",    "WHILE", "WITH",   "XOR"};

} // namespace

bool IsReservedWord(std::string_view upperName)
{
    return kReservedWords.count(upperName) != 0;
}

// The comparison is exact, so the name must already be in upper case.
bool HasMember(const ScriptClass& scriptClass, std::string_view upperName)
{
    return upperName == "FREE" || upperName == "CLASSNAME" || scriptClass.FindMethod(upperName) ||
           scriptClass.FindProperty(upperName);
}

const LiteralExpr* AsLiteral(const ExprPtr& expr)
{
    return dynamic_cast<const LiteralExpr*>(expr.get());
}

// One scope and one context without a routine are opened at once, since Declare and Context use
// the last entry unchecked. The library and the resolver are held by reference and must outlive
// the parser; the program also keeps the library's address.
Parser::Parser(std::string_view source, const ScriptLibrary& library, const ScriptUsesResolver& uses)
    : tokens_(TokenizeScript(source)), library_(library), uses_(uses)
{
    program_ = std::make_shared<ScriptProgram>();
    program_->library = &library;
    scopes_.emplace_back();
    contexts_.emplace_back();
}

// Stops on the last token, so Current stays valid however often this is called.
void Parser::Advance()
{
    if (pos_ + 1 < tokens_.size()) {
        ++pos_;
    }
}

void Parser::FailAt(const std::string& message, SourcePosition position) const
{
    throw ScriptCompileError(message, position.line, position.column);
}

bool Parser::Accept(std::string_view symbol)
{
    if (Current().IsSymbol(symbol)) {
        Advance();
        return true;
    }
    return false;
}

bool Parser::Word(std::string_view word)
{
    if (Current().IsWord(word)) {
        Advance();
        return true;
    }
    return false;
}

void Parser::Expect(std::string_view symbol)
{
    if (!Accept(symbol)) {
        Fail("'" + std::string(symbol) + "' expected");
    }
}

void Parser::ExpectWord(std::string_view word)
{
    if (!Word(word)) {
        Fail("'" + std::string(word) + "' expected");
    }
}

void Parser::ExpectEnd() const
{
    if (Current().kind != TokenKind::End) {
        Fail("End of declaration expected");
    }
}

bool Parser::IsIdentifier(const Token& token) const
{
    return token.kind == TokenKind::Identifier && !IsReservedWord(token.text);
}

// The reference points into the token list and stays usable after the position moves on.
const Token& Parser::ExpectIdentifier()
{
    if (!IsIdentifier(Current())) {
        Fail("Identifier expected");
    }
    const Token& token = Current();
    Advance();
    return token;
}

std::size_t Parser::NewSlot()
{
    ScriptRoutine* routine = Context().routine;
    // Returns the count before raising it: at 3 the new slot is 3 and the count becomes 4. Slots
    // are not given back when a scope closes.
    return routine ? routine->slotCount++ : program_->globalSlotCount++;
}

void Parser::Declare(const Token& name, Entry symbol)
{
    auto& names = scopes_.back().names;
    // Only the innermost scope is checked, so a name may hide one from an outer scope.
    if (names.count(name.text)) {
        FailAt("Identifier redeclared: '" + name.spelling + "'", {name.line, name.column});
    }
    names.emplace(name.text, std::move(symbol));
}

// The pointer leads into a scope's map, so use it before that scope is closed.
const Entry* Parser::FindSymbol(std::string_view upperName) const
{
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
        if (const auto it = scope->names.find(upperName); it != scope->names.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

ExprPtr Parser::NewVariable(const TypePtr& type, SourcePosition position,
                            std::vector<std::pair<std::size_t, TypePtr>>* locals)
{
    const std::size_t slot = NewSlot();
    // Handler and WITH variables pass null here: they get a slot but no entry in a list of locals.
    if (locals) {
        locals->emplace_back(slot, type);
    }
    return std::make_shared<VariableExpr>(position, Depth(), slot, type, false);
}

std::vector<std::pair<std::size_t, TypePtr>>& Parser::Locals()
{
    return Context().routine ? Context().routine->locals : program_->globals;
}

std::vector<StmtPtr>& Parser::Initializers()
{
    return Context().routine ? Context().routine->initializers : program_->initializers;
}

} // namespace almanest::script::parser
