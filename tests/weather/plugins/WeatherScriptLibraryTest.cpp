// Tests of what weather plug-in scripts reach: every registered constant, routine and class called from a
// script, the rules of the XML classes, and the guard of the files scripts read and write.
#include "weather/plugins/WeatherScriptLibrary.h"

#include "foundation/net/HttpFetch.h"
#include "foundation/net/XmlHttpRequest.h"
#include "foundation/script/ScriptCompiler.h"
#include "foundation/script/ScriptError.h"
#include "foundation/script/ScriptRun.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniFile.h"
#include "foundation/text/StringRoutines.h"
#include "foundation/text/TextEncoding.h"
#include "support/AppPathsSandbox.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestData.h"
#include "weather/WeatherWords.h"
#include "weather/WindText.h"
#include "weather/plugins/WeatherScriptFiles.h"

#include <algorithm>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Base of the script tests. A test writes a Pascal function T, and Run compiles it against the
// weather library, executes it and returns its text. The sandbox, limits, library and server are
// members, so a test can change the limits or the answers before it calls Run.
class WeatherScriptTest : public testing::Test {
protected:
    WeatherScriptTest()
    {
        std::ofstream(g_IniFile) << "[WeatherInfo]\nNetWeatherCityName=北京\n";
        // Registration comes after the sandbox has set the paths, because the library hands them
        // to scripts as constants.
        AddWeatherScriptLibrary(library_);
        // The page that the fetch and download rows ask for.
        server_.SetResponse("/page", test::ScriptedHttpResponse::Ok("page text"));
    }

    // The result of `function T: string` in a script; "$URL" in the source stands for the loopback server.
    std::string Run(std::string source)
    {
        // The server's address is known only at run time, so the sources carry a placeholder for
        // it.
        source = StringReplaceAll(source, "$URL", server_.Url(""));
        // Scripts work on GB18030 text, so the source is converted on the way in and the result on
        // the way out. The tests can then compare plain UTF-8 literals.
        const auto program = script::CompileScript(Utf8ToGb18030(source), library_);
        // The limits are taken here, so a test must change them before calling Run.
        script::ScriptRun run(program, limits_);
        // The main block runs before T is called, in the same order as for a plug-in. Errors of
        // either step pass through to the test as exceptions.
        run.RunMain();
        return Gb18030ToUtf8(run.Call("T", {}).ToString());
    }

    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, since it would then match
    // at each step and the loop would not end.
    static std::string StringReplaceAll(std::string text, const std::string& from, const std::string& to)
    {
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
        return text;
    }

    test::AppPathsSandbox sandbox_;
    script::ScriptLimits limits_;
    script::ScriptLibrary library_;
    test::LoopbackHttpServer server_;
};

// The expected value is a function because the rows are built when the tests are registered,
// before a sandbox exists. Called inside the test, it sees the paths of that test.
struct ScriptCase {
    const char* name;
    const char* source;
    std::function<std::string()> expected;
};

class WeatherRoutineTest : public WeatherScriptTest, public testing::WithParamInterface<ScriptCase> {};

// One fixture serves routines with and without network use, so the HTTP layer is started for each
// row. A failed comparison does not leave the test, so the matching release still follows it.
TEST_P(WeatherRoutineTest, GivesTheHostResult)
{
    InitXmlHttp();
    EXPECT_EQ(Run(GetParam().source), GetParam().expected());
    FreeXmlHttp();
}

// Wraps a fixed text for the rows whose expected value does not depend on the sandbox.
std::function<std::string()> Is(std::string text)
{
    return [text] { return text; };
}

