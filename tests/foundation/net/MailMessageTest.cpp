// Tests of composing a plain-text mail: addresses, encoded header words, the date header and the body.
#include "foundation/net/MailMessage.h"

#include "foundation/text/TextEncoding.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackSmtpServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest {
namespace {

using test::Base64Decode;
using ::testing::HasSubstr;
using ::testing::Not;

// An empty expected value means the text must be refused as a whole. MailAddress holds the display
// name first and the address second.
struct AddressCase {
    const char* name;
    const char* text;
    std::optional<MailAddress> expected;
};

class ParseMailAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ParseMailAddressTest, ReadsTheNameAndTheAddress)
{
    EXPECT_EQ(ParseMailAddress(GetParam().text), GetParam().expected);
}

// The accepted cases show that blanks around the text are trimmed, quotes around a name are
// removed and an address needs no domain. In the refused ones a blank inside the address, a
// missing closing bracket or a line break in either part is enough to reject everything.
INSTANTIATE_TEST_SUITE_P(
    Addresses, ParseMailAddressTest,
    ::testing::Values(AddressCase{"Bare", " zs@example.cn ", MailAddress{"", "zs@example.cn"}},
                      AddressCase{"Angles", "<zs@example.cn>", MailAddress{"", "zs@example.cn"}},
                      AddressCase{"Named", "张三 <zs@example.cn>", MailAddress{"张三", "zs@example.cn"}},
                      AddressCase{"Quoted", "\"Li, Si\" <ls@example.cn>",
                                  MailAddress{"Li, Si", "ls@example.cn"}},
                      AddressCase{"LocalName", "root", MailAddress{"", "root"}},
                      AddressCase{"Empty", "  ", std::nullopt},
                      AddressCase{"EmptyAngles", "Zs <>", std::nullopt},
                      AddressCase{"Blank", "z s@example.cn", std::nullopt},
                      AddressCase{"Unclosed", "Zs <zs@example.cn", std::nullopt},
                      AddressCase{"HeaderInjection", "zs@example.cn\r\nBcc: x@example.cn", std::nullopt},
                      AddressCase{"LineBreakInName", "Z\r\nBcc: x <zs@example.cn>", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseMailAddressListTest, SplitsAtCommasAndSemicolonsOutsideQuotes)
{
    // The doubled and the trailing semicolon leave empty entries, which are skipped, so three
    // addresses remain. The comma inside the quotes belongs to the name and does not split it.
    const auto list = ParseMailAddressList("a@example.cn, 张三 <b@example.cn>;; \"Li, Si\" <c@example.cn>;");
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, (std::vector<MailAddress>{
                         {"", "a@example.cn"}, {"张三", "b@example.cn"}, {"Li, Si", "c@example.cn"}}));
    // One unusable entry fails the whole list, so the good address before it is not returned
    // alone.
    EXPECT_FALSE(ParseMailAddressList("a@example.cn, not an address").has_value());
    // Separators without any address give an empty list and not a failure, so a caller has to
    // check for both.
    EXPECT_TRUE(ParseMailAddressList(" , ").value().empty());
}

// The text of a header value made of encoded words, decoded back to UTF-8.
std::string DecodedWords(const std::string& header)
{
    std::string bytes;
    std::size_t start = 0;
    while ((start = header.find("=?GB18030?B?", start)) != std::string::npos) {
        // Steps over the 12 characters of the marker, so that start is at the first Base64
        // character.
        start += 12;
        const std::size_t end = header.find("?=", start);
        bytes += Base64Decode(header.substr(start, end - start));
        start = end + 2;
    }
    // The bytes of all words are joined before the conversion, and whatever stands between two
    // words, such as a fold, is dropped. A character split over two words would go unnoticed here,
    // which is why the test of long texts also decodes each word alone.
    return Gb18030ToUtf8(bytes);
}

TEST(EncodeHeaderTextTest, KeepsPlainAsciiAndEncodesEverythingElse)
{
    EXPECT_EQ(EncodeHeaderText("Meeting at 10"), "Meeting at 10");
    const std::string chinese = EncodeHeaderText("会议提醒");
    EXPECT_EQ(chinese, "=?GB18030?B?" + test::Base64Encode(Utf8ToGb18030("会议提醒")) + "?=");
    // A line break is not plain ASCII text for this purpose: the whole value becomes an encoded
    // word, so the break cannot start a new header, yet decoding gives it back unchanged.
    const std::string injected = EncodeHeaderText("Hi\r\nBcc: x@example.cn");
    EXPECT_THAT(injected, Not(HasSubstr("\n")));
    EXPECT_EQ(DecodedWords(injected), "Hi\r\nBcc: x@example.cn");
}

TEST(EncodeHeaderTextTest, SplitsLongTextsIntoShortWordsOfWholeCharacters)
{
    std::string text;
    // One round adds 9 bytes in GB18030 (2 + 2 + 4 + 1), so 40 rounds make 360 bytes or 480 Base64
    // characters, far more than one word can hold.
    for (int i = 0; i < 40; ++i) {
        text += "提醒😀a"; // two, four and one GB18030 bytes
    }
    const std::string header = EncodeHeaderText(text);
    std::size_t lineStart = 0;
    while (lineStart < header.size()) {
        // For the last word find returns npos, and min turns that into the end of the header.
        const std::size_t lineEnd = std::min(header.find("\r\n ", lineStart), header.size());
        const std::string word = header.substr(lineStart, lineEnd - lineStart);
        // An encoded word may have at most 75 characters, counting its markers. These take 14,
        // which leaves 61 for the Base64 text.
        EXPECT_LE(word.size(), 75U) << word;
        EXPECT_TRUE(IsValidUtf8(DecodedWords(word))) << "a word ends inside a character: " << word;
        // Skips the line break and the blank of the fold. After the last word this lands behind
        // the end and stops the loop.
        lineStart = lineEnd + 3;
    }
    EXPECT_EQ(DecodedWords(header), text);
}

TEST(MailDateTextTest, WritesTheLocalTimeWithItsOffset)
{
    EXPECT_EQ(MailDateText(EncodeDateTime(2026, 12, 17, 19, 10, 5, 0)), "Thu, 17 Dec 2026 19:10:05 +0800");
    // A day below 10 is written without a leading zero, whereas hours, minutes and seconds keep
    // two digits.
    EXPECT_EQ(MailDateText(EncodeDateTime(2027, 1, 3, 0, 0, 0, 0)), "Sun, 3 Jan 2027 00:00:00 +0800");
}

TEST(ComposeMailTest, WritesHeadersAndTheBodyAsGb18030Base64)
{
    // The body mixes a bare line feed with a full line break, and the second recipient's name
    // holds a comma, so that line endings and quoting are both put to the test.
    const PlainTextMail mail{{"王五", "ww@example.cn"},
                             {{"", "a@example.cn"}, {"Li, Si", "c@example.cn"}},
                             "周会",
                             "第一行\n第二行\r\n😀 end"};
    const std::string message = ComposeMail(mail, EncodeDateTime(2026, 12, 17, 9, 0, 0, 0));
    const std::size_t headEnd = message.find("\r\n\r\n");
    ASSERT_NE(headEnd, std::string::npos);
    // Keeps the line break of the last header, so that each header can be matched together with
    // its end, whatever their order.
    const std::string head = message.substr(0, headEnd + 2);
    EXPECT_THAT(head, HasSubstr("Date: Thu, 17 Dec 2026 09:00:00 +0800\r\n"));
    EXPECT_THAT(head, HasSubstr("From: " + EncodeHeaderText("王五") + " <ww@example.cn>\r\n"));
    EXPECT_THAT(head, HasSubstr("To: a@example.cn,\r\n \"Li, Si\" <c@example.cn>\r\n"));
    EXPECT_THAT(head, HasSubstr("Subject: " + EncodeHeaderText("周会") + "\r\n"));
    // The identifier is checked by its form only: digits, a dot, 16 hexadecimal digits and the
    // domain of the address.
    EXPECT_THAT(head, ::testing::ContainsRegex("\r\nMessage-ID: <[0-9]+\\.[0-9a-f]{16}@example\\.cn>\r\n"));
    EXPECT_THAT(head, HasSubstr("MIME-Version: 1.0\r\n"));
    EXPECT_THAT(head, HasSubstr("Content-Type: text/plain; charset=\"GB18030\"\r\n"));
    EXPECT_THAT(head, HasSubstr("Content-Transfer-Encoding: base64\r\n"));

    const std::string body = message.substr(headEnd + 4);
    std::size_t lineStart = 0;
    while (lineStart < body.size()) {
        const std::size_t lineEnd = body.find("\r\n", lineStart);
        // Every line of the body has to end with a line break, the last one included. A missing
        // one stops the test, as the step below would otherwise start from npos.
        ASSERT_NE(lineEnd, std::string::npos);
        // MIME limits a line of Base64 to 76 characters, without its line break.
        EXPECT_LE(lineEnd - lineStart, 76U);
        lineStart = lineEnd + 2;
    }
    // The bare line feed has become a full line break, and the one that was already complete is
    // not doubled. The body is decoded with its line breaks still in it.
    EXPECT_EQ(Base64Decode(body), Utf8ToGb18030("第一行\r\n第二行\r\n😀 end"));
}

} // namespace
} // namespace almanest
