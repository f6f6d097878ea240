// Tests of running scripts: tables of small scripts with what they print, grouped by feature, run-time errors
// and the budgets that end runaway scripts.
#include "ScriptTestSupport.h"
#include "foundation/script/ScriptCompiler.h"
#include "foundation/script/ScriptError.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace almanest::script {
namespace {

using testing::RunScript;
using testing::TestLibrary;

// Runs small scripts and checks their output, their run-time errors and the limits that stop them.
// Most cases are table rows that RunScript compiles and runs, giving back the printed text, or a
// text starting with "error: " when a budget ends the run. Tests that need more than this text
// build a ScriptRun from the compiled program themselves, to read an error line or the peak
// memory, or to call a routine from the host. There the order is compile, construct the run, run
// the main block, then call routines, since globals get their final values in the main block.
struct ScriptCase {
    const char* name;
    std::string source;
    std::string printed;
};

// Googletest needs names that are unique within a suite and made of letters, digits and
// underscores, so a case name must not contain spaces or dashes.
std::string CaseName(const ::testing::TestParamInfo<ScriptCase>& info)
{
    return info.param.name;
}

class ExpressionTest : public ::testing::TestWithParam<ScriptCase> {};
TEST_P(ExpressionTest, Prints)
{
    EXPECT_EQ(RunScript(GetParam().source), GetParam().printed);
}
// Operators of equal rank group from the left: -2 * 3 + 10 div 3 mod 2 is -6 + (3 mod 2), or -5.
// Hit would raise n, so the printed 0 proves that neither condition called it. Storing 257 in a
// Byte keeps the low eight bits, 1. In the set case [Mon, Wed] + [Tue] - [Mon] leaves Tue and Wed.
// Assigning a static array copies it: b[1] := 100 leaves a[1] at 1, so a[1] + a[3] is 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpressionTest,
    ::testing::Values(
        ScriptCase{"Precedence",
                   "begin Print(2 + 3 * 4); Print((2 + 3) * 4); Print(-2 * 3 + 10 div 3 mod 2) end.",
                   "14 20 -5"},
        ScriptCase{"SlashIsAlwaysReal",
                   "begin Print(7 / 2); Print(6 / 3); Print(7 div 2); Print(-7 mod 3) end.", "3.5 2 3 -1"},
        ScriptCase{"RelationalBelowAdditive", "begin Print(1 + 1 = 2); Print(not (1 > 2) and (3 >= 3)) end.",
                   "True True"},
        ScriptCase{"AndOrShortCircuitOnBooleans",
                   "var n: Integer; function Hit: Boolean; begin n := n + 1; Result := True end;\n"
                   "begin if (1 > 2) and Hit then ; if (1 < 2) or Hit then ; Print(n) end.",
                   "0"},
        ScriptCase{"AndOrXorBitwiseOnIntegers",
                   "begin Print(12 and 10); Print(12 or 3); Print(5 xor 1); Print(1 shl 4) end.",
                   "8 15 4 16"},
        ScriptCase{
            "StringsJoinAndCompareByBytes",
            "var s: string; begin s := 'ab' + 'c'; Print(s); Print('abc' < 'abd'); Print('B' < 'a') end.",
            "abc True True"},
        ScriptCase{"VariantRules",
                   "var v: Variant; begin v := '12'; Print(v + 1); v := 'a'; Print(v + 'b'); "
                   "Print(1.5 + 1); Print(True) end.",
                   "13 ab 2.5 True"},
        ScriptCase{
            "TypedAssignmentsConvert",
            "var i: Integer; s: string; r: Double; b: Byte; begin i := '42'; s := 7; r := 1; b := 257; "
            "i := 2.5; Print(i); Print(s); Print(r); Print(b) end.",
            "2 7 1 1"},
        ScriptCase{"RealsPrintWithFifteenDigits", "begin Print(1 / 3); Print(0.1 + 0.2); Print(1e20) end.",
                   "0.333333333333333 0.3 1E20"},
        ScriptCase{"SetsAndIn",
                   "type TDay = (Mon, Tue, Wed); var s: set of TDay; begin s := [Mon, Wed]; Print(Tue in s); "
                   "Print(Wed in s); s := s + [Tue] - [Mon]; Print(Mon in s); Print(Integer(Wed)); "
                   "Print('x' in ['a'..'z']); Print(5 in [1, 3..6]) end.",
                   "False True False 2 True True"},
        ScriptCase{
            "StringCharacters",
            "var s: string; c: Char; begin s := 'abc'; s[2] := 'X'; c := s[3]; Print(s); Print(c) end.",
            "aXc c"},
        ScriptCase{"ConstantsAndTypedConstants",
                   "const N = 2 * 3; Names: array[0..2] of string = ('a', 'b', 'c'); Pi2: Double = 6.28;\n"
                   "begin Print(N); Print(Names[1]); Print(Pi2) end.",
                   "6 b 6.28"},
        ScriptCase{
            "ArraysStaticAndMultiDimensional",
            "var a: array[1..3] of Integer; m: array[0..1, 0..2] of string; b: array[1..3] of Integer; "
            "i, j: Integer;\nbegin for i := 1 to 3 do a[i] := i * i; b := a; b[1] := 100; "
            "for i := 0 to 1 do for j := 0 to 2 do m[i, j] := string(i) + string(j); "
            "m[1][2] := 'z'; Print(a[1] + a[3]); Print(b[1]); Print(m[0, 2] + m[1, 2]) end.",
            "10 100 02z"},
        ScriptCase{"CastsAndIs",
                   "var o: TObject; begin Print(Integer('A')); Print(Char(66)); Print(Boolean(0)); "
                   "o := nil; Print(o is TObject); Print(o = nil) end.",
                   "65 B False False True"}),
    CaseName);