// lkReplace ignores case unless its last argument is True: "aXbx" becomes "a-b-" or "aXb-".
// StrToStrings replaces the list, so after "a;b;c" and then "d,e" it holds 2 items, and the
// separator is a semicolon unless one is given. FileExists says False for files outside the
// permitted folders even where they exist. GetIDHTTPFile takes a relative name with a backslash
// into the weather folder and returns False for the settings file.
INSTANTIATE_TEST_SUITE_P(
    Routines, WeatherRoutineTest,
    testing::Values(
        ScriptCase{"constants",
                   "function T: string; begin Result := IntToStr(DEF_NULLVALUE) + '|' + g_AppPath + '|' + "
                   "g_ResPath + '|' + g_IniFile; end;",
                   [] { return "-9999|" + g_AppPath + "|" + g_AppPath + "Res/|" + g_IniFile; }},
        ScriptCase{"lkPos_defaults_and_case",
                   "function T: string; begin Result := IntToStr(lkPos('B', 'abcb')) + "
                   "IntToStr(lkPos('b', 'abcb', 3)) + IntToStr(lkPos('B', 'abcb', 1, True)); end;",
                   [] {
                       // The host routine is called with the same arguments, so the row checks
                       // that the script passes the default start and case flag correctly, not how
                       // the search works.
                       return std::to_string(lkPos("B", "abcb")) + std::to_string(lkPos("b", "abcb", 3)) +
                              std::to_string(lkPos("B", "abcb", 1, true));
                   }},
        ScriptCase{"lkReplace",
                   "function T: string; begin Result := lkReplace('aXbx', 'x', '-') + '|' + "
                   "lkReplace('aXbx', 'x', '-', True); end;",
                   Is("a-b-|aXb-")},
        ScriptCase{"StrBetween",
                   "function T: string; begin Result := StrBetween('<a>天气</a>', '<a>', '</a>'); end;",
                   Is("天气")},
        ScriptCase{"StrToStrings_and_StringsToStr",
                   "function T: string; var L: TStringList; begin L := TStringList.Create; "
                   "StrToStrings('a;b;c', L); StrToStrings('d,e', L, ','); "
                   "Result := IntToStr(L.Count) + StringsToStr(L) + '|' + StringsToStr(L, ','); L.Free; end;",
                   Is("2d;e|d,e")},
        ScriptCase{"MilePerHourToWindLevel",
                   "function T: string; begin Result := IntToStr(MilePerHourToWindLevel(20)); end;",
                   [] { return std::to_string(MilePerHourToWindLevel(20)); }},
        ScriptCase{"DescToWeatherTypeStr_writes_both_back",
                   "function T: string; var D, N: string; begin D := 'x'; N := 'y'; "
                   "DescToWeatherTypeStr('晴转多云', D, N); Result := D + '|' + N; end;",
                   [] {
                       // The script fills both variables with other texts first, so equality with
                       // the host result shows that both are written back.
                       std::string day, night;
                       DescToWeatherTypeStr("晴转多云", day, night);
                       return day + "|" + night;
                   }},
        ScriptCase{"FileExists",
                   "function T: string; begin Result := BoolToStr(FileExists(g_IniFile), True) + "
                   "BoolToStr(FileExists(g_AppPath + 'none.txt'), True) + "
                   "BoolToStr(FileExists('/etc/passwd'), True) + BoolToStr(FileExists('/etc/../etc/hosts'), "
                   "True); end;",
                   Is("TrueFalseFalseFalse")},
        ScriptCase{"ParseWeathercomcnString_does_nothing",
                   "function T: string; begin ParseWeathercomcnString('x', g_IniFile); Result := 'ok'; end;",
                   Is("ok")},
        ScriptCase{"built_in_readers_without_options",
                   "function T: string; begin Result := BoolToStr(GetWeatherComPlugins(''), True) + "
                   "BoolToStr(GetWeatherOnlinePlugins('CityCode=1'), True); end;",
                   Is("FalseFalse")},
        ScriptCase{"fetches",
                   "function T: string; begin Result := GetIDHTTPStr('$URL/page') + '|' + "
                   "GetIDHTTPStr('$URL/page', 'UseProxySet=0') + '|' + GetHTTPStr('$URL/page') + '|' + "
                   "GetHTTPStrNoThread('$URL/page') + '|' + GetIDHTTPStrNoThread('$URL/page') + '|' + "
                   "SendURL22('$URL/page'); end;",
                   Is("page text|page text|page text|page text|page text|page text")},
        ScriptCase{"fetches_only_http",
                   "function T: string; begin Result := GetIDHTTPStr('file:///etc/passwd'); end;", Is("")},
        ScriptCase{"GetIDHTTPFile_into_the_weather_folder",
                   "function T: string; begin Result := BoolToStr(GetIDHTTPFile('$URL/page', "
                   "'SaveFileName=pages\\p.txt'), True) + BoolToStr(GetIDHTTPFile('$URL/page', "
                   "'SaveFileName=' + g_IniFile), True); end;",
                   Is("TrueFalse")}),
    [](const auto& info) { return std::string(info.param.name); });

