// Tests of the standard library scripts expect: string, conversion, date and time, arithmetic and format
// routines, ShowMessage, and TStringList with its file loading through the host's file access.
#include "foundation/script/ScriptStandardLibrary.h"

#include "ScriptTestSupport.h"
#include "foundation/calendar/DateTime.h"
#include "foundation/script/ScriptBinding.h"
#include "foundation/text/TextEncoding.h"

#include <gtest/gtest.h>
#include <map>

namespace almanest::script {
namespace {

using testing::RunScript;

// Drives the script library from the outside: short scripts run through the real compiler and
// interpreter, and the text they print is compared with a literal. Most checks are table rows;
// Program wraps a row's statements in a script, StandardRoutineTest runs it through RunScript
// under a frozen clock, and the printed values come back joined by single spaces. The string list
// file test builds its own library around an in-memory file store, so it can inspect the bytes a
// script saved. A new row needs a name unique within its table.
struct LibraryCase {
    const char* name;
    // The last statement needs no semicolon, since Program puts the closing end straight after it.
    std::string source; // the statements of the main block
    // Values are separated by one space, so a printed value that itself holds a space looks the
    // same as two values. Rows where blanks matter print brackets around the value, as CaseAndTrim
    // does.
    std::string printed;
};

// Declares one fixed set of variables, so a row can use s, t, i, j, k, d and L without declaring
// them. A row that needs another variable or type has to extend this var line. The row's
// statements start on the third line of the script, which matters when reading the position of a
// compile error.
std::string Program(const std::string& statements)
{
    return "var s, t: string; i, j, k: Integer; d: TDateTime; L: TStringList;\nbegin\n" + statements +
           "\nend.";
}

// Carries no state of its own. It exists so that several tables can share one test body, each
// table adding its own prefix to the test names.
class StandardRoutineTest : public ::testing::TestWithParam<LibraryCase> {};

// A script that ends in a runtime error still returns text, with "error: " and the message at its
// end, so it fails the comparison and shows why. A compile error is not caught by RunScript and
// fails the test as an exception.
TEST_P(StandardRoutineTest, Prints)
{
    // The override is a named local so that it is still alive while the script runs. Now, Date and
    // Time therefore give 2024-05-17 14:30:05 in ClockRoutines on whatever day the tests run.
    const ClockOverride clock(EncodeDateTime(2024, 5, 17, 14, 30, 5, 0));
    EXPECT_EQ(RunScript(Program(GetParam().source)), GetParam().printed);
}

// Positions count from 1 and out-of-range arguments are clipped: Copy(s, 0, 2) starts at the first
// byte and Copy(s, 5, 99) stops at the end of 'abcdef', giving 'ef'. In the PosEx row '<b>' takes
// 3 bytes, 晴 2 and '</b>' 4, so the second '<b>' is found at 10 and the text after it starts at i
// + 3 = 13. PosEx with start 0 finds nothing, although the string begins with the pattern. Inc and
// Dec take an optional step: 5 + 1 + 10 - 2 = 14.
INSTANTIATE_TEST_SUITE_P(
    Strings, StandardRoutineTest,
    ::testing::Values(
        LibraryCase{"LengthCopyPos",
                    "s := 'abcdef'; Print(Length(s)); Print(Copy(s, 2, 3)); Print(Copy(s, 0, 2)); "
                    "Print(Copy(s, 5, 99)); Print(Pos('cd', s)); Print(Pos('x', s))",
                    "6 bcd ab ef 3 0"},
        LibraryCase{
            "PosExLeftRightAndConstants",
            "s := '<b>晴</b><b>雨</b>'; i := PosEx('<b>', s, 2); Print(i); Print(PosEx('<b>', s, 0)); "
            "Print(LeftStr(s, 3)); Print(RightStr(s, 4)); Print(Copy(s, i + 3, MaxInt)); "
            "Print(Utf8ToAnsi('晴') = '晴'); Print(Length(sLineBreak))",
            "10 0 <b> </b> 雨</b> True 2"},
        LibraryCase{"DeleteInsertSetLength",
                    "s := 'abcdef'; Delete(s, 2, 2); Print(s); Insert('XY', s, 2); Print(s); SetLength(s, "
                    "2); Print(s)",
                    "adef aXYdef aX"},
        LibraryCase{"CaseAndTrim",
                    "Print(UpperCase('aB晴')); Print(LowerCase('AbC')); Print('[' + Trim('  x ') + ']'); "
                    "Print('[' + TrimLeft(' x ') + ']'); Print('[' + TrimRight(' x ') + ']')",
                    "AB晴 abc [x] [x ] [ x]"},
        LibraryCase{"StringReplaceFlags",
                    "Print(StringReplace('aAa', 'a', 'b', [])); Print(StringReplace('aAa', 'a', 'b', "
                    "[rfReplaceAll])); "
                    "Print(StringReplace('aAa', 'a', 'b', [rfReplaceAll, rfIgnoreCase]))",
                    "bAa bAb bbb"},
        LibraryCase{"QuotedStrCompareText",
                    "Print(QuotedStr('it''s')); Print(CompareText('abc', 'ABC')); "
                    "Print(CompareText('a', 'b') < 0); Print(SameText('X', 'x'))",
                    "'it''s' 0 True True"},
        LibraryCase{
            "ChrOrdIncDecHighLow",
            "Print(Chr(65) + Chr(66)); Print(Ord('a')); i := 5; Inc(i); Inc(i, 10); Dec(i, 2); Print(i); "
            "s := 'abc'; Print(High(s)); Print(Low(s)); Print(StringOfChar('*', 3))",
            "AB 97 14 3 1 ***"}),
    [](const ::testing::TestParamInfo<LibraryCase>& info) { return std::string(info.param.name); });

// Strings hold GBK bytes: a Chinese character counts two, as in the engine plug-ins were written for. 籠 and
// 禱 end in the byte of "\", 皚 in that of "}", 碼 in that of "a".
INSTANTIATE_TEST_SUITE_P(
    GbkStrings, StandardRoutineTest,
    ::testing::Values(
        LibraryCase{"ChineseCutByByteCounts",
                    "s := '北京晴天'; Print(Length(s)); Print(Copy(s, 3, 2)); Print(Pos('晴', s)); "
                    "Print(s[3] + s[4]); Print(Ord(s[1])); Print(Chr(177) + Chr(177)); Delete(s, 1, 2); "
                    "Print(s); Insert('市', s, 3); Print(s); Print(High(s))",
                    "8 京 5 京 177 北 京晴天 京市晴天 8"},
        LibraryCase{"MixedAsciiAndChinese",
                    "s := 'a北b京c'; Print(Length(s)); Print(Copy(s, 2, 3)); Print(Pos('b', s)); "
                    "Print(RightStr(s, 3)); Print(UpperCase(s)); Print(LowerCase('A北B'))",
                    "7 北b 4 京c A北B京C a北b"},
        LibraryCase{"TrailBytesThatLookLikeAscii",
                    "s := '籠x禱'; Print(Length(s)); Print(Pos('\\', s)); Print(Copy(s, 1, 2)); "
                    "Print(StringReplace(s + '\\', '\\', '/', [rfReplaceAll])); Print(UpperCase('碼a')); "
                    "Print(StringReplace('碼A', 'a', 'b', [rfReplaceAll, rfIgnoreCase])); { 皚 } "
                    "Print(Length('晴''s')); Print(QuotedStr('皚''')); L := TStringList.Create; "
                    "L.CommaText := '\"籠 x\",禱'; Print(L.Count); Print(L[0])",
                    "5 0 籠 籠x禱/ 碼A 碼b 4 '皚''' 2 籠 x"},
        LibraryCase{"ComparisonsByGbkBytes",
                    "Print('北' < '京'); Print(CompareStr('晴', '晴天') < 0); Print(SameText('北A', '北a')); "
                    "Print(FormatDateTime('yyyy年m月d日', EncodeDate(2024, 5, 17)))",
                    "True True True 2024年5月17日"}),
    [](const ::testing::TestParamInfo<LibraryCase>& info) { return std::string(info.param.name); });

// StrToInt takes leading blanks and a $ prefix for hexadecimal ($1F is 31) but raises
// EConvertError for a fraction, while the Def variants return their second argument instead of
// raising. FloatToStr keeps 15 significant digits, which is why 0.1 + 0.2 prints 0.3 and the
// 18-digit number prints in exponent form with its last digits rounded. BoolToStr gives -1 for
// True unless its second argument asks for words.
INSTANTIATE_TEST_SUITE_P(
    Conversions, StandardRoutineTest,
    ::testing::Values(
        LibraryCase{"IntegerText",
                    "Print(IntToStr(-12)); Print(StrToInt(' 42')); Print(StrToInt('$1F')); "
                    "Print(StrToIntDef('4x', -1)); Print(IntToHex(255, 4))",
                    "-12 42 31 -1 00FF"},
        LibraryCase{"StrToIntIsStrict",
                    "try StrToInt('12.5') except on E: EConvertError do Print(E.Message) end",
                    "'12.5' is not a valid integer value"},
        LibraryCase{"FloatText",
                    "Print(FloatToStr(0.1 + 0.2)); Print(FloatToStr(2)); Print(StrToFloat('2.5') * 2); "
                    "Print(StrToFloatDef('x', 1.5)); Print(FloatToStr(123456789012345678))",
                    "0.3 2 5 1.5 1.23456789012346E17"},
        LibraryCase{"BoolText", "Print(BoolToStr(True)); Print(BoolToStr(False, True))", "-1 False"}),
    [](const ::testing::TestParamInfo<LibraryCase>& info) { return std::string(info.param.name); });

// Round takes halves to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, whereas Trunc cuts
// towards zero. DayOfWeek counts from Sunday as 1, so Thursday 2024-02-29 gives 5. An impossible
// date raises an exception the script can catch. The random row cannot expect exact values, so it
// sets j once any of its draws leaves 0 to 2 and prints that flag. In the last row 2024 + 5 + 17
// gives 2046, IncMonth without a count moves one month on, and FreeAndNil leaves L unassigned.
INSTANTIATE_TEST_SUITE_P(
    DatesAndMath, StandardRoutineTest,
    ::testing::Values(
        LibraryCase{"ClockRoutines",
                    "Print(FormatDateTime('yyyy-mm-dd hh:nn:ss', Now)); Print(DateToStr(Date)); "
                    "Print(TimeToStr(Time))",
                    "2024-05-17 14:30:05 2024-05-17 14:30:05"},
        LibraryCase{"EncodeDecode",
                    "d := EncodeDate(2024, 2, 29) + EncodeTime(6, 5, 4, 0); DecodeDate(d, i, j, k); "
                    "Print(i * 10000 + j * 100 + k); Print(DayOfWeek(d)); Print(DateTimeToStr(IncDay(d, 1)))",
                    "20240229 5 2024-03-01 06:05:04"},
        LibraryCase{"BadDateIsAScriptError",
                    "try d := EncodeDate(2023, 2, 29) except on E: EConvertError do Print(E.Message) end",
                    "Invalid argument to date encode"},
        LibraryCase{"StrToDate",
                    "Print(FormatDateTime('yyyymmdd', StrToDate('2024/5/7'))); "
                    "Print(HourOf(StrToDateTime('2024-05-07 08:09')))",
                    "20240507 8"},
        LibraryCase{"RoundingAndParts",
                    "Print(Round(2.5)); Print(Round(3.5)); Print(Round(-2.5)); Print(Trunc(-2.7)); "
                    "Print(Int(2.7)); Print(Frac(2.5)); Print(Abs(-3)); Print(Sqrt(16)); Print(Sqr(3))",
                    "2 4 -2 -2 2 0.5 3 4 9"},
        LibraryCase{"RandomStaysInRange",
                    "j := 0; for i := 1 to 100 do if (Random(3) < 0) or (Random(3) > 2) then j := 1; "
                    "Print(j); Print(Random < 1)",
                    "0 True"},
        LibraryCase{
            "RemainingRoutines",
            "d := EncodeDate(2024, 5, 17) + EncodeTime(8, 9, 0, 0); Print(YearOf(d) + MonthOf(d) + "
            "DayOf(d)); "
            "Print(MinuteOf(d)); Print(FormatDateTime('hh:nn', TimeOf(d))); Print(FormatDateTime('mm-dd', "
            "IncMonth(d))); "
            "Print(Max(2, 3) + Min(2, 3)); Print(Power(2, 10)); Randomize; Print(CompareStr('a', 'a')); "
            "Print(StrToInt64('9000000000')); Print(VarToStr(1.5)); Print(StrToBool('true')); "
            "Print(Succ('a') + Pred('c')); "
            "Print(AnsiUpperCase('x') + AnsiLowerCase('Y')); L := TStringList.Create; Print(Assigned(L)); "
            "FreeAndNil(L); Print(Assigned(L))",
            "2046 9 08:09 06-17 5 1024 0 9000000000 1.5 True bb Xy True False"}),
    [](const ::testing::TestParamInfo<LibraryCase>& info) { return std::string(info.param.name); });

// Halves round away from zero here, unlike Round: 21.25 prints as 21.3 and -1.25 as (1.3). A width
// pads on the left, a minus sign pads on the right, and a precision on %d fills with zeros. An
// index such as %1:s picks the argument by position from 0, which turns 'a', 'b' into "b a".
// FormatFloat uses the second section for negative numbers, without adding a minus sign, and the
// third for zero. In '#.##' the optional digit drops the leading zero, giving .5.
INSTANTIATE_TEST_SUITE_P(
    Formats, StandardRoutineTest,
    ::testing::Values(
        LibraryCase{"FormatDirectives",
                    "Print(Format('%d|%5d|%-4d|%.3d|%x', [42, 42, 7, 7, 255])); Print(Format('%s=%.1f', "
                    "['温度', 21.25])); "
                    "Print(Format('%n|%g|%%', [1234567.891, 0.5])); Print(Format('%1:s %0:s', ['a', 'b']))",
                    "42|   42|7   |007|FF 温度=21.3 1,234,567.89|0.5|% b a"},
        LibraryCase{"FormatErrors",
                    "try Format('%d', ['x']) except on E: Exception do Print('bad') end; "
                    "try Format('%d %d', [1]) except on E: EConvertError do Print('missing') end",
                    "bad missing"},
        LibraryCase{"FormatFloatPatterns",
                    "Print(FormatFloat('0.00', 3.14159)); Print(FormatFloat('#.##', 0.5)); "
                    "Print(FormatFloat('#,##0.0', 1234567.25)); "
                    "Print(FormatFloat('0', -2.4)); Print(FormatFloat('0.0;(0.0);zero', -1.25)); "
                    "Print(FormatFloat('0.0;(0.0);zero', 0)); "
                    "Print(FormatFloat('0℃', 21))",
                    "3.14 .5 1,234,567.3 -2 (1.3) zero 21℃"}),
    [](const ::testing::TestParamInfo<LibraryCase>& info) { return std::string(info.param.name); });

// Text splits at CR LF and at a bare LF but joins with CR LF, so x, y z and q" come back as 3 + 5
// + 4 = 12 bytes. Lookups ignore case: Values['city'] replaces the City entry, and a sorted list
// drops 'a' because 'A' is already there. Setting a value to '' removes its entry, which leaves
// one of two. Assigning a list to itself must keep its items, hence the final 3. The file row runs
// with a library given no file access, so loading raises EFOpenError.
INSTANTIATE_TEST_SUITE_P(
    StringLists, StandardRoutineTest,
    ::testing::Values(
        LibraryCase{
            "AddInsertDeleteIndexOf",
            "L := TStringList.Create; L.Add('b'); L.Add('c'); L.Insert(0, 'a'); L.Delete(1); Print(L.Count); "
            "Print(L[1]); Print(L.IndexOf('C')); Print(L.IndexOf('x')); L.Free",
            "2 c 1 -1"},
        LibraryCase{
            "TextAndCommaText",
            "L := TStringList.Create; L.Text := 'a'#13#10'b c'#10'd'; Print(L.Count); Print(L.CommaText); "
            "L.CommaText := 'x,\"y z\",\"q\"\"\"'; Print(L[1]); Print(L[2]); Print(Length(L.Text))",
            "3 a,\"b c\",d y z q\" 12"},
        LibraryCase{"NamesAndValues",
                    "L := TStringList.Create; L.Add('City=北京'); L.Values['Code'] := '101'; "
                    "L.Values['city'] := '上海'; "
                    "Print(L.Values['CITY']); Print(L.Names[1]); Print(L.IndexOfName('code')); "
                    "L.Values['Code'] := ''; "
                    "Print(L.Count)",
                    "上海 Code 1 1"},
        LibraryCase{
            "SortedLists",
            "L := TStringList.Create; L.Add('b'); L.Add('A'); L.Sorted := True; L.Add('c'); L.Add('a'); "
            "Print(L.CommaText); try L.Insert(0, 'z') except on E: EStringListError do Print(E.Message) end",
            "A,b,c Operation not allowed on sorted list"},
        LibraryCase{"SortAddStringsAssign",
                    "L := TStringList.Create; L.CommaText := 'b,C,a'; L.Sort; Print(L.CommaText); "
                    "with TStringList.Create do begin AddStrings(L); Add('d'); Print(Count); L.Assign(L); "
                    "end; Print(L.Count)",
                    "a,b,C 4 3"},
        LibraryCase{
            "IndexOutOfBounds",
            "L := TStringList.Create; try Print(L[0]) except on E: EStringListError do Print(E.Message) end",
            "List index out of bounds (0)"},
        LibraryCase{"FilesNeedTheHostsPermission",
                    "L := TStringList.Create; try L.LoadFromFile('/etc/passwd') except on E: Exception do "
                    "Print(E.ClassName) end",
                    "EFOpenError"}),
    [](const ::testing::TestParamInfo<LibraryCase>& info) { return std::string(info.param.name); });

// A file store in memory that allows only the names it holds or that are written.
class MemoryFiles : public ScriptFileAccess {
public:
    // Gives a copy of the stored bytes, or nullopt for a name that was neither put in by the test
    // nor written by a script.
    std::optional<std::string> ReadFile(std::string_view path) const override
    {
        // The map's default ordering compares only std::string keys, so the view has to become a
        // string for the lookup.
        const auto it = files.find(std::string(path));
        // The explicit optional gives both branches a common type; nullopt and a plain string have
        // none.
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    // The result tells the library whether the write was accepted. False has to surface in the
    // script as an exception, which the save to '../x' relies on.
    bool WriteFile(std::string_view path, std::string_view bytes) const override
    {
        // A plain substring check, so it refuses a name with two dots anywhere in it, not only a
        // parent folder.
        if (path.find("..") != std::string_view::npos) {
            return false;
        }
        // Replaces earlier content as a whole, as saving over an existing file does.
        files[std::string(path)] = std::string(bytes);
        return true;
    }
    // Mutable because the interface declares WriteFile const, yet a write has to be remembered. It
    // is public so that a test can fill it beforehand and read it afterwards.
    mutable std::map<std::string, std::string> files;
};

// Follows one list from GBK bytes to script strings and back to GBK bytes. The input gives two
// items, L[1] prints 多云, the script appends 雨, and the saved file holds three lines.
TEST(ScriptStringListFileTest, LoadsAndSavesGbkThroughTheHostsFileAccess)
{
    // Shared ownership lets the library use the store while the test keeps its own handle for
    // looking at out.txt after the run.
    auto files = std::make_shared<MemoryFiles>();
    files->files["in.txt"] = Utf8ToGb18030("晴\r\n多云\r\n");
    // A library of its own, because the shared one was set up without file access. It has no Print
    // routine, so the script reports through ShowMessage.
    ScriptLibrary library;
    AddStandardLibrary(library, files);
    const std::string printed =
        RunScript("var L: TStringList; begin L := TStringList.Create; L.LoadFromFile('in.txt'); "
                  "ShowMessage(L[1]); L.Add('雨'); L.SaveToFile('out.txt'); "
                  "try L.SaveToFile('../x') except ShowMessage('refused') end end.",
                  library);
    // "refused" proves that the rejected write raised inside the script and that its except branch
    // ran.
    EXPECT_EQ(printed, "多云 refused");
    // Compares raw bytes, so it pins the encoding, the CR LF endings and the line break after the
    // last item.
    EXPECT_EQ(files->files["out.txt"], Utf8ToGb18030("晴\r\n多云\r\n雨\r\n"));
}

// Messages reach the same output as Print, and ShowMessage accepts a number as well as a string.
// The first raised exception is caught and its text shown by ExceptionMessage; the second is left
// uncaught, ends the script and appears as RunScript's "error: stop".
TEST(ScriptMessageTest, ShowMessageAndRaiseException)
{
    EXPECT_EQ(RunScript("begin ShowMessage('hello'); ShowMessage(12); try RaiseException('bad page') except "
                        "ShowMessage(ExceptionMessage) end; RaiseException('stop') end."),
              "hello 12 bad page error: stop");
}

} // namespace
} // namespace almanest::script
