// Splits GBK script source into tokens.
#include "foundation/script/ScriptLexer.h"

#include "foundation/script/ScriptError.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace almanest::script {
namespace {

// The cast is needed wherever a source byte goes to a ctype function: GBK bytes may be negative as
// plain char, and those functions are undefined for such values.
bool IsIdentifierStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool IsGbkLead(char c)
{
    return static_cast<unsigned char>(c) >= 0x81;
}

// Holds a view of the source and one read position. Only Advance counts lines, so code that moves
// pos_ directly must not step over a line feed. The tokens own copies of their text and do not
// refer back to the source.
class Lexer {
public:
    explicit Lexer(std::string_view source) : source_(source) {}

    std::vector<Token> Run()
    {
        std::vector<Token> tokens;
        for (;;) {
            SkipBlanksAndComments();
            Token token;
            // Taken after the blanks and before reading, so that the token and errors about it
            // point to its first character.
            token.line = line_;
            token.column = Column();
            if (AtEnd()) {
                // A new Token already has kind End, so the untouched one closes the list, carrying
                // the position where the source ran out.
                tokens.push_back(token);
                return tokens;
            }
            ReadToken(token);
            tokens.push_back(std::move(token));
            // The program ends with "end."; whatever follows is not read.
            if (tokens.size() >= 2 && tokens.back().IsSymbol(".") &&
                tokens[tokens.size() - 2].IsWord("END")) {
                tokens.push_back(Token{TokenKind::End, {}, {}, 0, 0, line_, Column()});
                return tokens;
            }
        }
    }

private:
    bool AtEnd() const { return pos_ >= source_.size(); }
    // Gives NUL past the end, so looking ahead needs no bounds check. A NUL byte in the source
    // looks the same, so loops that may meet one test AtEnd as well.
    char Peek(std::size_t ahead = 0) const
    {
        return pos_ + ahead < source_.size() ? source_[pos_ + ahead] : '\0';
    }
    // Counted from 1 in bytes, so a GBK pair takes two columns.
    int Column() const { return static_cast<int>(pos_ - lineStart_) + 1; }

    [[noreturn]] void Fail(const std::string& message, int line, int column) const
    {
        throw ScriptCompileError(message, line, column);
    }

    // Moves over one source character; a GBK pair counts as one when `gbk` is set.
    void Advance(bool gbk)
    {
        // The caller must not be at the end. A lead byte that is the last byte of the source is
        // taken alone.
        const char c = source_[pos_++];
        if (c == '\n') {
            ++line_;
            lineStart_ = pos_;
        } else if (gbk && IsGbkLead(c) && !AtEnd()) {
            ++pos_;
        }
    }

    // Loops because blanks and comments can follow each other in any order. On return the lexer is
    // at the end or on the first character of a token.
    void SkipBlanksAndComments()
    {
        while (!AtEnd()) {
            const char c = Peek();
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == '\0') {
                Advance(false);
            } else if (c == '/' && Peek(1) == '/') {
                // Stops in front of the line feed, which the next pass takes as a blank so that
                // Advance counts the line.
                while (!AtEnd() && Peek() != '\n') {
                    Advance(true);
                }
            } else if (c == '{') {
                SkipComment("}");
            } else if (c == '(' && Peek(1) == '*') {
                SkipComment("*)");
            } else {
                return;
            }
        }
    }

    void SkipComment(std::string_view close)
    {
        const int line = line_;
        const int column = Column();
        // Opening and closing marks have the same length, one or two characters. Stepping over the
        // opening mark first keeps "(*)" from closing itself.
        pos_ += close.size() == 1 ? 1 : 2;
        while (!AtEnd()) {
            // The first closing mark ends the comment, so comments of the same kind do not nest.
            if (source_.substr(pos_, close.size()) == close) {
                pos_ += close.size();
                return;
            }
            Advance(true);
        }
        // Reported where the comment opens, since the end of the source would tell nothing about
        // the cause.
        Fail("Unterminated comment", line, column);
    }

