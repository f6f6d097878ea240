// Tests of the text routines: search and replace over UTF-8, separated lists, key=value strings,
// markers and conversions.
#include "foundation/text/StringRoutines.h"

#include "foundation/text/LibraryError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The index counts occurrences from 1. The expected value is a position that also counts from 1,
// with 0 for not found.
struct PosCase {
    std::string subStr;
    std::string text;
    int index;
    bool caseSensitive;
    int expected;
};

class LkPosTest : public ::testing::TestWithParam<PosCase> {};

TEST_P(LkPosTest, FindsTheNthOccurrence)
{
    const PosCase& c = GetParam();
    EXPECT_EQ(lkPos(c.subStr, c.text, c.index, c.caseSensitive), c.expected);
}

// In "xABxab" the matches start at bytes 2 and 5; the case-sensitive search sees only the one at
// 5. An index of zero or below, or past the last match, gives 0. In "a中b中" the second 中 starts at
// byte 6, since the first takes bytes 2 to 4. A stray byte counts as a character of its own, so
// \xAD is found at 5 but not within 中. "[" and "{" differ by the same bit as upper and lower case
// letters, so folding by that bit alone would wrongly match them.
INSTANTIATE_TEST_SUITE_P(
    Cases, LkPosTest,
    ::testing::Values(PosCase{"ab", "xABxab", 1, false, 2}, PosCase{"ab", "xABxab", 1, true, 5},
                      PosCase{"ab", "xABxab", 2, false, 5}, PosCase{"ab", "xABxab", 3, false, 0},
                      PosCase{"ab", "xABxab", 0, false, 0}, PosCase{"ab", "xABxab", -1, false, 0},
                      PosCase{"", "xABxab", 1, false, 0}, PosCase{"abc", "ab", 1, false, 0},
                      // occurrences may overlap
                      PosCase{"aa", "aaa", 2, true, 2}, PosCase{"aa", "aaa", 3, true, 0},
                      // positions are byte positions of the UTF-8 text
                      PosCase{"中", "a中b中", 2, true, 6}, PosCase{"A", "中a", 1, false, 4},
                      // never inside a multi-byte character ("中" is E4 B8 AD)
                      PosCase{"\xB8\xAD", "中", 1, true, 0}, PosCase{"\xAD", "中a\xAD", 1, true, 5},
                      // only ASCII letters fold: "ü" is C3 BC, "Ü" is C3 9C
                      PosCase{"Ü", "ü", 1, false, 0}, PosCase{"Ü", "Ü", 1, false, 1},
                      PosCase{"[", "{", 1, false, 0}));

// Both the start and the expected position count bytes from 1, and 0 means not found.
struct StartCase {
    std::string text;
    std::string pattern;
    int start;
    int expected;
};

class DbcsPosStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(DbcsPosStartTest, SearchesFromTheStartPosition)
{
    const StartCase& c = GetParam();
    // Both functions run on the same table, which works because text and pattern never differ in
    // letter case alone.
    EXPECT_EQ(DbcsPos(c.text, c.pattern, c.start), c.expected);
    EXPECT_EQ(DbcsPosNoCase(c.text, c.pattern, c.start), c.expected);
}

// The start position is included: from 4 the match at 4 is still found, from 5 none is left. A
// start of 0 acts like 1, and one past the end finds nothing. In "中中" start 2 lies inside the
// first character, so the search goes on to the next whole one at byte 4.
INSTANTIATE_TEST_SUITE_P(Cases, DbcsPosStartTest,
                         ::testing::Values(StartCase{"abcabc", "abc", 1, 1}, StartCase{"abcabc", "abc", 2, 4},
                                           StartCase{"abcabc", "abc", 4, 4}, StartCase{"abcabc", "abc", 5, 0},
                                           StartCase{"abcabc", "abc", 99, 0},
                                           StartCase{"abcabc", "abc", 0, 1}, StartCase{"中中", "中", 2, 4},
                                           StartCase{"abc", "c", 3, 3}));

struct ReplaceCase {
    std::string text;
    std::string findStr;
    std::string replaceStr;
    bool caseSensitive;
    std::string expected;
};

class LkReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(LkReplaceTest, ReplacesEveryOccurrence)
{
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(lkReplace(c.text, c.findStr, c.replaceStr, c.caseSensitive), c.expected);
}

