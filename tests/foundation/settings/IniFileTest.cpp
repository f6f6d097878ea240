// Tests of the settings-file engine: the profile-file reading rules, writing, listing, erasing and saving.
#include "foundation/settings/IniFile.h"

#include "foundation/text/TextEncoding.h"
#include "support/TestData.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>

namespace almanest {
namespace {

using test::ScratchDir;
using ::testing::ElementsAre;

// Checks the settings-file engine, first on text held in memory and then on files in a scratch
// folder. The rule tables and the listing test parse this one shared text, so an entry added for
// one rule also shows up in the key and section lists that others compare. The editing tests
// mostly compare the whole text afterwards, which proves both the change and that nothing else
// moved. Several saving tests compare raw bytes, because the file on disk is GB18030 while the
// strings in memory are UTF-8.
const char kRulesText[] = "; a comment line\r\n"
                          "outside=before any section\r\n"
                          "[System]\r\n"
                          "  Name  =   padded value  \r\n"
                          "Quoted=\"  keeps inner blanks  \"\r\n"
                          "Single='single'\r\n"
                          "Unbalanced=\"open\r\n"
                          "Twice=\"\"x\"\"\r\n"
                          "Dup=first\r\n"
                          "dup=second\r\n"
                          ";Hidden=commented out\r\n"
                          "Hex=0x1F\r\n"
                          "HexUpper=0X10\r\n"
                          "Dollar=$ff\r\n"
                          "Negative=-42\r\n"
                          "Words=12abc\r\n"
                          "Big=99999999999\r\n"
                          "Two=2\r\n"
                          "Zero=0\r\n"
                          "Yes=yes\r\n"
                          "Empty=\r\n"
                          "Chinese=中文值\r\n"
                          "[ Spaced ]\n"
                          "k=unix line end\n"
                          "[system]\r\n"
                          "Later=only in the second section of that name\r\n";

// A case expecting "<default>" says that the key must not be found. That differs from an expected
// empty string, which means the key is there with nothing after its "=".
struct StringCase {
    const char* section;
    const char* key;
    const char* expected;
};

class IniReadStringRules : public ::testing::TestWithParam<StringCase> {};

TEST_P(IniReadStringRules, FollowsTheProfileFileRules)
{
    const IniFile ini = IniFile::FromText(kRulesText);
    const StringCase& c = GetParam();
    // No line of the text holds "<default>", so getting it back can only mean that the lookup
    // failed.
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected) << c.section << "/" << c.key;
}

// Twice shows that quote removal is not repeated: the value ""x"" loses its outer pair and comes
// back as "x", still quoted. Later exists in the file, but under the second [system] header, and
// the lookup does not go on past the first section of that name.
INSTANTIATE_TEST_SUITE_P(
    Table, IniReadStringRules,
    ::testing::Values(StringCase{"system", "name", "padded value"},     // names without case, value trimmed
                      StringCase{"SYSTEM", "NAME", "padded value"},     //
                      StringCase{" System ", " Name ", "padded value"}, // names trimmed
                      StringCase{"System", "Quoted", "  keeps inner blanks  "}, // one pair of quotes removed
                      StringCase{"System", "Single", "single"},                 //
                      StringCase{"System", "Unbalanced", "\"open"},             // unbalanced quote stays
                      StringCase{"System", "Twice", "\"x\""},                   // only one pair removed
                      StringCase{"System", "Dup", "first"},                     // first match wins
                      StringCase{"System", "Hidden", "<default>"},              // ";" comments
                      StringCase{"System", ";Hidden", "<default>"},             //
                      StringCase{"System", "Empty", ""},                        // present but empty
                      StringCase{"System", "Missing", "<default>"},             //
                      StringCase{"Nowhere", "Name", "<default>"},               //
                      StringCase{"System", "   ", "<default>"},                 // a blank key
                      StringCase{"System", "Chinese", "中文值"},                //
                      StringCase{"Spaced", "K", "unix line end"},               //
                      StringCase{"System", "Later", "<default>"}, // only the first section counts
                      StringCase{"", "outside", "<default>"}));   // lines before any section

// The default 7 differs from each number the table expects to be parsed, so a 7 in the table
// stands for a fallback.
struct IntegerCase {
    const char* key;
    int expected; // with the default 7
};

class IniReadIntegerRules : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IniReadIntegerRules, ReadsDecimalAndHexadecimal)
{
    const IniFile ini = IniFile::FromText(kRulesText);
    EXPECT_EQ(ini.ReadInteger("System", GetParam().key, 7), GetParam().expected) << GetParam().key;
}

