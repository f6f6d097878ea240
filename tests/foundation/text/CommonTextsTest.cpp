// Tests of the shared small text routines and the Find dialog's text test.
#include "foundation/text/CommonTexts.h"

#include "foundation/text/FindTextMatch.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

TEST(ReplaceFirstText, ReplacesOnlyTheFirstOccurrenceWithoutRegardToCase)
{
    EXPECT_EQ(ReplaceFirstText("ab", "xABxab", "Q"), "xQxab");
    EXPECT_EQ(ReplaceFirstText("ab", "xyz", "Q"), "xyz");
    // The search works on UTF-8 text, so a three-byte character is replaced whole and the second
    // one stays.
    EXPECT_EQ(ReplaceFirstText("中", "一中二中", "Z"), "一Z二中");
    // An empty search text finds nothing. It must not count as a match at the start, which would
    // put the replacement in front.
    EXPECT_EQ(ReplaceFirstText("", "abc", "Q"), "abc");
}

TEST(ExpandCRMarkers, TurnsMarkersIntoLineFeedCarriageReturn)
{
    // The line feed comes before the carriage return, the reverse of the usual order, and callers
    // get it in exactly this form.
    EXPECT_EQ(ExpandCRMarkers("a<#C_CR>b<#C_CR>c"), "a\n\rb\n\rc");
    EXPECT_EQ(ExpandCRMarkers("no markers"), "no markers");
    EXPECT_EQ(ExpandCRMarkers("a<#c_cr>b"), "a<#c_cr>b") << "without an exact marker nothing changes";
    // One exact marker anywhere in the text is enough for markers in other letter case to be
    // replaced too, even those that stand before it.
    EXPECT_EQ(ExpandCRMarkers("<#c_cr>x<#C_CR>"), "\n\rx\n\r");
}

struct FindCase {
    const char* name;
    const char* find;
    const char* item;
    FindOptions options;
    bool match;
    // GoogleTest finds this function by argument-dependent lookup and prints the case name in
    // failure messages instead of the raw bytes of the struct.
    friend void PrintTo(const FindCase& c, std::ostream* out) { *out << c.name; }
};

class FindText : public testing::TestWithParam<FindCase> {};

TEST_P(FindText, MatchesAsTheFindDialogAsks)
{
    EXPECT_EQ(FindTextMatch(GetParam().find, GetParam().item, GetParam().options), GetParam().match);
}

// The options are positional: the first flag asks for matching letter case, the second for whole
// words, and {} sets neither. An empty find text matches nothing, although it is formally
// contained in every string.
INSTANTIATE_TEST_SUITE_P(Cases, FindText,
                         testing::Values(FindCase{"ContainedAnyCase", "abc", "xxABCxx", {}, true},
                                         FindCase{
                                             "ContainedMatchCase", "abc", "xxABCxx", {true, false}, false},
                                         FindCase{"WholeWordInside", "abc", "xxABCxx", {false, true}, false},
                                         FindCase{"WholeWordAnyCase", "abc", "ABC", {false, true}, true},
                                         FindCase{"WholeWordMatchCase", "abc", "ABC", {true, true}, false},
                                         FindCase{"Chinese", "生日", "妈妈的生日", {}, true},
                                         FindCase{"EmptyFindText", "", "abc", {}, false}));

} // namespace
} // namespace almanest