// Matches do not overlap here, unlike in lkPos: "aaaa" holds two "aa" and becomes "aa". An empty
// search text changes nothing, and an empty replacement deletes. The last byte of 中 is no match
// for \xAD, since replacing it would leave broken UTF-8.
INSTANTIATE_TEST_SUITE_P(Cases, LkReplaceTest,
                         ::testing::Values(ReplaceCase{"aAa", "a", "b", false, "bbb"},
                                           ReplaceCase{"aAa", "a", "b", true, "bAb"},
                                           ReplaceCase{"aAa", "", "b", false, "aAa"},
                                           ReplaceCase{"", "a", "b", false, ""},
                                           ReplaceCase{"xaxAx", "a", "", false, "xxx"},
                                           ReplaceCase{"aaaa", "aa", "a", false, "aa"},
                                           // a replacement is never searched again
                                           ReplaceCase{"ab", "a", "aa", false, "aab"},
                                           ReplaceCase{"中文中", "中", "z", true, "z文z"},
                                           ReplaceCase{"中", "\xAD", "x", true, "中"}));

std::vector<std::string> Split(std::string_view text, std::string_view separator)
{
    StringList list;
    // The separator stands before the list here but after it in StrToStrings. Both the text and
    // the separator are strings, so swapping them would still compile.
    StrToStringList(text, separator, list);
    return list.Texts();
}

struct SplitCase {
    std::string text;
    std::string separator;
    std::vector<std::string> pieces;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, BothSplittersGiveThePieces)
{
    const SplitCase& c = GetParam();
    EXPECT_THAT(Split(c.text, c.separator), ElementsAreArray(c.pieces));
    // The list starts with an old line, so the comparison below also shows that StrToStrings drops
    // earlier content when the text is not blank.
    StringList list{"old"};
    StrToStrings(c.text, list, c.separator);
    EXPECT_THAT(list.Texts(), ElementsAreArray(c.pieces));
}

// A separator at the very end adds no empty piece, but just one is forgiven: "a" followed by two
// separators gives "a" and "". A leading separator does give an empty first piece. Blanks around a
// piece are kept, and a separator may be longer than one character.
INSTANTIATE_TEST_SUITE_P(Cases, SplitTest,
                         ::testing::Values(SplitCase{"a;;b", ";", {"a", "", "b"}},
                                           SplitCase{";a", ";", {"", "a"}}, SplitCase{"a;", ";", {"a"}},
                                           SplitCase{"a", ";", {"a"}},
                                           SplitCase{" a ; b ", ";", {" a ", " b "}},
                                           SplitCase{"x\r\ny\r\n", "\r\n", {"x", "y"}},
                                           SplitCase{"中\x01文", "\x01", {"中", "文"}},
                                           SplitCase{"a\x02\x02", "\x02", {"a", ""}}));

TEST(SplitBlankTest, StrToStringListEmptiesTheListAndStrToStringsKeepsIt)
{
    // Texts made only of blanks, tabs and line ends count as blank, just like the empty string.
    for (const char* blank : {"", " ", " \t\r\n"}) {
        StringList cleared{"x", "y"};
        StrToStringList(blank, ";", cleared);
        EXPECT_TRUE(cleared.Empty()) << '"' << blank << '"';

        StringList kept{"x", "y"};
        // The old lines survive a blank text, whereas any other text replaces them. Callers that
        // need an empty list afterwards must use StrToStringList.
        StrToStrings(blank, kept);
        EXPECT_THAT(kept.Texts(), ElementsAre("x", "y")) << '"' << blank << '"';
    }
}

TEST(SeparatorTest, EmptySeparatorRaisesElkError)
{
    EXPECT_THROW(CheckSeparator(""), ElkError);
    try {
        CheckSeparator("");
    } catch (const ElkError& error) {
        // The wording is compared letter for letter, so correcting its grammar would break this
        // test.
        EXPECT_STREQ(error.what(), "Interval Char can't is null");
    }
    EXPECT_NO_THROW(CheckSeparator(";"));

    StringList list{"x"};
    // StrToStrings checks the separator before it looks at the text, so even a blank text raises
    // the error. StrToStringList does it the other way round, as the calls further down show.
    EXPECT_THROW(StrToStrings("", list, ""), ElkError);
    EXPECT_THROW(StrToStrings("a", list, ""), ElkError);
    // Neither failed call touched the list, so for StrToStrings the check comes before any change.
    EXPECT_THAT(list.Texts(), ElementsAre("x"));
    EXPECT_THROW(StrToStringList("a", "", list), ElkError);
    EXPECT_TRUE(list.Empty()); // cleared before the check
    list.Add("x");
    EXPECT_NO_THROW(StrToStringList(" ", "", list)); // a blank text is not split, so not checked
    EXPECT_TRUE(list.Empty());
    // The list is empty at this point, so the separator is checked even when there is nothing to
    // join.
    EXPECT_THROW(StringsToStr(list, ""), ElkError);
    EXPECT_THROW(GetStrValue("A=1", "A", ""), ElkError);
    EXPECT_THROW(SetStrValueSep("", "A", "1", ""), ElkError);
}

