// Tests of `uses 'file.pas'`: names resolve only inside the plug-in folder, used declarations join the
// script's, a used file's main block runs first, and errors in a used file name the file.
#include "ScriptTestSupport.h"
#include "foundation/script/ScriptCompiler.h"
#include "foundation/script/ScriptError.h"
#include "foundation/script/ScriptUsesFolder.h"
#include "foundation/text/TextEncoding.h"
#include "support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace almanest::script {
namespace {

using testing::RunScript;
using testing::TestLibrary;

// Checks how a script's uses clause finds, joins and reports other files. Path rules are tested
// alone through a table on UsedFilePath, joining and error positions with sources held in a map,
// and the folder resolver with real files in a scratch folder. The resolvers have one contract:
// they take the name as written in the script and return GBK source, or nullopt when there is
// none.
struct UsedNameCase {
    const char* name;
    const char* fileName;
    const char* expected; // relative to the folder; empty when refused
};

class UsedFilePathTest : public ::testing::TestWithParam<UsedNameCase> {};

TEST_P(UsedFilePathTest, StaysInsideTheFolder)
{
    const std::optional<std::filesystem::path> path = UsedFilePath("/plugins", GetParam().fileName);
    if (std::string(GetParam().expected).empty()) {
        // The path is dereferenced only when the expectation fails, which is exactly when it holds
        // a value to show.
        EXPECT_FALSE(path) << *path;
    } else {
        ASSERT_TRUE(path);
        EXPECT_EQ(*path, std::filesystem::path("/plugins") / GetParam().expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsedFilePathTest,
    ::testing::Values(UsedNameCase{"Plain", "common.pas", "common.pas"},
                      UsedNameCase{"BackslashSubfolder", "lib\\util.pas", "lib/util.pas"},
                      UsedNameCase{"ParentFolder", "..\\x.pas", ""},
                      UsedNameCase{"ParentInside", "lib/../../x.pas", ""},
                      UsedNameCase{"Absolute", "/etc/passwd", ""}, UsedNameCase{"Drive", "C:\\x.pas", ""},
                      UsedNameCase{"Empty", "", ""}, UsedNameCase{"FolderOnly", "lib/", ""}),
    [](const ::testing::TestParamInfo<UsedNameCase>& info) { return std::string(info.param.name); });

// The map is moved into the returned function, so the resolver stays valid after the caller's
// temporary is gone. Names must match a key exactly.
ScriptUsesResolver FromMap(std::map<std::string, std::string> files)
{
    return [files = std::move(files)](std::string_view name) -> std::optional<std::string> {
        const auto it = files.find(std::string(name));
        return it == files.end() ? std::nullopt : std::optional<std::string>(Utf8ToGb18030(it->second));
    };
}

// The two files use each other, so this also shows that a cycle ends and each main block runs
// once. b.pas prints first because a.pas depends on it; a.pas then sets Count to 5 before the
// script's own block prints Twice(5) = 10.
TEST(ScriptUsesTest, UsedDeclarationsJoinAndTheirMainBlockRunsFirst)
{
    const ScriptUsesResolver uses =
        FromMap({{"a.pas", "uses 'b.pas'; const Greeting = '你好'; var Count: Integer;\n"
                           "function Twice(n: Integer): Integer; begin Result := n * 2 end;\n"
                           "begin Count := 5; Print('a') end."},
                 {"b.pas", "uses 'a.pas'; begin Print('b') end."}});
    EXPECT_EQ(
        RunScript("uses 'a.pas';\nbegin Print(Greeting); Print(Twice(Count)) end.", TestLibrary(), {}, uses),
        "b a 你好 10");
}

TEST(ScriptUsesTest, ErrorsNameTheUsedFileAndItsPosition)
{
    const ScriptUsesResolver uses = FromMap({{"bad.pas", "procedure P;\nbegin\n  x := 1\nend;"}});
    try {
        CompileScript("uses 'bad.pas';\nbegin end.", TestLibrary(), uses);
        FAIL();
    } catch (const ScriptCompileError& error) {
        // The message carries the used file's name, and the position counts within that file: x
        // stands on its third line after two blanks, hence 3:3.
        EXPECT_STREQ(error.what(), "bad.pas: Undeclared identifier: 'x'");
        EXPECT_EQ(error.Position(), "3:3");
    }
    try {
        CompileScript("program X;\nuses 'missing.pas';", TestLibrary(), uses);
        FAIL();
    } catch (const ScriptCompileError& error) {
        EXPECT_STREQ(error.what(), "File not found: 'missing.pas'");
        EXPECT_EQ(error.Position(), "2:6");
    }
}

TEST(ScriptUsesTest, ReadsFromTheFolderAndRefusesToLeaveIt)
{
    const test::ScratchDir root;
    std::filesystem::create_directory(root / "plugins");
    // A used file may consist of declarations alone, with no main block. The stream is a
    // temporary, so the text is on disk once the statement ends.
    std::ofstream(root / "plugins" / "common.pas") << "const Name = 'common';";
    // This file really exists one level up, so the refusal below comes from the path rule and not
    // from a failed open.
    std::ofstream(root / "secret.pas") << "const Name = 'secret';";
    const ScriptUsesResolver uses = UsesInsideFolder(root / "plugins");
    EXPECT_EQ(RunScript("uses 'common.pas'; begin Print(Name) end.", TestLibrary(), {}, uses), "common");
    EXPECT_THROW(CompileScript("uses '..\\secret.pas'; begin end.", TestLibrary(), uses), ScriptCompileError);
}

} // namespace
} // namespace almanest::script
