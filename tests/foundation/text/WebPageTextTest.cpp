// Tests of turning fetched pages into UTF-8 from the charset they declare.
#include "foundation/text/WebPageText.h"

#include "foundation/text/TextEncoding.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

// Checks that a page's charset is found and that its bytes come out as UTF-8. Two tables feed
// parameterised tests, one for DeclaredCharset alone and one for the whole way through
// WebPageToUtf8, and a plain test between them encodes its own input with Utf8ToGb18030. The table
// rows hold raw bytes as hex escapes, so they do not depend on the encoder.
struct CharsetCase {
    // Becomes part of the test's name, so it takes only letters, digits and underscores and must
    // be unique within its table.
    const char* name;
    std::string body;
    const char* contentType;
    const char* charset;
};

class DeclaredCharsetTable : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(DeclaredCharsetTable, FindsTheDeclaration)
{
    EXPECT_EQ(DeclaredCharset(GetParam().body, GetParam().contentType), GetParam().charset);
}

// The first row declares gbk in the page and UTF-8 in the header, and the header wins. Names come
// back in lower case and without quotes, and a page that declares nothing gives an empty name.
INSTANTIATE_TEST_SUITE_P(
    Table, DeclaredCharsetTable,
    ::testing::Values(
        CharsetCase{"header", "<meta charset=gbk>", "text/html; charset=UTF-8", "utf-8"},
        CharsetCase{"header_quoted", "", "text/html; Charset=\"GB2312\"", "gb2312"},
        CharsetCase{"meta", "<html><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">",
                    "text/html", "gb2312"},
        CharsetCase{"meta_html5", "<head><meta charset=\"utf-8\" />", "", "utf-8"},
        CharsetCase{"xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", "text/xml", "utf-8"},
        CharsetCase{"byte_order_mark", "\xEF\xBB\xBF{}", "application/json", "utf-8"},
        CharsetCase{"none", "<html>plain</html>", "text/html", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WebPageToUtf8, ReadsUndeclaredPagesAsGbkAndKeepsUtf8Pages)
{
    EXPECT_EQ(WebPageToUtf8(Utf8ToGb18030("晴转多云"), "text/html"), "晴转多云");
    EXPECT_EQ(WebPageToUtf8(Utf8ToGb18030("晴"), "text/html; charset=gbk"), "晴");
    EXPECT_EQ(WebPageToUtf8("晴", "text/plain; charset=utf-8"), "晴");
    // With an empty content type the byte order mark alone decides, and it does not appear in the
    // text.
    EXPECT_EQ(WebPageToUtf8("\xEF\xBB\xBF晴", ""), "晴");
    // 0xFF can't occur in UTF-8 and becomes U+FFFD, the bytes EF BF BD, while its neighbours stay.
    // The literals are split because b is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(WebPageToUtf8("a\xFF"
                            "b",
                            "text/plain; charset=utf-8"),
              "a\xEF\xBF\xBD"
              "b");
}

struct DecodingCase {
    const char* name;
    std::string body;
    const char* contentType;
    const char* text;
};

class WebPageDecodingTable : public ::testing::TestWithParam<DecodingCase> {};

TEST_P(WebPageDecodingTable, DecodesFromTheDeclaredCharset)
{
    EXPECT_EQ(WebPageToUtf8(GetParam().body, GetParam().contentType), GetParam().text);
}

// The bytes C7 E7 are 晴 in GBK, so the same pair shows a declared, a missing and an unknown
// charset giving one result. A meta tag stays in the text as it was, even though the text is now
// UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Table, WebPageDecodingTable,
    ::testing::Values(
        DecodingCase{"utf8", "<p>晴天 é</p>", "text/html; charset=utf-8", "<p>晴天 é</p>"},
        DecodingCase{"gbk", "\xC7\xE7\xCC\xEC \x80", "text/html; charset=GBK", "晴天 €"},
        DecodingCase{"gb2312_meta", "<meta charset=gb2312>\xC7\xE7", "", "<meta charset=gb2312>晴"},
        DecodingCase{"big5", "\xB4\xB8\xA4\xD1", "text/html; charset=big5", "晴天"},
        DecodingCase{"latin1", "caf\xE9", "text/html; charset=ISO-8859-1", "café"},
        DecodingCase{"latin1_meta", "<meta charset=\"iso-8859-1\">\xE9", "",
                     "<meta charset=\"iso-8859-1\">é"},
        DecodingCase{"shift_jis", "\x93\xFA\x96\x7B", "text/plain; charset=Shift_JIS", "日本"},
        DecodingCase{"bad_bytes_in_big5", "\xB4\xB8\xFF", "text/plain; charset=big5", "晴\uFFFD"},
        DecodingCase{"none_declared_is_gbk", "\xC7\xE7", "text/html", "晴"},
        DecodingCase{"unknown_charset_is_gbk", "\xC7\xE7", "text/html; charset=no-such-set", "晴"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace almanest