// Begins a function and leaves it open; each row adds its statements and the test adds the closing
// "end;". The document has two attributes, a text child, and a child with one numeric and one
// non-numeric element, so the rows can check good, bad and absent values.
constexpr char kXmlDeclarations[] = "function T: string; var X: TJvSimpleXML; E: TJvSimpleXMLElem; "
                                    "P: TJvSimpleXMLProp; S: TJvSimpleXMLElems; A: TJvSimpleXMLProps; begin "
                                    "X := TJvSimpleXML.Create(nil); "
                                    "X.LoadFromString('<Weather ver=\"2\" ok=\"0\"><City>北京</City>"
                                    "<Day n=\"1\"><Hi>8</Hi><Low>x</Low></Day></"
                                    "Weather>'); ";

// Runs each row against a freshly parsed copy of the same small document, so changes made by one
// row cannot reach another.
class WeatherXmlTest : public WeatherScriptTest, public testing::WithParamInterface<ScriptCase> {};

TEST_P(WeatherXmlTest, FollowsTheRulesOfTheSimpleXmlClasses)
{
    EXPECT_EQ(Run(std::string(kXmlDeclarations) + GetParam().source + " end;"), GetParam().expected());
}

// The integer default serves only for an absent name: "low" holds "x" and gives -1 even with the
// default 5, while "none" gives 7. An absent boolean is True unless told otherwise. In the
// building row the list grows to z, a, b, c, d, e, z; deleting the first and "c" leaves five.
// Element a loses "i" by name and "p" by index, keeping "t". The last z survives E.Free.
// Collections created on an existing element show its children and attributes.
INSTANTIATE_TEST_SUITE_P(
    Rules, WeatherXmlTest,
    testing::Values(
        ScriptCase{"names_ignore_case",
                   "Result := X.Root.Items.ItemNamed['city'].Value + X.Root.Items.Value('CITY') + "
                   "X.Root.Properties.Value('VER');",
                   Is("北京北京2")},
        ScriptCase{
            "ItemNamed_nil_when_absent",
            "Result := BoolToStr(X.Root.Items.ItemNamed['none'] = nil, True) + "
            "BoolToStr(X.Root.Properties.ItemNamed['none'] = nil, True) + IntToStr(X.Root.Items.Count);",
            Is("TrueTrue2")},
        ScriptCase{
            "ItemNamed_creates_with_sxoAutoCreate",
            "X.Options := [sxoAutoCreate]; X.Root.Items.ItemNamed['Rain'].Value := '1'; "
            "X.Root.Properties.ItemNamed['src'].Value := 'a'; Result := X.SaveToString;",
            Is("<Weather ver=\"2\" ok=\"0\" src=\"a\"><City>北京</City><Day n=\"1\"><Hi>8</Hi><Low>x</Low>"
               "</Day><Rain>1</Rain></Weather>")},
        ScriptCase{"Elems_IntValue_default_and_bad_text",
                   "S := X.Root.Items.ItemNamed['Day'].Items; Result := IntToStr(S.IntValue('hi')) + ',' + "
                   "IntToStr(S.IntValue('low', 5)) + ',' + IntToStr(S.IntValue('none')) + ',' + "
                   "IntToStr(S.IntValue('none', 7));",
                   Is("8,-1,-1,7")},
        ScriptCase{"Props_BoolValue_default_true",
                   "A := X.Root.Properties; Result := BoolToStr(A.BoolValue('none'), True) + "
                   "BoolToStr(A.BoolValue('ok'), True) + BoolToStr(A.BoolValue('none', False), True) + "
                   "IntToStr(A.IntValue('ver')) + IntToStr(A.IntValue('none'));",
                   Is("TrueFalseFalse2-1")},
        ScriptCase{"out_of_range_items_are_nil",
                   "Result := BoolToStr(X.Root.Items.Item[5] = nil, True) + "
                   "BoolToStr(X.Root.Items.Item[-1] = nil, True) + BoolToStr(X.Root.Properties.Item[2] = "
                   "nil, True);",
                   Is("TrueTrueTrue")},
        ScriptCase{"attribute_and_element_names",
                   "P := X.Root.Properties.Item[0]; Result := P.Name + '=' + P.Value; P.Name := 'version'; "
                   "P.IntValue := 3; E := X.Root.Items.Item[0]; E.Name := 'Town'; "
                   "Result := Result + '|' + P.SaveToString + '|' + X.Root.Items.Item[0].Name + '|' + "
                   "IntToStr(X.Root.ChildsCount) + P.Parent.Item[0].FullName;",
                   Is("ver=2|version=\"3\"|Town|2version")},
        ScriptCase{
            "building_a_document",
            "X.LoadFromString('<r/>'); S := X.Root.Items; S.Add('b'); S.AddStr('c', 'v'); S.AddInt('d', 4); "
            "S.AddBool('e', True); S.AddFirstElemClassic('a'); "
            "E := TJvSimpleXMLElem.Create(nil); E.LoadFromString('<z k=\"1\"/>'); S.AddElem(E); "
            "S.AddFirst(E); "
            "S.Item[1].Properties.Add('p', "
            "'q'); "
            "S.Item[1].Properties.AddInt('"
            "i', 2); "
            "S.Item[1].Properties.AddBool('"
            "t', False); S.Delete(0); "
            "S.DeleteByName('C'); "
            "S.Item[0].Properties."
            "DeleteByName('I'); "
            "S.Item[0].Properties.Delete(0)"
            "; "
            "E.Free; Result := "
            "X.SaveToString + "
            "IntToStr(S.Count) + "
            "BoolToStr(S.BoolValue('e'), "
            "True);",
            Is("<r><a t=\"False\"/><b/><d>4</d><e>True</e><z k=\"1\"/></r>5True")},
        ScriptCase{
            "sort_clear_and_values",
            "X.LoadFromString('<r><c/><A/><b/></r>'); X.Root.Items.Sort; "
            "Result := X.Root.Items.Item[0].Name + X.Root.Items.Item[2].Name; "
            "X.Root.Items.Item[0].FloatValue := 1.5; X.Root.Items.Item[1].BoolValue := True; "
            "Result := Result + FloatToStr(X.Root.Items.Item[0].FloatValue) + X.Root.Items.Item[1].Value; "
            "X.Root.Items.Clear; X.Root.Properties.Clear; Result := Result + X.SaveToString;",
            Is("Ac1.5True<r/>")},
        ScriptCase{
            "parents_and_documents",
            "E := X.Root.Items.Item[1]; S := TJvSimpleXMLElems.Create(E); A := TJvSimpleXMLProps.Create(E); "
            "Result := E.Parent.Name + S.Parent.Name + IntToStr(S.Count) + IntToStr(A.Count) + "
            "X.Root.SimpleXML.Root.Name + E.Items.Item[0].Parent.Name + "
            "E.Properties.Item[0].Parent.Value('n');",
            Is("WeatherDay21WeatherDay1")},
        ScriptCase{"an_element_takes_a_document",
                   "E := X.Root; E.SimpleXML := X; E.SimpleXML := nil; Result := X.Root.Items.Item[0].Value;",
                   Is("北京")}),
    [](const auto& info) { return std::string(info.param.name); });

