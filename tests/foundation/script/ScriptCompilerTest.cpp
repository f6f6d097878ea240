// Tests of compiling scripts: the lexical rules (GBK strings and comments, numbers, character codes) and the
// compile errors with their line and column.
#include "foundation/script/ScriptCompiler.h"

#include "ScriptTestSupport.h"
#include "foundation/script/ScriptError.h"
#include "foundation/script/ScriptLexer.h"
#include "foundation/text/TextEncoding.h"

#include <gtest/gtest.h>

namespace almanest::script {
namespace {

using testing::RunScript;
using testing::TestLibrary;

// Checks how script text is split into tokens and how faulty scripts are refused. Valid sources go
// through RunScript and are judged by what they print, while one byte-level test reads the tokens
// straight from TokenizeScript. Faulty sources are converted to GB18030 and compiled, and the
// exception must carry the expected message, line and column. The cases are table rows, so a new
// rule usually needs a row and not a new test body.
struct LexCase {
    const char* name;
    std::string source; // UTF-8, converted to GBK before running
    // Texts from successive Print calls are joined by one space, as in "31 25 1.25"; a script that
    // prints nothing gives an empty string.
    std::string printed;
};

class LexingTest : public ::testing::TestWithParam<LexCase> {};

TEST_P(LexingTest, PrintsTheExpectedText)
{
    EXPECT_EQ(RunScript(GetParam().source), GetParam().printed);
}

// In 'it''s'#33#$21' ok' the doubled quote gives one quote, and #33 and #$21 are both code 33,
// "!", so the joined text is it's!! ok. In 1..2 the number has to end before the first dot, or the
// range would be read as a real.
INSTANTIATE_TEST_SUITE_P(
    Cases, LexingTest,
    ::testing::Values(
        LexCase{"QuotesDoubledAndPiecesJoined", "begin Print('it''s'#33#$21' ok') end.", "it's!! ok"},
        LexCase{"ChineseStringsComeOutAsUtf8", "begin Print('晴转多云') end.", "晴转多云"},
        // In GBK the second bytes of 皚 皗 癨 皘 are "}" "{" "\" "|": none ends a comment or string.
        LexCase{"GbkTrailBytesInsideComments", "{ 说明 皚 } begin { 皗皚 } Print(1) (* 癨皚 *) end.", "1"},
        LexCase{"GbkTrailBytesInsideStrings", "begin Print('皚皗癨皘') end.", "皚皗癨皘"},
        LexCase{"LineCommentsAndDirectives", "{$I-}\nbegin // Print(2)\nPrint(3) end.", "3"},
        LexCase{"CaseOfKeywordsAndNamesIgnored", "VAR x: INTEGER; BEGIN X := 4; print(x) END.", "4"},
        LexCase{"HexadecimalAndRealNumbers", "begin Print($1F); Print(2.5e1); Print(1.25) end.",
                "31 25 1.25"},
        LexCase{"RangeIsNotAReal", "var a: array[1..2] of Integer; begin a[2] := 7; Print(a[2]) end.", "7"},
        LexCase{"NoMainBlock", "procedure P; begin end;", ""},
        LexCase{"TextAfterTheFinalEndIgnored", "begin Print(1) end. 这里随便写", "1"}),
    [](const ::testing::TestParamInfo<LexCase>& info) { return std::string(info.param.name); });

TEST(ScriptLexerTest, GbkTextKeepsBytesThatLookLikeDelimiters)
{
    // 0x81 0x7D is one GBK character whose trail byte is "}".
    const std::vector<Token> tokens = TokenizeScript("{ \x81} } x");
    // Nothing follows x in the source, so the second token marks the end of input. A wrong count
    // stops the test before tokens[0] is read.
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].text, "X");
    // Columns start at 1 and count bytes: the GBK character fills 3 and 4, the real closing brace
    // is 6 and x is 8. Counting characters would give 7.
    EXPECT_EQ(tokens[0].column, 8);
}

struct CompileErrorCase {
    const char* name;
    std::string source;
    std::string message;
    int line;
    int column;
};

class CompileErrorTest : public ::testing::TestWithParam<CompileErrorCase> {};

TEST_P(CompileErrorTest, ReportsMessageAndPosition)
{
    const CompileErrorCase& c = GetParam();
    try {
        // The compiler reads GBK bytes, so the UTF-8 literal is converted first; the unterminated
        // comment case contains Chinese text.
        CompileScript(Utf8ToGb18030(c.source), TestLibrary());
        // FAIL returns from the test. An exception of an unrelated type passes the handler below
        // and fails the test too.
        FAIL() << "compiled";
    } catch (const ScriptCompileError& error) {
        EXPECT_EQ(error.what(), c.message);
        EXPECT_EQ(error.Position(), std::to_string(c.line) + ":" + std::to_string(c.column));
    }
}