TEST(StringsToStrTest, JoinsTheLines)
{
    EXPECT_EQ(StringsToStr(StringList{}), "");
    EXPECT_EQ(StringsToStr(StringList{"a"}), "a");
    // An empty line keeps its place as two adjoining separators, and no separator follows the last
    // line. The default separator is ";".
    EXPECT_EQ(StringsToStr(StringList{"a", "", "b"}), "a;;b");
    EXPECT_EQ(StringsToStr(StringList{"a", "b"}, "\r\n"), "a\r\nb");
}

struct GetValueCase {
    std::string text;
    std::string name;
    std::string separator;
    std::string expected;
};

class GetStrValueTest : public ::testing::TestWithParam<GetValueCase> {};

TEST_P(GetStrValueTest, GivesTheValueOfTheFirstItemOfThatName)
{
    const GetValueCase& c = GetParam();
    EXPECT_EQ(GetStrValue(c.text, c.name, c.separator), c.expected);
}

// Names match without regard to letter case, but blanks are part of the name, so " A" is not "A".
// Only the first "=" divides an item, which leaves "b=c" as a value, and values keep their blanks.
// An item without "=" has no value, even if its text equals the name. The first literal is split
// after \x01 because the A that follows is a hexadecimal digit and would join the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetStrValueTest,
    ::testing::Values(GetValueCase{"X=1\x01"
                                   "ActionName=Action_Win_Default",
                                   "actionname", "\x01", "Action_Win_Default"},
                      GetValueCase{"A=1;a=2", "a", ";", "1"}, GetValueCase{"A;B=2", "A", ";", ""},
                      GetValueCase{"A=b=c", "A", ";", "b=c"}, GetValueCase{" A=1", "A", ";", ""},
                      GetValueCase{"A= 1 ", "A", ";", " 1 "}, GetValueCase{"", "A", ";", ""},
                      GetValueCase{"名称=值", "名称", ";", "值"}, GetValueCase{"=x", "", ";", "x"}));

// The separator is ";" in all cases, so the table leaves it out.
struct SetValueCase {
    std::string text;
    std::string name;
    std::string value;
    std::string expected;
};

class SetStrValueSepTest : public ::testing::TestWithParam<SetValueCase> {};

TEST_P(SetStrValueSepTest, ReplacesTheFirstItemOrAppends)
{
    const SetValueCase& c = GetParam();
    EXPECT_EQ(SetStrValueSep(c.text, c.name, c.value, ";"), c.expected);
}

// Only the first item of the name changes: B=3 stays behind the new B=9. The item takes the
// spelling of the name passed in, so "a=1" becomes "A=2". A text of blanks counts as empty and
// vanishes. A separator already at the end is not doubled when an item is appended. An empty value
// leaves "A=" in place and does not remove the item, and the empty item in front is kept.
INSTANTIATE_TEST_SUITE_P(Cases, SetStrValueSepTest,
                         ::testing::Values(SetValueCase{"", "A", "1", "A=1"},
                                           SetValueCase{"  ", "A", "1", "A=1"},
                                           SetValueCase{"A=1;B=2;B=3", "B", "9", "A=1;B=9;B=3"},
                                           SetValueCase{"A=1;B=2;B=3", "C", "9", "A=1;B=2;B=3;C=9"},
                                           SetValueCase{"a=1;x", "A", "2", "A=2;x"},
                                           SetValueCase{"A=1;", "B", "2", "A=1;B=2"},
                                           SetValueCase{";A=1", "A", "", ";A="}));

TEST(SetStrValueTest, UsesTheActionSettingsSeparator)
{
    // These functions take no separator and use the byte \x01. The expected literal is split
    // because B is a hexadecimal digit and would otherwise extend the escape.
    EXPECT_EQ(SetStrValue("A=1", "B", "x"), "A=1\x01"
                                            "B=x");
    // The name matches regardless of case and the caller's spelling replaces the old one, so "N=0"
    // turns into "n=-5" in place.
    EXPECT_EQ(SetStrIntValue("A=1\x01N=0", "n", -5), "A=1\x01n=-5");
}