// Wrong uses are script errors the script can catch, never a fault of the host.
TEST_F(WeatherScriptTest, WrongXmlUsesAreScriptErrors)
{
    // The uses fall into five groups: an index out of range, text that is not well formed, an
    // element or attribute kept after its owner removed it, a member of nil, and a number read
    // from text that is none. The kept references matter most, because a script can hold them long
    // after the node has gone.
    for (const std::string& statements :
         {"X.Root.Items.Delete(5);", "X.Root.Properties.Delete(-1);", "X.LoadFromString('<a><b></a>');",
          "E := X.Root.Items.Item[0]; X.Root.Items.Delete(0); Result := E.Name;",
          "E := X.Root.Items.Item[0]; X.LoadFromString('<n/>'); Result := E.Name;",
          "P := X.Root.Properties.Item[0]; X.Root.Properties.Clear; Result := P.Value;",
          "E := X.Root.Items.Item[5]; Result := E.Name;",
          "Result := FloatToStr(X.Root.Items.Item[0].FloatValue);"}) {
        // "no error" is assigned only when the statements run through, and it overwrites whatever
        // they put into Result. A use that quietly succeeds therefore cannot pass for a caught
        // one. The two closing "end;" belong to the try block and to the function.
        const std::string caught = Run(std::string(kXmlDeclarations) + "try " + statements +
                                       " Result := 'no error'; except Result := 'caught'; end; end;");
        EXPECT_EQ(caught, "caught") << statements;
    }
}