// Hex is 1 * 16 + 15 = 31, and Dollar shows "$" as a second hexadecimal prefix. Words gives 7 and
// not 12, since a number followed by other text is no number. Big does not fit an int and also
// falls back instead of being cut or clamped.
INSTANTIATE_TEST_SUITE_P(Table, IniReadIntegerRules,
                         ::testing::Values(IntegerCase{"Hex", 31}, IntegerCase{"HexUpper", 16},
                                           IntegerCase{"Dollar", 255}, IntegerCase{"Negative", -42},
                                           IntegerCase{"Words", 7}, IntegerCase{"Big", 7},
                                           IntegerCase{"Two", 2}, IntegerCase{"Empty", 7},
                                           IntegerCase{"Missing", 7}));

TEST(IniFile, ReadsBooleansAsIntegers)
{
    const IniFile ini = IniFile::FromText(kRulesText);
    // Here and on the next line the default is the opposite of the expected answer, so the test
    // passes only if the stored number was used. Any nonzero number counts as true, not just 1.
    EXPECT_TRUE(ini.ReadBool("System", "Two", false));
    EXPECT_FALSE(ini.ReadBool("System", "Zero", true));
    EXPECT_TRUE(ini.ReadBool("System", "Yes", true)); // no integer: the default
    EXPECT_FALSE(ini.ReadBool("System", "Yes", false));
    EXPECT_TRUE(ini.ReadBool("System", "Missing", true));
}

TEST(IniFile, ListsSectionsAndKeysOnceEach)
{
    const IniFile ini = IniFile::FromText(kRulesText);
    // [System] and [system] are listed once, under the first spelling, and [ Spaced ] without its
    // blanks. The line before any section adds no entry.
    EXPECT_THAT(ini.Sections(), ElementsAre("System", "Spaced"));
    EXPECT_THAT(ini.Keys("Spaced"), ElementsAre("k"));
    const std::vector<std::string> keys = ini.Keys("system");
    // Adding the counts of both spellings leaves open which one is listed, but requires that only
    // one of them is.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "Dup") + std::count(keys.begin(), keys.end(), "dup"), 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "Hidden"), 0);
    // A key with an empty value still exists.
    EXPECT_TRUE(ini.KeyExists("SYSTEM", "empty"));
    EXPECT_FALSE(ini.KeyExists("System", "Hidden"));
    EXPECT_TRUE(ini.SectionExists("spaced"));
    EXPECT_TRUE(ini.Keys("Nowhere").empty());
}

TEST(IniFile, WritingReplacesTheFirstMatchAndKeepsEverythingElse)
{
    IniFile ini = IniFile::FromText("; note\r\n[A]\r\nx=1\r\nX=2\r\n\r\n[B]\r\ny=3\r\n");
    // The match ignores case and stops at the first hit, so x=1 becomes x=9 with its old spelling,
    // while X=2 stays.
    EXPECT_TRUE(ini.WriteString("a", "X", "9"));
    // A new key goes after the section's last key, ahead of the blank line that parts it from [B].
    // The missing section C, written next, is added at the end of the text.
    EXPECT_TRUE(ini.WriteInteger("A", "new", -5));
    EXPECT_TRUE(ini.WriteBool("C", "flag", true));
    EXPECT_EQ(ini.Text(), "; note\r\n[A]\r\nx=9\r\nX=2\r\nnew=-5\r\n\r\n[B]\r\ny=3\r\n[C]\r\nflag=1\r\n");
    EXPECT_TRUE(ini.WriteBool("C", "flag", false));
    EXPECT_EQ(ini.ReadString("C", "flag", ""), "0");
}