// The instance name Cases can be used again for this fixture because googletest puts the fixture
// name into the full test name.
class StatementTest : public ::testing::TestWithParam<ScriptCase> {};
TEST_P(StatementTest, Prints)
{
    EXPECT_EQ(RunScript(GetParam().source), GetParam().printed);
}
// Changing n to 10 inside the loop has no effect, since the bound 3 was read at the start. In the
// while case 2 is skipped and the loop breaks at 5; repeat then counts 4, 3, 2 and stops, as its
// condition is tested after the body. A finally block also runs when break or Exit leaves the try:
// the last case prints 1, then 2 on the way out. SetLength from 3 to 4 keeps the old elements and
// adds a zero, so a[2] + a[3] is 4 + 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatementTest,
    ::testing::Values(
        ScriptCase{"ForEvaluatesBoundsOnce",
                   "var i, n: Integer; begin n := 3; for i := 1 to n do begin n := 10; Print(i) end; "
                   "for i := 3 downto 2 do Print(i); for i := 2 to 1 do Print('never') end.",
                   "1 2 3 3 2"},
        ScriptCase{"ForOverCharacters",
                   "var c: Char; s: string; begin for c := 'a' to 'd' do s := s + c; Print(s) end.", "abcd"},
        ScriptCase{"WhileRepeatBreakContinue",
                   "var i: Integer; begin i := 0; while True do begin i := i + 1; if i = 2 then continue; "
                   "if i > 4 then break; Print(i) end; repeat i := i - 1 until i < 3; Print(i) end.",
                   "1 3 4 2"},
        ScriptCase{"IfElseDangling", "begin if True then if False then Print(1) else Print(2) end.", "2"},
        ScriptCase{"CaseWithListsRangesAndElse",
                   "procedure P(n: Integer); begin case n of 1, 2: Print('low'); 3..5: Print('mid'); "
                   "else Print('other') end end;\nbegin P(2); P(4); P(9) end.",
                   "low mid other"},
        ScriptCase{"CaseOnStrings",
                   "procedure P(s: string); begin case s of 'sunny': Print(1); '多云', 'cloudy': Print(2) "
                   "else Print(0) end end;\nbegin P('sunny'); P('多云'); P('Sunny') end.",
                   "1 2 0"},
        ScriptCase{
            "TryExceptFinallyOrder",
            "begin try try Print('a'); raise Exception.Create('boom'); Print('x') finally Print('f') end "
            "except on E: Exception do Print(E.Message) end; Print('after') end.",
            "a f boom after"},
        ScriptCase{
            "ExceptReRaiseAndClassMatch",
            "begin try try raise Exception.Create('x') except on E: EConvertError do Print('convert'); "
            "on E: Exception do begin Print('other'); raise end end except Print('outer') end end.",
            "other outer"},
        ScriptCase{
            "RuntimeErrorsAreCatchable",
            "var i: Integer; begin try i := 0; i := 1 div i except on E: EDivByZero do Print(E.Message) end; "
            "try i := 'abc' except Print('caught') end end.",
            "Division by zero caught"},
        ScriptCase{"ExitRunsFinally",
                   "procedure P; begin try Exit; Print('no') finally Print('fin') end end;\nbegin P; "
                   "Print('done') end.",
                   "fin done"},
        ScriptCase{"JumpsInsideWith",
                   "var L: TStringList; V: Variant; i: Integer; begin L := TStringList.Create; V := L; "
                   "for i := 1 to 3 do with L do begin if i = 2 then continue; Add('x') end; "
                   "with V do begin Print(Count); Exit; Print('no') end end.",
                   "2"},
        ScriptCase{"DynamicArrays",
                   "var a: array of Integer; i: Integer; begin SetLength(a, 3); for i := 0 to High(a) do "
                   "a[i] := i * 2; "
                   "SetLength(a, 4); Print(Length(a)); Print(a[2] + a[3]) end.",
                   "4 4"},
        ScriptCase{
            "BreakInsideTryFinallyInLoop",
            "var i: Integer; begin for i := 1 to 3 do try if i = 2 then break finally Print(i) end end.",
            "1 2"}),
    CaseName);