TEST_F(WeatherScriptTest, AFetchEndsAtTheScriptsTimeBudget)
{
    // The server takes the request and never answers, so only the script's own budget can end the
    // wait.
    test::ScriptedHttpResponse silent;
    silent.neverAnswer = true;
    server_.SetResponse("/silent", silent);
    limits_.maxTime = std::chrono::milliseconds(300);
    try {
        Run("function T: string; begin Result := GetIDHTTPStr('$URL/silent'); end;");
        // Reached only when the fetch returns normally. Exceptions other than the abort are not
        // caught here and fail the test as well.
        ADD_FAILURE() << "the fetch outlived the script's time budget";
    } catch (const script::ScriptAbort& abort) {
        // An abort can come from more than one budget, so the message is compared to make sure
        // that it was the time.
        EXPECT_STREQ(abort.what(), "The script ran longer than its time budget");
    }
}

TEST_F(WeatherScriptTest, TextRoutinesOnHugeValuesEndAtTheTimeBudget)
{
    // Each statement makes a single call into the host, so a budget checked only between script
    // steps would not end it in time.
    limits_.maxTime = std::chrono::milliseconds(300);
    for (const std::string call : {"StrBetween(s, t, 'x')", "IntToStr(lkPos(t, s))"}) {
        try {
            // The long text has no "b", so the searched text never occurs. It agrees in ten
            // million characters before it differs, at each of about ten million starting places,
            // and a plain search would make some 10^14 comparisons. The fast creation of both
            // strings leaves the search as the part that must be stopped.
            Run("function T: string; var s, t: string; begin s := StringOfChar('a', 20000000); "
                "t := StringOfChar('a', 10000000) + 'b'; Result := " +
                call + "; end;");
            ADD_FAILURE() << call << " outlived the script's time budget";
        } catch (const script::ScriptAbort& abort) {
            EXPECT_STREQ(abort.what(), "The script ran longer than its time budget") << call;
        }
    }
}

TEST_F(WeatherScriptTest, XmlDocumentsCountAgainstTheMemoryBudget)
{
    // 32 MiB, that is 33,554,432 bytes.
    limits_.maxMemoryBytes = std::size_t{32} << 20;
    // Lifts the step budget out of the way, so that it cannot end the loop before the memory
    // budget does.
    limits_.maxSteps = UINT64_MAX;
    try {
        // Each document holds a million characters and stays referenced by the array, so nothing
        // is released. The text alone passes the budget with the 34th document, long before the
        // loop reaches 1000.
        Run("function T: string; var A: array of TJvSimpleXML; i: Integer; begin SetLength(A, 1000); "
            "for i := 0 to 999 do begin A[i] := TJvSimpleXML.Create(nil); "
            "A[i].LoadFromString('<r>' + StringOfChar('x', 1000000) + '</r>'); end; end;");
        ADD_FAILURE() << "the documents outgrew the memory budget";
    } catch (const script::ScriptAbort& abort) {
        EXPECT_STREQ(abort.what(), "The script used more memory than its budget");
    }
}

