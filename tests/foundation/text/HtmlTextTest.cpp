// Tests of the plain text of HTML.
#include "foundation/text/HtmlText.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

struct HtmlTextCase {
    // The name becomes the suffix of the test name through the lambda below, so it must be unique
    // and made of letters and digits only.
    const char* name;
    const char* html;
    const char* text;
};

class HtmlBodyTextTest : public ::testing::TestWithParam<HtmlTextCase> {};

TEST_P(HtmlBodyTextTest, GivesWhatAReaderSees)
{
    EXPECT_EQ(HtmlBodyText(GetParam().html), GetParam().text);
}

// Script text is dropped whole, so the "<" in "a<b" must not open a tag. References may be decimal
// or hexadecimal: 20013 is U+4E2D, 中. Anything that does not parse as a reference stays as
// written. A block breaks the line at its start and at its end, hence the break between c and d,
// but no break is left at the end of the text. A tag that is never closed swallows the rest.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlBodyTextTest,
    ::testing::Values(
        HtmlTextCase{"TagsRemoved", "<p>Hello <b>World</b></p>", "Hello World"},
        HtmlTextCase{"OnlyTheBody", "<html><head><title>T</title></head><BODY class=x>今天</BODY></html>",
                     "今天"},
        HtmlTextCase{"ScriptsStylesComments",
                     "a<script>if (a<b) x();</script>b<STYLE>p{}</STYLE>c<!-- <p>d -->e", "abce"},
        HtmlTextCase{"References", "a&amp;b &lt;c&gt; &quot;&#20013;&#x6587;&quot;", "a&b <c> \"中文\""},
        HtmlTextCase{"CharacterOutsideTheBasicPlane", "&#128512;", "\xF0\x9F\x98\x80"},
        HtmlTextCase{"UnknownReferencesStay", "&foo; & &#xZZ;", "&foo; & &#xZZ;"},
        HtmlTextCase{"BlanksFolded", "  a \r\n\t b  ", "a b"},
        HtmlTextCase{"LineBreaksOfBlocks", "a<br>b<div>c</div>d<P>e</P>", "a\nb\nc\nd\ne"},
        HtmlTextCase{"QuotedGreaterThanInAnAttribute", "<a title=\"x>y\">link</a>", "link"},
        HtmlTextCase{"UnclosedTag", "text<b", "text"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace almanest