TEST(IniFile, RefusesWritesThatCouldNotBeReadBack)
{
    IniFile ini;
    EXPECT_FALSE(ini.WriteString("S", "  ", "v"));
    // Read back, the line "a=b=v" would be the key a with the value "b=v"; likewise ";k=v" in the
    // next call would be a comment.
    EXPECT_FALSE(ini.WriteString("S", "a=b", "v"));
    EXPECT_FALSE(ini.WriteString("S", ";k", "v"));
    EXPECT_FALSE(ini.WriteString("S]", "k", "v"));
    // Line breaks inside a value would end the line early and turn the rest into a section header
    // and a key of its own.
    EXPECT_FALSE(ini.WriteString("S", "k", "line\r\n[Injected]\r\nk=v"));
    // A refused write leaves no trace, not even a [S] header.
    EXPECT_EQ(ini.Text(), "");
}

TEST(IniFile, ValuesThatReadingWouldChangeAreWrittenInQuotes)
{
    IniFile ini;
    // Reading trims blanks and strips one pair of quotes, so most of these values would come back
    // changed if written bare.
    for (const std::string_view value :
         {"  padded  ", "\"quoted\"", "'single'", "\"", "a \"b\" c", "tab\t", "\"\"", " "}) {
        ASSERT_TRUE(ini.WriteString("S", "k", value));
        // The text is parsed anew, so the value has to survive the written form and not just the
        // document in memory.
        EXPECT_EQ(IniFile::FromText(ini.Text()).ReadString("S", "k", "<none>"), value) << value;
    }
    // A value that reading returns unchanged gets no quotes.
    ASSERT_TRUE(ini.WriteString("S", "k", "plain 值"));
    EXPECT_EQ(ini.Text(), "[S]\r\nk=plain 值\r\n");
}

TEST(IniFile, ErasesKeysAndSections)
{
    IniFile ini = IniFile::FromText("[A]\r\nk=1\r\nK=2\r\nm=3\r\n[B]\r\nk=4\r\n[a]\r\nz=5\r\n");
    // Unlike a write, erasing takes every match in the section: both k=1 and K=2 must go, or the
    // next check would still find the key.
    EXPECT_TRUE(ini.EraseKey("a", "K"));
    EXPECT_FALSE(ini.KeyExists("A", "k"));
    EXPECT_EQ(ini.ReadString("B", "k", ""), "4");
    // False means there was nothing left to erase.
    EXPECT_FALSE(ini.EraseKey("A", "k"));
    // Both [A] and the later [a] are removed, which leaves B alone in the list.
    EXPECT_TRUE(ini.EraseSection("A"));
    EXPECT_THAT(ini.Sections(), ElementsAre("B"));
    EXPECT_FALSE(ini.EraseSection("A"));
}

TEST(IniFile, SavesGb18030AndReadsItBack)
{
    ScratchDir dir;
    const auto file = dir / "settings.ini";
    IniFile ini(file);
    EXPECT_TRUE(ini.WriteString("用户", "名字", "张三 😀"));
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(test::ReadFileBytes(file), Utf8ToGb18030("[用户]\r\n名字=张三 😀\r\n"));
    EXPECT_EQ(IniFile(file).ReadString("用户", "名字", ""), "张三 😀");
    // The empty braces stand for the end iterator, so this counts the entries of the folder; the
    // settings file must be the only one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "no temporary file left";
}