TEST_F(WeatherScriptTest, IniFilesReadAndWriteTheCacheFileThroughTheGuard)
{
    // The cache file is the one file outside the weather folder that scripts may write, and its
    // path is built here as plug-ins receive it.
    const std::string cache = g_ConfigPath + "WeatherInfo.ini";
    // The first part reads back each written type, with section and key in another case. The
    // second shows that TMemIniFile keeps its changes to itself: a TIniFile opened before
    // UpdateFile reads "none" for Day1, and one opened afterwards reads 3. L.Text is just "hi=3",
    // so ReadSectionValues replaced the section names that ReadSections had put into the list.
    // Erasing the absent Day9 is no error.
    EXPECT_EQ(
        Run("function T: string; var I: TIniFile; M: TMemIniFile; L: TStringList; begin\n"
            "  I := TIniFile.Create('" +
            cache +
            "');\n"
            "  I.WriteString('Day0', 'am_Desc', '晴'); I.WriteInteger('Day0', 'hi', 8);\n"
            "  I.WriteBool('system', 'b', True); I.WriteFloat('system', 'f', 1.5);\n"
            "  I.WriteDateTime('system', 'LastUpdate', 2.25);\n"
            "  L := TStringList.Create; I.ReadSection('Day0', L);\n"
            "  Result := I.ReadString('day0', 'AM_DESC', '') + IntToStr(I.ReadInteger('Day0', 'hi', 0)) +\n"
            "    BoolToStr(I.ReadBool('system', 'b', False), True) + FloatToStr(I.ReadFloat('system', 'f', "
            "0)) +\n"
            "    FloatToStr(I.ReadDateTime('system', 'LastUpdate', 0)) + L.CommaText +\n"
            "    BoolToStr(I.SectionExists('Day0'), True) + BoolToStr(I.ValueExists('Day0', 'x'), True);\n"
            "  I.DeleteKey('system', 'b'); I.EraseSection('Day9'); I.Free;\n"
            "  M := TMemIniFile.Create('" +
            cache +
            "'); M.WriteString('Day1', 'hi', '3');\n"
            "  I := TIniFile.Create('" +
            cache +
            "');\n"
            "  Result := Result + '|' + I.ReadString('Day1', 'hi', 'none');\n"
            "  M.UpdateFile; I.Free; I := TIniFile.Create('" +
            cache +
            "');\n"
            "  I.ReadSections(L); I.ReadSectionValues('Day1', L);\n"
            "  Result := Result + '|' + I.ReadString('Day1', 'hi', 'none') + '|' + L.Text; M.Free; I.Free; "
            "L.Free;\n"
            "end;"),
        "晴8True1.52.25am_Desc,hiTrueFalse|none|3|hi=3\r\n");
    // Read through the host's own class, so the script's writes are proved to be on disk in a form
    // the program understands.
    EXPECT_EQ(IniFile(cache).ReadString("Day0", "am_Desc", ""), "晴");
    // The in-memory file was opened after the key had been deleted, so its later update must not
    // bring the key back.
    EXPECT_FALSE(IniFile(cache).KeyExists("system", "b"));
}

TEST_F(WeatherScriptTest, TheSettingsFileShowsNoProxyLogin)
{
    // The password line has a leading space, spaces around the equals sign and lower case letters.
    // The login must stay hidden in such a form too, not only when it is written as the program
    // would write it.
    std::ofstream(g_IniFile)
        << "[system]\r\nProxyServer=proxy.example\r\nProxyUserName=甲\r\n proxypwd = secret\r\n"
           "[WeatherInfo]\r\nWeathercomcnServer=http://127.0.0.1/\r\n";
    // The default "none" comes back for both login keys, as if they were absent, while the server
    // name and the keys of other sections stay readable.
    EXPECT_EQ(
        Run("function T: string; var I: TIniFile; begin I := TIniFile.Create(g_IniFile);\n"
            "  Result := I.ReadString('system', 'ProxyServer', '') + '|' +\n"
            "    I.ReadString('system', 'ProxyUserName', 'none') + '|' + I.ReadString('system', 'ProxyPwd', "
            "'none') + '|' + I.ReadString('WeatherInfo', 'WeathercomcnServer', ''); I.Free; end;"),
        "proxy.example|none|none|http://127.0.0.1/");
}

TEST_F(WeatherScriptTest, WritesOutsideTheWeatherFolderAreScriptErrors)
{
    // Kept to show at the end that none of the refused writes changed the settings.
    const std::string settings = test::ReadFileBytes(g_IniFile);
    // Each way to write is tried: an INI key, a saved list and a saved XML document. The third
    // source climbs out of the weather folder with a relative name and backslashes, so the target
    // must be judged after the separators and ".." have been resolved.
    for (const std::string& source :
         {"function T: string; var I: TIniFile; begin I := TIniFile.Create(g_IniFile); "
          "I.WriteString('system', 'x', '1'); end;",
          "function T: string; var L: TStringList; begin L := TStringList.Create; L.SaveToFile(g_IniFile); "
          "end;",
          "function T: string; var L: TStringList; begin L := TStringList.Create; "
          "L.SaveToFile('..\\..\\almanest.ini'); end;",
          "function T: string; var X: TJvSimpleXML; begin X := TJvSimpleXML.Create(nil); "
          "X.SaveToFile(g_AppPath + 'x.xml'); end;"}) {
        // The refusal is a runtime error and not an abort or a quiet False, so a script learns
        // that its file was not written.
        EXPECT_THROW(Run(source), script::ScriptRuntimeError) << source;
    }
    EXPECT_EQ(test::ReadFileBytes(g_IniFile), settings);
    // The program folder itself can be written by the test, so the absent file shows that the
    // guard refused it and not the file system.
    EXPECT_FALSE(fs::exists(g_AppPath + "x.xml"));
}

