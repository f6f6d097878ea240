// Splits GBK script source into tokens. Inside strings and comments a GBK lead byte (0x81 or above) takes the
// next byte with it, so trail bytes such as "}" or "'" never end them. String literals come out as UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace almanest::script {

enum class TokenKind { Identifier, Integer, Real, String, Symbol, End };

struct Token {
    TokenKind kind = TokenKind::End;
    // Identifiers: the name upper-cased (names ignore ASCII case); symbols: the symbol; strings: the UTF-8
    // value.
    std::string text;
    // Identifiers: the name as written.
    std::string spelling;
    std::int64_t integer = 0;
    double real = 0;
    int line = 1;
    int column = 1;

    bool Is(TokenKind k, std::string_view t) const { return kind == k && text == t; }
    bool IsSymbol(std::string_view t) const { return Is(TokenKind::Symbol, t); }
    // Keywords are identifiers; the parser decides which names are reserved.
    bool IsWord(std::string_view upperWord) const { return Is(TokenKind::Identifier, upperWord); }
};

// The tokens of the source, ending with one End token. Raises ScriptCompileError with the position of the
// first lexical error (an unterminated string or comment, an illegal character, a bad number).
std::vector<Token> TokenizeScript(std::string_view gbkSource);

} // namespace almanest::script