TEST(IniFile, LinesAWriteDidNotTouchKeepTheirBytes)
{
    ScratchDir dir;
    const auto file = dir / "settings.ini";
    // CP936's "€" (0x80), a byte that decodes to nothing (0xFF) and a private-use character of GB18030-2005
    const std::string untouched = "[System]\r\nEuro=\x80\r\nBroken=a\xFF\r\nOld=\xA6\xD9\r\n";
    test::WriteFileBytes(file, untouched + "Changed=1\r\n");
    IniFile ini(file);
    EXPECT_EQ(ini.ReadString("System", "Euro", ""), "€");
    ASSERT_TRUE(ini.WriteString("System", "Changed", "€ \uE78D"));
    ASSERT_TRUE(ini.Save());
    // The lines before Changed must match byte for byte, which encoding the decoded text again
    // could not give for the 0xFF byte. In the changed line the euro sign becomes the single byte
    // 0x80 and U+E78D its four-byte form, although the untouched Old line keeps its two-byte
    // character.
    EXPECT_EQ(test::ReadFileBytes(file), untouched + "Changed=\x80 \x84\x31\x82\x36\r\n");
    EXPECT_EQ(IniFile(file).ReadString("System", "Changed", ""), "€ \uE78D");
}

// The name becomes part of the test's name, where googletest accepts only letters, digits and
// underscores, and it must be unique in the table.
struct SettingsRoundTripCase {
    const char* name;
    const char* value;
};

class IniValueRoundTrip : public ::testing::TestWithParam<SettingsRoundTripCase> {};

TEST_P(IniValueRoundTrip, ASavedValueReadsBackAsWritten)
{
    ScratchDir dir;
    IniFile ini(dir / "settings.ini");
    ASSERT_TRUE(ini.WriteString("S", "k", GetParam().value));
    ASSERT_TRUE(ini.Save());
    // A second document opened on the path reads the saved bytes, not the value still held by the
    // first.
    EXPECT_EQ(IniFile(dir / "settings.ini").ReadString("S", "k", ""), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Table, IniValueRoundTrip,
                         ::testing::Values(SettingsRoundTripCase{"euro", "€5"},
                                           SettingsRoundTripCase{"private_use", "\uE78D\uE816\uE864"},
                                           SettingsRoundTripCase{"gbk_only", "中文提醒"},
                                           SettingsRoundTripCase{"outside_gbk", "😀 \U00020087 é"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IniFile, AFailedSaveLeavesTheFileAlone)
{
    ScratchDir dir;
    // Saving does not create missing folders; it fails, and the last check makes sure none
    // appeared.
    EXPECT_FALSE(IniFile::FromText("[A]\r\nk=1\r\n").SaveAs(dir / "missing-folder/settings.ini"));
    EXPECT_FALSE(IniFile().Save()) << "a document without a file";
    EXPECT_FALSE(std::filesystem::exists(dir / "missing-folder"));
}

TEST(IniFile, AMissingFileReadsEmptyAndIsCreatedBySave)
{
    ScratchDir dir;
    IniFile ini(dir / "new.ini");
    EXPECT_TRUE(ini.Sections().empty());
    // Opening a document only reads; the file first appears with Save.
    EXPECT_FALSE(std::filesystem::exists(dir / "new.ini"));
    ini.WriteString("S", "k", "v");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(test::ReadFileBytes(dir / "new.ini"), "[S]\r\nk=v\r\n");
}

TEST(IniFile, AFolderUnderTheNameReadsEmptyAndCannotBeSaved)
{
    ScratchDir dir;
    std::filesystem::create_directory(dir / "folder.ini");
    IniFile ini(dir / "folder.ini");
    EXPECT_TRUE(ini.Sections().empty());
    ini.WriteString("S", "k", "v");
    // The edit in memory works, but a folder holds the name, and saving must neither succeed nor
    // replace that folder.
    EXPECT_FALSE(ini.Save());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.ini"));
}

} // namespace
} // namespace almanest