TEST_F(WeatherScriptTest, ListsAndDocumentsUseTheWeatherFolder)
{
    // The list is cleared and the document replaced by "<c/>" between saving and loading, so the
    // result "城市1" can come only from the files. All names are relative, and both classes resolve
    // them the same way.
    EXPECT_EQ(
        Run("function T: string; var L: TStringList; X: TJvSimpleXML; begin\n"
            "  L := TStringList.Create; L.Add('城市'); L.SaveToFile('notes.txt'); L.Clear;\n"
            "  L.LoadFromFile('notes.txt');\n"
            "  X := TJvSimpleXML.Create(nil); X.LoadFromString('<a><b>1</b></a>'); X.SaveToFile('a.xml');\n"
            "  X.LoadFromString('<c/>'); X.LoadFromFile('a.xml');\n"
            "  Result := L[0] + X.Root.Items[0].Value; L.Free; X.Free;\n"
            "end;"),
        "城市1");
    // On disk the list is GB18030 text with a carriage return and line feed after the line.
    EXPECT_EQ(test::ReadFileBytes(WeatherWriteFolder() + "notes.txt"), Utf8ToGb18030("城市") + "\r\n");
}

// Gives a path the separators that a script written for Windows would use.
std::string Backslashed(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// The path is a function for the same reason as the expected values above: the folders are known
// only once the test's sandbox exists. The flags say whether the guard accepts the path for
// writing and for reading.
struct TargetCase {
    const char* name;
    std::function<std::string()> path;
    bool write;
    bool read;
};

// Needs only the sandbox paths, since the guard is called directly and no script is run.
class WeatherFileGuardTest : public testing::TestWithParam<TargetCase> {
protected:
    test::AppPathsSandbox sandbox_;
};

TEST_P(WeatherFileGuardTest, AcceptsOnlyTheWeatherFilesOfThePlugins)
{
    // Creates the plug-in folder that two of the rows point into.
    fs::create_directories(g_AppPath + "Plugins/Weather");
    const std::string path = GetParam().path();
    // The guard returns the accepted target, or nothing for a refusal, so only the presence of a
    // value is checked.
    EXPECT_EQ(WeatherWriteTarget(path).has_value(), GetParam().write) << path;
    EXPECT_EQ(WeatherReadTarget(path).has_value(), GetParam().read) << path;
}

// Reading is wider than writing: the settings file and the plug-in folder can be read but not
// written, and each path that may be written may also be read. A relative name counts as one
// inside the weather folder. Paths that leave a permitted folder through ".." are refused even
// though they begin with its name. User data and the log are refused for both uses, and an empty
// path is refused rather than taken as the folder.
INSTANTIATE_TEST_SUITE_P(
    Paths, WeatherFileGuardTest,
    testing::Values(TargetCase{"cache_file", [] { return g_ConfigPath + "WeatherInfo.ini"; }, true, true},
                    TargetCase{"cache_file_with_backslashes",
                               [] { return Backslashed(g_ConfigPath + "WeatherInfo.ini"); }, true, true},
                    TargetCase{"weather_folder", [] { return WeatherWriteFolder() + "a/b.txt"; }, true, true},
                    TargetCase{"relative_name", [] { return std::string("b.txt"); }, true, true},
                    TargetCase{"out_of_the_weather_folder", [] { return WeatherWriteFolder() + "../x.txt"; },
                               false, false},
                    TargetCase{"settings_file", [] { return g_IniFile; }, false, true},
                    TargetCase{"plugin_folder", [] { return g_AppPath + "Plugins/Weather/Weathercomcn.dsf"; },
                               false, true},
                    TargetCase{"plugin_folder_escape",
                               [] { return g_AppPath + "Plugins/Weather/../../x.txt"; }, false, false},
                    TargetCase{"user_data", [] { return g_DefaultDataPath + "甲/RemindDB.db"; }, false,
                               false},
                    TargetCase{"log", [] { return g_LogFile; }, false, false},
                    TargetCase{"elsewhere", [] { return std::string("/etc/passwd"); }, false, false},
                    TargetCase{"empty", [] { return std::string(); }, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace almanest