class RoutineTest : public ::testing::TestWithParam<ScriptCase> {};
TEST_P(RoutineTest, Prints)
{
    EXPECT_EQ(RunScript(GetParam().source), GetParam().printed);
}
// A var parameter writes through to the caller: x goes from 1 to 3 and then to 6. The nested Add
// reaches both the local k and the parameter n of Outer, so k becomes 0 + 1 + 10 = 11 and then 11
// + 2 + 10 = 23. A static array passed by value is copied, which keeps x[1] at 1. Locals start at
// zero on every call, so P prints 1 twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineTest,
    ::testing::Values(
        ScriptCase{"VarConstAndDefaultParameters",
                   "procedure P(var a: Integer; const b: Integer; c: string = 'd'); begin a := a + b; "
                   "Print(c) end;\n"
                   "var x: Integer; begin x := 1; P(x, 2); P(x, 3, 'e'); Print(x) end.",
                   "d e 6"},
        ScriptCase{"VarParameterOnArrayElement",
                   "var a: array[1..2] of Integer; procedure Inc2(var v: Integer); begin v := v + 2 end;\n"
                   "begin Inc2(a[2]); Inc2(a[2]); Print(a[2]) end.",
                   "4"},
        ScriptCase{"ResultAndFunctionNameAndExitValue",
                   "function A: Integer; begin Result := 1; Result := Result + 1 end;\n"
                   "function B: Integer; begin B := 5 end;\n"
                   "function C(n: Integer): string; begin if n > 0 then Exit('pos'); Result := 'neg' end;\n"
                   "begin Print(A); Print(B); Print(C(1)); Print(C(-1)) end.",
                   "2 5 pos neg"},
        ScriptCase{"RecursionAndNestedRoutines",
                   "function Fact(n: Integer): Integer; begin if n <= 1 then Result := 1 else Result := n * "
                   "Fact(n - 1) end;\n"
                   "function Outer(n: Integer): Integer; var k: Integer;\n"
                   "  procedure Add(d: Integer); begin k := k + d + n end;\n"
                   "begin k := 0; Add(1); Add(2); Result := k end;\n"
                   "begin Print(Fact(10)); Print(Outer(10)) end.",
                   "3628800 23"},
        ScriptCase{"ForwardDeclarations",
                   "function IsEven(n: Integer): Boolean; forward;\n"
                   "function IsOdd(n: Integer): Boolean; begin if n = 0 then Result := False else Result := "
                   "IsEven(n - 1) end;\n"
                   "function IsEven(n: Integer): Boolean; begin if n = 0 then Result := True else Result := "
                   "IsOdd(n - 1) end;\n"
                   "begin Print(IsEven(10)) end.",
                   "True"},
        ScriptCase{"ArraysPassedByValueAreCopied",
                   "type T = array[1..2] of Integer; procedure P(a: T); begin a[1] := 9 end;\n"
                   "var x: T; begin x[1] := 1; P(x); Print(x[1]) end.",
                   "1"},
        ScriptCase{"LocalsStartFreshEachCall",
                   "procedure P; var n: Integer; begin n := n + 1; Print(n) end;\nbegin P; P end.", "1 1"}),
    CaseName);

struct RuntimeErrorCase {
    const char* name;
    std::string source;
    std::string message;
    // Line of the statement that was running, counted from 1; unlike compile errors, no column is
    // checked.
    int line;
};