TEST(GetPairValueTest, GivesTheTextAfterTheFirstEqualsSign)
{
    EXPECT_EQ(GetPairValue("a=b=c"), "b=c");
    EXPECT_EQ(GetPairValue("a="), "");
    EXPECT_EQ(GetPairValue("=b"), "b");
    // Without an equals sign the whole text comes back, whereas GetStrValue gives an empty string
    // for an item without one.
    EXPECT_EQ(GetPairValue("ab"), "ab");
}

// An attached object that reports its destruction.
class TrackedObject : public StringListObject {
public:
    // The counter is held by reference, so it must outlive every object that reports to it.
    explicit TrackedObject(int& destroyed) : destroyed_(destroyed) {}
    ~TrackedObject() override { ++destroyed_; }

private:
    int& destroyed_;
};

// Every line carries a tracked object, so the tests can tell whether an object moved along with
// its line, stayed or was freed. The raw pointers serve only to compare identities; the lists own
// the objects.
class MergeNameValuesTest : public ::testing::Test {
protected:
    std::unique_ptr<StringListObject> Tracked() { return std::make_unique<TrackedObject>(destroyed); }

    void SetUp() override
    {
        target.Add("A=1", Tracked());
        target.Add("B=2", Tracked());
        // The address is noted before the merge, because afterwards the test must tell the old
        // object from one that took its place.
        targetA = target.Object(0);
    }

    StringList SourceWithObjects()
    {
        StringList source;
        // The name differs from the target's "A=1" only in letter case, so it counts as a match
        // when replacing.
        source.Add("a=9", Tracked());
        source.Add("C=3", Tracked());
        source.Add("plain", Tracked());
        // This pointer stays usable after the list is returned, since the objects live on the heap
        // and pass from list to list without being copied.
        sourceA = source.Object(0);
        return source;
    }

    // This must be declared before target. Members are destroyed in reverse order, and the objects
    // still in target increase the counter while the list is being destroyed.
    int destroyed = 0;
    StringList target;
    StringListObject* targetA = nullptr;
    StringListObject* sourceA = nullptr;
};

TEST_F(MergeNameValuesTest, WithoutReplaceAppendsEveryLineWithItsObject)
{
    // The source is a temporary that dies at the end of this statement. Objects still owned by it
    // would be freed then and show up in the counter.
    MergeNameValues(target, SourceWithObjects(), false);
    // Without replacing, names are not compared at all: "a=9" is appended although "A=1" is there.
    EXPECT_THAT(target.Texts(), ElementsAre("A=1", "B=2", "a=9", "C=3", "plain"));
    EXPECT_EQ(target.Object(0), targetA);
    EXPECT_EQ(target.Object(2), sourceA);
    EXPECT_EQ(destroyed, 0);
}

TEST_F(MergeNameValuesTest, WithReplaceTakesOverMatchingLinesAndFreesTheirObjects)
{
    MergeNameValues(target, SourceWithObjects(), true);
    // The matching line is replaced at its old position and in the source's spelling. Lines with a
    // new name, and "plain" without an equals sign, go to the end in source order.
    EXPECT_THAT(target.Texts(), ElementsAre("a=9", "B=2", "C=3", "plain"));
    EXPECT_EQ(target.Object(0), sourceA);
    EXPECT_EQ(destroyed, 1); // the object of the replaced "A=1"
    target.Clear();
    // Two objects from the target and three from the source make five. One was freed by the merge
    // and the other four by Clear, so none is lost or freed twice.
    EXPECT_EQ(destroyed, 5);
}

struct MarkerCase {
    std::string text;
    std::string startMarker;
    std::string endMarker;
    std::string expected;
};

class StrBetweenTest : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(StrBetweenTest, GivesTheTextBetweenTheMarkers)
{
    const MarkerCase& c = GetParam();
    EXPECT_EQ(StrBetween(c.text, c.startMarker, c.endMarker), c.expected);
}