    // The first character decides, with one more looked at for "$": without a hexadecimal digit
    // after it, it goes to ReadSymbol and is reported as an illegal character.
    void ReadToken(Token& token)
    {
        const char c = Peek();
        if (IsIdentifierStart(c)) {
            ReadIdentifier(token);
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '$' && std::isxdigit(static_cast<unsigned char>(Peek(1))))) {
            ReadNumber(token);
        } else if (c == '\'' || c == '#') {
            ReadString(token);
        } else {
            ReadSymbol(token);
        }
    }

    void ReadIdentifier(Token& token)
    {
        const std::size_t start = pos_;
        while (!AtEnd() && IsIdentifierChar(Peek())) {
            ++pos_;
        }
        token.kind = TokenKind::Identifier;
        token.spelling = std::string(source_.substr(start, pos_ - start));
        token.text = token.spelling;
        // The upper-cased text is what IsWord compares, and it has the form of the keys UpperName
        // makes for ASCII names; the name as written stays in `spelling`.
        for (char& ch : token.text) {
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
    }

    void ReadNumber(Token& token)
    {
        const std::size_t start = pos_;
        if (Peek() == '$') {
            ++pos_;
            while (std::isxdigit(static_cast<unsigned char>(Peek()))) {
                ++pos_;
            }
            // The "$" is left out of the digits, so "$1F" gives text "1F" and value 31.
            ParseInteger(token, source_.substr(start + 1, pos_ - start - 1), 16);
            return;
        }
        while (std::isdigit(static_cast<unsigned char>(Peek()))) {
            ++pos_;
        }
        bool real = false;
        // "1..5" is a range, not the real "1." followed by ".5".
        if (Peek() == '.' && std::isdigit(static_cast<unsigned char>(Peek(1)))) {
            real = true;
            ++pos_;
            while (std::isdigit(static_cast<unsigned char>(Peek()))) {
                ++pos_;
            }
        }
        // An "e" belongs to the number only when a digit follows, with or without a sign. "2e" is
        // therefore the integer 2 followed by an identifier.
        if ((Peek() == 'e' || Peek() == 'E') &&
            (std::isdigit(static_cast<unsigned char>(Peek(1))) ||
             ((Peek(1) == '+' || Peek(1) == '-') && std::isdigit(static_cast<unsigned char>(Peek(2)))))) {
            real = true;
            // Steps over the "e" and the sign or first digit after it, both checked above.
            pos_ += 2;
            while (std::isdigit(static_cast<unsigned char>(Peek()))) {
                ++pos_;
            }
        }
        const std::string_view text = source_.substr(start, pos_ - start);
        if (!real) {
            ParseInteger(token, text, 10);
            return;
        }
        token.kind = TokenKind::Real;
        token.text = std::string(text);
        // from_chars takes a point as the decimal mark in every locale. A value outside the range
        // of double, such as 1e999, sets the error and is refused.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), token.real);
        if (error != std::errc() || end != text.data() + text.size()) {
            Fail("Invalid number: '" + token.text + "'", token.line, token.column);
        }
    }

    void ParseInteger(Token& token, std::string_view digits, int base)
    {
        token.kind = TokenKind::Integer;
        token.text = std::string(digits);
        // Unsigned, so that hexadecimal constants can use all 64 bits. Decimal ones stop at
        // 9223372036854775807; a minus sign is a symbol token of its own and not part of the
        // number.
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
        if (error != std::errc() || end != digits.data() + digits.size() ||
            (base == 10 && value > static_cast<std::uint64_t>(INT64_MAX))) {
            Fail("Integer constant too large", token.line, token.column);
        }
        // "$FFFFFFFFFFFFFFFF" is -1, as a 64-bit hexadecimal constant is.
        token.integer = static_cast<std::int64_t>(value);
    }

    // Quoted pieces, "''" for a quote, and #n / #$hh characters, all joined into one literal.
    void ReadString(Token& token)
    {
        std::string bytes;
        // Pieces join only when they touch: 'a'#13'b' is one literal of three bytes, while a blank
        // between pieces ends it.
        for (;;) {
            if (Peek() == '\'') {
                const int line = line_;
                const int column = Column();
                ++pos_;
                for (;;) {
                    // A quoted piece may not run over a line end. The error gives the quote that
                    // opened this piece, which need not be the start of the token.
                    if (AtEnd() || Peek() == '\n' || Peek() == '\r') {
                        Fail("Unterminated string", line, column);
                    }
                    if (Peek() == '\'') {
                        // A single quote closes the piece and a doubled one stands for itself, so
                        // 'it''s' is it's.
                        if (Peek(1) != '\'') {
                            ++pos_;
                            break;
                        }
                        pos_ += 2;
                        bytes += '\'';
                        continue;
                    }
                    const std::size_t from = pos_;
                    Advance(true);
                    bytes += source_.substr(from, pos_ - from);
                }
            } else if (Peek() == '#') {
                ReadCharCode(bytes);
            } else {
                break;
            }
        }
        token.kind = TokenKind::String;
        // Script strings are GBK bytes, as the source holds them.
        token.text = std::move(bytes);
    }

    // One code adds one byte, so #65 and #$41 both give "A" and a GBK character needs two codes.
    void ReadCharCode(std::string& bytes)
    {
        const int column = Column();
        ++pos_;
        const bool hex = Peek() == '$';
        if (hex) {
            ++pos_;
        }
        const std::size_t start = pos_;
        while (hex ? std::isxdigit(static_cast<unsigned char>(Peek()))
                   : std::isdigit(static_cast<unsigned char>(Peek()))) {
            ++pos_;
        }
        const std::string_view digits = source_.substr(start, pos_ - start);
        unsigned value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
        // Refuses a "#" without digits, a number too large to parse and anything above one byte.
        if (digits.empty() || error != std::errc() || value > 255) {
            Fail("Invalid character code", line_, column);
        }
        bytes += static_cast<char>(value);
    }

    void ReadSymbol(Token& token)
    {
        // Tried before the single characters, otherwise ":=" would come out as ":" and "=".
        static constexpr std::string_view twoCharSymbols[] = {":=", "<>", "<=", ">=", ".."};
        static constexpr std::string_view oneCharSymbols = "+-*/=<>()[],;:.^@";
        token.kind = TokenKind::Symbol;
        for (const std::string_view symbol : twoCharSymbols) {
            if (source_.substr(pos_, 2) == symbol) {
                token.text = std::string(symbol);
                pos_ += 2;
                return;
            }
        }
        const char c = Peek();
        if (oneCharSymbols.find(c) == std::string_view::npos) {
            char code[8];
            std::snprintf(code, sizeof code, "$%02X", static_cast<unsigned char>(c));
            // The character is shown only if printable, its code in either case: '?' ($3F), or ''
            // ($81).
            const std::string shown =
                std::isprint(static_cast<unsigned char>(c)) ? std::string(1, c) + "' (" : "' (";
            Fail("Illegal character in input file: '" + shown + code + ")", token.line, token.column);
        }
        token.text = std::string(1, c);
        ++pos_;
    }

    std::string_view source_;
    std::size_t pos_ = 0;
    // Index of the first byte of the current line; Column measures from it.
    std::size_t lineStart_ = 0;
    int line_ = 1;
};

} // namespace

std::vector<Token> TokenizeScript(std::string_view gbkSource)
{
    return Lexer(gbkSource).Run();
}

} // namespace almanest::script