class RuntimeErrorTest : public ::testing::TestWithParam<RuntimeErrorCase> {};
TEST_P(RuntimeErrorTest, EndsTheRunWithMessageAndLine)
{
    const RuntimeErrorCase& c = GetParam();
    // The source is passed on without conversion, which works because these rows are plain ASCII.
    // A row with Chinese text would have to be converted to GBK first. No limits are given, so the
    // defaults apply.
    ScriptRun run(CompileScript(c.source, TestLibrary()));
    try {
        run.RunMain();
        // Reaching this point means that the script ended normally, so a row whose error no longer
        // occurs fails here.
        FAIL() << "ran";
    } catch (const ScriptRuntimeError& error) {
        EXPECT_EQ(error.what(), c.message);
        EXPECT_EQ(error.Line(), c.line);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeErrorTest,
    ::testing::Values(
        RuntimeErrorCase{"Conversion", "var i: Integer;\nbegin\n i := 'abc'\nend.",
                         "Could not convert variant of type (String) into type (Integer)", 3},
        RuntimeErrorCase{"DivisionByZero", "var i: Integer;\nbegin i := 0;\n i := 5 div i end.",
                         "Division by zero", 3},
        RuntimeErrorCase{"RealDivisionByZero", "var r: Double;\nbegin r := 1 / r end.",
                         "Floating point division by zero", 2},
        RuntimeErrorCase{"ArrayIndexOutOfRange", "var a: array[1..3] of Integer;\nbegin\n a[4] := 1 end.",
                         "Index out of range (4)", 3},
        RuntimeErrorCase{"StringIndexOutOfRange", "var s: string;\nbegin s := 'ab';\n Print(s[0]) end.",
                         "Index out of range (0)", 3},
        RuntimeErrorCase{"NilObject", "var o: TObject;\nbegin\n Print(o.ClassName) end.",
                         "Access violation: the object is nil or was freed", 3},
        RuntimeErrorCase{"UncaughtRaise", "begin\n raise Exception.Create('stop here') end.", "stop here", 2},
        RuntimeErrorCase{"RunawayRecursion", "procedure P; begin P end;\nbegin\n P end.", "Stack overflow",
                         1},
        RuntimeErrorCase{"ArraysNestedWithoutEnd",
                         "var a: array of Variant; i: Integer;\nbegin SetLength(a, 2); for i := 1 to 100 "
                         "do\n a[1] := a end.",
                         "Array too large", 3},
        RuntimeErrorCase{"StringsGrowingWithoutEnd",
                         "var s: string;\nbegin s := 'ab'; while True do\n s := s + s end.",
                         "String too long", 3},
        RuntimeErrorCase{"ReplaceGrowingWithoutEnd",
                         "var s: string;\nbegin s := StringOfChar('a', 100000);\n "
                         "s := StringReplace(s, 'a', s, [rfReplaceAll]) end.",
                         "String too long", 3}),
    [](const ::testing::TestParamInfo<RuntimeErrorCase>& info) { return std::string(info.param.name); });

TEST(ScriptBudgetTest, EndlessLoopEndsAtTheStepBudget)
{
    ScriptLimits limits;
    // The loop body is an empty statement, so going round the loop has to count as steps by
    // itself, or this run would not reach 10,000.
    limits.maxSteps = 10'000;
    EXPECT_EQ(RunScript("begin while True do ; end.", TestLibrary(), limits),
              "error: The script ran longer than its step budget");
}

TEST(ScriptBudgetTest, EndlessLoopEndsAtTheTimeBudget)
{
    ScriptLimits limits;
    // With the step budget out of reach, the clock is what has to end the loop.
    limits.maxSteps = UINT64_MAX;
    limits.maxTime = std::chrono::milliseconds(50);
    EXPECT_EQ(RunScript("begin repeat until False end.", TestLibrary(), limits),
              "error: The script ran longer than its time budget");
}

TEST(ScriptBudgetTest, TryExceptDoesNotCatchTheBudget)
{
    ScriptLimits limits;
    limits.maxSteps = 1'000;
    // The script's own except block must not run: a budget stop that scripts could catch would let
    // a loop like this carry on. If it were caught, the script would print "caught" and end
    // normally.
    EXPECT_EQ(RunScript("begin try while True do ; except Print('caught') end end.", TestLibrary(), limits),
              "error: The script ran longer than its step budget");
}

// F has no end condition, so one of the two limits must stop it. Getting to 100,000 calls within
// 262,144 bytes would leave under 3 bytes of stack for a call, so the byte limit is reached long
// before the depth limit.
TEST(ScriptBudgetTest, StackEndsBeforeTheCallDepthWhenEachCallNestsDeeply)
{
    ScriptLimits limits;
    limits.maxCallDepth = 100'000;
    limits.maxStackBytes = 256 * 1024;
    std::string nested = "F(n + 1)";
    // Ninety levels make a call expensive in stack but still have to compile; the compiler tests
    // show that 5000 levels are refused.
    for (int i = 0; i < 90; ++i) {
        // The first pass gives 0 + (F(n + 1)) and later ones wrap that again, so the inner call is
        // evaluated while 90 additions are still waiting for their right side.
        nested = "0 + (" + nested + ")";
    }
    EXPECT_EQ(
        RunScript("function F(n: Integer): Integer; begin Result := " + nested + " end; begin F(0) end.",
                  TestLibrary(), limits),
        "error: Stack overflow");
}

// Every way of growing memory ends the run at its memory budget, before the run holds more than the budget.
class MemoryBudgetTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(MemoryBudgetTest, EndsTheRunBelowTheBudget)
{
    // 32 shifted left by 20 is 33,554,432 bytes, or 32 MiB. The sizes in the table below are
    // chosen against this number, so raising it may let some rows finish without an error.
    constexpr std::size_t budget = std::size_t{32} << 20;
    ScriptLimits limits;
    limits.maxMemoryBytes = budget;
    // Rows such as many_strings loop up to 100,000 times; without this the step budget might end
    // them before the memory budget does.
    limits.maxSteps = UINT64_MAX;
    ScriptRun run(CompileScript(GetParam().source, TestLibrary()), limits);
    // ScriptAbort is the one type handled here. A run that ends with an ordinary script error,
    // such as "String too long", does not meet the expected message and fails the test.
    try {
        run.RunMain();
        // Unlike FAIL, ADD_FAILURE does not return, so the peak is still checked below.
        ADD_FAILURE() << "the run ended without error";
    } catch (const ScriptAbort& abort) {
        // Both sides are C strings, so their contents have to be compared; EXPECT_EQ would compare
        // the pointers.
        EXPECT_STREQ(abort.what(), "The script used more memory than its budget");
    }
    // The peak has to stay below the budget even though the script asked for more, so a request
    // must be refused before its memory is taken, not after.
    EXPECT_LT(run.PeakMemory(), static_cast<std::int64_t>(budget));
}

// The rows overrun 33,554,432 bytes in different ways. Some do it by count: 100,000 strings of
// 4000 characters come to 400,000,000. The long string of 10,000,000 fits by itself, but storing
// it ten times must be charged as ten copies. The single array has 4,000,000 elements, which is
// too much once an element costs more than 8 bytes. Others double a string or a list on every
// pass, or recurse with a local array of a million elements. The expected text is left empty
// because this test does not read it.
INSTANTIATE_TEST_SUITE_P(
    Routes, MemoryBudgetTest,
    ::testing::Values(
        ScriptCase{"string_doubling", "var s: string; begin s := 'x'; while True do s := s + s end.", ""},
        ScriptCase{"many_strings",
                   "var A: array of string; i: Integer; begin SetLength(A, 100000); "
                   "for i := 0 to 99999 do A[i] := StringOfChar('x', 4000) end.",
                   ""},
        ScriptCase{"many_arrays",
                   "var A: array of Variant; B: array of Integer; i: Integer; begin SetLength(A, 10000); "
                   "SetLength(B, 100000); for i := 0 to 9999 do A[i] := B end.",
                   ""},
        ScriptCase{"copies_of_a_long_string",
                   "var A: array of string; i: Integer; t: string; begin SetLength(A, 10); "
                   "t := StringOfChar('x', 10000000); for i := 0 to 9 do A[i] := t end.",
                   ""},
        ScriptCase{"one_huge_array", "var A: array of Integer; begin SetLength(A, 4000000) end.", ""},
        ScriptCase{"static_arrays",
                   "procedure P; var A: array[0..999999] of Integer; begin P end; begin P end.", ""},
        ScriptCase{"list_adding_itself",
                   "var L: TStringList; begin L := TStringList.Create; L.Add(StringOfChar('x', 100)); "
                   "while True do L.AddStrings(L) end.",
                   ""},
        ScriptCase{"list_text_doubling",
                   "var L: TStringList; begin L := TStringList.Create; L.Text := 'a'#13#10'b'; "
                   "while True do L.Text := L.Text + L.Text end.",
                   ""},
        ScriptCase{"many_lists",
                   "var A: array of TStringList; i: Integer; begin SetLength(A, 1000); "
                   "for i := 0 to 999 do begin A[i] := TStringList.Create; "
                   "A[i].Text := StringOfChar('x', 1000000) end end.",
                   ""}),
    CaseName);

// The search text is 10,000,000 letters a and one b, and the searched text holds no b. A plain
// search tries 10,000,000 start positions and compares about as many letters at each, some 10 to
// the power of 14 in all. This happens inside one Pos call, so the clock has to be checked within
// the built-in routine and not just between script steps.
TEST(ScriptBudgetTest, BuiltInRoutineOnAHugeValueEndsAtTheTimeBudget)
{
    ScriptLimits limits;
    limits.maxTime = std::chrono::milliseconds(300);
    EXPECT_EQ(RunScript("var s, t: string; begin s := StringOfChar('a', 20000000); "
                        "t := StringOfChar('a', 10000000) + 'b'; Print(Pos(t, s)) end.",
                        TestLibrary(), limits),
              "error: The script ran longer than its time budget");
}

TEST(ScriptBudgetTest, StopFlagEndsTheRunFromAnotherThread)
{
    std::atomic<bool> stop{false};
    ScriptLimits limits;
    limits.maxSteps = UINT64_MAX;
    // The limits hold a pointer to the flag, so the flag must outlive the run; it is also atomic
    // because another thread writes it.
    limits.stopFlag = &stop;
    std::thread stopper([&stop] {
        // The delay gives the script time to get into its loop, so that the flag is normally
        // raised in the middle of a run.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stop = true;
    });
    EXPECT_EQ(RunScript("procedure P; begin end; begin while True do P end.", TestLibrary(), limits),
              "error: The script was stopped");
    // Destroying a thread that was not joined ends the process, and the thread writes to the local
    // flag, so it has to finish before the test returns.
    stopper.join();
}

// The compiled program is const and shared, while a ScriptRun belongs to one thread and keeps its
// own globals. L is a script global: if the runs shared it, threads would replace or fill one
// another's list and the count of exactly 2000 could fail.
TEST(ScriptCallTest, RunsOnSeveralThreadsShareOneProgram)
{
    const std::shared_ptr<const ScriptProgram> program =
        CompileScript("var L: TStringList; function Get(P: string): Boolean; var i: Integer; begin "
                      "L := TStringList.Create; for i := 1 to 2000 do L.Add(P + IntToStr(i)); "
                      "Result := L.Count = 2000 end; begin end.",
                      TestLibrary());
    std::vector<std::thread> threads;
    std::atomic<int> succeeded{0};
    for (int t = 0; t < 4; ++t) {
        // The program and the counter are captured by reference, which holds because the threads
        // are joined before either goes away. The loop variable t is copied, since it changes
        // while the threads start.
        threads.emplace_back([&program, &succeeded, t] {
            ScriptRun run(program);
            run.RunMain();
            // The thread number becomes the string prefix P, so the runs add different texts.
            // Successes are counted in an atomic and compared once after the joins.
            if (run.Call("Get", {Value(std::to_string(t))}).ToBoolean()) {
                ++succeeded;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(succeeded, 4);
}

TEST(ScriptCallTest, HostCallsARoutineAfterTheMainBlock)
{
    // Base starts at 40 and the main block adds 2, so Get can return True only if the globals set
    // by RunMain are still there when the host calls it. Calling Get before RunMain would not find
    // 42.
    ScriptRun run(CompileScript("var Base: Integer = 40; function Get(P: string): Boolean; "
                                "begin Result := (P = 'x') and (Base = 42) end; begin Base := Base + 2 end.",
                                TestLibrary()));
    run.RunMain();
    // The script declares Get, so finding "get" shows that the host's lookup ignores case, as
    // names inside scripts do.
    EXPECT_TRUE(run.HasRoutine("get"));
    EXPECT_TRUE(run.Call("Get", {Value("x")}).ToBoolean());
    EXPECT_FALSE(run.HasRoutine("Missing"));
    // Calling an unknown routine throws instead of returning an empty value; a host that treats a
    // routine as optional should ask HasRoutine first.
    EXPECT_THROW(run.Call("Missing", {}), ScriptRuntimeError);
}

} // namespace
} // namespace almanest::script