// A missing end marker gives everything after the start marker, but a missing or empty start
// marker gives an empty string. With several pairs the first one counts.
INSTANTIATE_TEST_SUITE_P(Cases, StrBetweenTest,
                         ::testing::Values(MarkerCase{"[x]", "[", "]", "x"}, MarkerCase{"[x", "[", "]", "x"},
                                           MarkerCase{"x", "[", "]", ""},
                                           MarkerCase{"a[x]b[y]", "[", "]", "x"},
                                           MarkerCase{"<b>天气</b>", "<b>", "</b>", "天气"},
                                           MarkerCase{"[x]", "", "]", ""}));

TEST(MarkerTest, BeforeAndAfterAbsentOrEmptyMarkers)
{
    // The marker is the first argument here and the text the second, the reverse of StrBetween.
    // Only the first marker divides the text.
    EXPECT_EQ(StrBefore(",", "a,b,c"), "a");
    EXPECT_EQ(StrAfter(",", "a,b,c"), "b,c");
    // When the marker is absent or empty, the whole text counts as standing before it and nothing
    // as standing after it.
    EXPECT_EQ(StrBefore(";", "a,b"), "a,b");
    EXPECT_EQ(StrAfter(";", "a,b"), "");
    EXPECT_EQ(StrBefore("", "a,b"), "a,b");
    EXPECT_EQ(StrAfter("", "a,b"), "");
}

struct PadCase {
    int value;
    std::size_t width;
    std::string expected;
};

class IntToStrZeroTest : public ::testing::TestWithParam<PadCase> {};

TEST_P(IntToStrZeroTest, PadsWithoutShortening)
{
    const PadCase& c = GetParam();
    EXPECT_EQ(IntToStrZero(c.value, c.width), c.expected);
    // Padding the decimal text must give the same as padding the number, which fixes the minus
    // sign as an ordinary character.
    EXPECT_EQ(PadZeroLeft(std::to_string(c.value), c.width), c.expected);
}

// The width is a minimum, so 123 stays whole at width 2. The sign counts towards the width and the
// zeros go in front of it: -5 at width 4 becomes "00-5".
INSTANTIATE_TEST_SUITE_P(Cases, IntToStrZeroTest,
                         ::testing::Values(PadCase{7, 2, "07"}, PadCase{123, 2, "123"},
                                           PadCase{-5, 4, "00-5"}, PadCase{0, 0, "0"}, PadCase{42, 2, "42"}));

struct IntCase {
    std::string text;
    int32_t expected;
};

class StrToIntSafeTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(StrToIntSafeTest, ParsesOrGivesTheDefault)
{
    const IntCase& c = GetParam();
    // The default 7 is not the proper value of any text in the table, so an expected 7 always
    // means that the text was refused.
    EXPECT_EQ(StrToIntSafe(c.text, 7), c.expected) << '"' << c.text << '"';
}

// Hexadecimal numbers may start with $, x or 0x in either case, after an optional sign. Leading
// blanks are skipped, but a trailing blank refuses the text. Values outside 32 bits signed are
// refused and not wrapped, so $80000000 gives the default instead of a negative number. The
// smallest value is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(Cases, StrToIntSafeTest,
                         ::testing::Values(IntCase{"12", 12}, IntCase{" 12", 12}, IntCase{"+12", 12},
                                           IntCase{"-12", -12}, IntCase{"0", 0}, IntCase{"$1F", 31},
                                           IntCase{"x10", 16}, IntCase{"0X10", 16}, IntCase{"-$10", -16},
                                           IntCase{"2147483647", 2147483647},
                                           IntCase{"-2147483648", -2147483647 - 1}, IntCase{"12 ", 7},
                                           IntCase{"", 7}, IntCase{"   ", 7}, IntCase{"99999999999", 7},
                                           IntCase{"2147483648", 7}, IntCase{"$80000000", 7}, IntCase{"-", 7},
                                           IntCase{"0x", 7}, IntCase{"1a", 7}, IntCase{"$G", 7},
                                           IntCase{"--1", 7}, IntCase{"1.5", 7}));

TEST(BoolToStr01Test, WritesOneAndZero)
{
    EXPECT_EQ(BoolToStr01(true), "1");
    EXPECT_EQ(BoolToStr01(false), "0");
}

TEST(AsciiLowerCaseTest, LowersOnlyAsciiLetters)
{
    // "@" and "[" are the neighbours of A and Z in ASCII, so they catch a range that is off by
    // one. Umlauts stay, which also keeps the bytes of multi-byte characters intact.
    EXPECT_EQ(AsciiLowerCase("AbC-Z@[ 中文ÄÖ"), "abc-z@[ 中文ÄÖ");
}

} // namespace
} // namespace almanest