// The position is where the rule breaks, which need not be where the statement starts. A missing
// semicolon is reported at the next token, 2:1, and a missing final dot just past the nine
// characters of "begin end", at 1:10. For P(1 + 2) it is the plus sign in column 11, but a wrong
// argument count points at the routine name.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompileErrorTest,
    ::testing::Values(
        CompileErrorCase{"UndeclaredName", "begin\n  x := 1;\nend.", "Undeclared identifier: 'x'", 2, 3},
        CompileErrorCase{"MissingSemicolon", "var a: Integer\nbegin end.", "';' expected", 2, 1},
        CompileErrorCase{"UnterminatedString", "begin\n Print('abc);\nend.", "Unterminated string", 2, 8},
        CompileErrorCase{"UnterminatedComment", "begin { 注释\nend.", "Unterminated comment", 1, 7},
        CompileErrorCase{"IllegalCharacter", "begin ? end.", "Illegal character in input file: '?' ($3F)", 1,
                         7},
        CompileErrorCase{"UnknownType", "var f: TForm;", "Unknown type: 'TForm'", 1, 8},
        CompileErrorCase{"FormsAreNotProvided", "begin ShowModalForm(1) end.",
                         "Undeclared identifier: 'ShowModalForm'", 1, 7},
        CompileErrorCase{"TooManyArguments", "procedure P(a: Integer); begin end;\nbegin P(1, 2) end.",
                         "Too many actual parameters", 2, 7},
        CompileErrorCase{"NotEnoughArguments", "procedure P(a, b: Integer); begin end;\nbegin P(1) end.",
                         "Not enough actual parameters", 2, 7},
        CompileErrorCase{"VarParameterNeedsVariable",
                         "procedure P(var a: Integer); begin end;\nbegin P(1 + 2) end.", "Variable required",
                         2, 11},
        CompileErrorCase{"AssignToConstant", "const C = 1;\nbegin C := 2 end.",
                         "Left side cannot be assigned to", 2, 7},
        CompileErrorCase{"BreakOutsideLoop", "begin break end.", "BREAK or CONTINUE outside of loop", 1, 7},
        CompileErrorCase{"RaiseOutsideHandler", "begin raise end.",
                         "Re-raising an exception only allowed in exception handler", 1, 7},
        CompileErrorCase{"Redeclared", "var a: Integer; a: string;", "Identifier redeclared: 'a'", 1, 17},
        CompileErrorCase{"DefaultNotLast", "procedure P(a: Integer = 1; b: Integer); begin end;",
                         "Default parameter 'b' must be last", 1, 29},
        CompileErrorCase{"VarParameterWithDefault", "procedure P(var a: Integer = 1); begin end;",
                         "A var parameter cannot have a default value", 1, 28},
        CompileErrorCase{"SetOfReals", "var a: array[0..[0.5]] of string;", "Ordinal type required", 1, 17},
        CompileErrorCase{"ConstantDivisionByZero", "const C = 1 div 0;", "Division by zero", 1, 13},
        CompileErrorCase{"RecordsNotSupported", "type R = record end;",
                         "Records, classes and pointers are not supported", 1, 10},
        CompileErrorCase{"GotoNotSupported", "begin goto 1 end.", "'goto' is not supported", 1, 7},
        CompileErrorCase{"MissingFinalDot", "begin end", "'.' expected", 1, 10},
        CompileErrorCase{"ForwardNeverDefined", "procedure P; forward;\nbegin end.",
                         "Unsatisfied forward declaration: 'P'", 1, 11},
        CompileErrorCase{"UsesWithoutResolver", "uses 'a.pas';", "File not found: 'a.pas'", 1, 6},
        CompileErrorCase{"EmptyIndex", "var a: array[0..1] of string;\nbegin a[] := 'x' end.",
                         "Expression expected", 2, 9},
        CompileErrorCase{"StatementIsAnExpression", "var a: Integer; begin a end.",
                         "Statement expected, but expression found", 1, 23}),
    [](const ::testing::TestParamInfo<CompileErrorCase>& info) { return std::string(info.param.name); });

TEST(ScriptCompilerTest, DeepNestingIsACompileErrorNotACrash)
{
    // The parentheses balance, 5001 opened and 5001 closed, so depth is the one thing wrong here.
    // The compiler must refuse it before its own recursion exhausts the native stack, which could
    // not be caught as an exception.
    const std::string source =
        "begin Print(" + std::string(5000, '(') + "1" + std::string(5000, ')') + ") end.";
    EXPECT_THROW(CompileScript(source, TestLibrary()), ScriptCompileError);
}

} // namespace
} // namespace almanest::script
