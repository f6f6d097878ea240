// Tests of the feedback mail: the "mailto:" address, the subject and the support address setting.
#include "foundation/net/Connectivity.h"

#include "foundation/settings/IniKeys.h"
#include "support/AppPathsSandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Checks the feedback mail at three levels: the encoded address, the subject line and the whole
// send path. The send tests pass an opener that stores the address instead of opening it, then
// compare it with what MailToUrl builds. The encoding itself is therefore pinned as literal text
// only in the first test.
TEST(MailToUrlTest, PercentEncodesEveryTextAsUtf8)
{
    // A raw '#', '&' or '?' would end or split the query, so they become %23, %26 and %3F, while
    // the '@' of the recipient stays.
    EXPECT_EQ(MailToUrl("support@example.cn", "Bug #1 & more?", ""),
              "mailto:support@example.cn?Subject=Bug%20%231%20%26%20more%3F&Body=");
    EXPECT_EQ(MailToUrl("a b@example.cn", "改进", "x=y"),
              "mailto:a%20b@example.cn?Subject=%E6%94%B9%E8%BF%9B&Body=x%3Dy");
}

TEST(FeedbackSubjectTest, JoinsTheTextsAndAddsTheSystemWhenAsked)
{
    EXPECT_EQ(FeedbackSubject("改进建议", "Almanest", "4.3", false, "ignored"), "改进建议 Almanest 4.3");
    EXPECT_EQ(FeedbackSubject("错误报告", "Almanest", "4.3 Build2009.11.2", true, "Debian 12"),
              "错误报告 Almanest 4.3 Build2009.11.2 OS:Debian 12");
}

class SendFeedbackTest : public ::testing::Test {
protected:
    UrlOpener Recorder()
    {
        // The lambda writes through this, so the opener must not outlive the fixture.
        return [this](const std::string& url) {
            opened_.push_back(url);
            return true;
        };
    }

    test::AppPathsSandbox sandbox_;
    std::vector<std::string> opened_;
};

TEST_F(SendFeedbackTest, WritesToTheSupportAddressWithTheSystemDescription)
{
    ASSERT_TRUE(SendFeedback(Recorder(), "错误报告", "Almanest", "4.3 Build2009.11.2", true));
    ASSERT_EQ(opened_.size(), 1U);
    // The description differs between machines, so the expected subject is built from the same
    // function.
    const std::string os = OperatingSystemDescription();
    EXPECT_FALSE(os.empty());
    EXPECT_EQ(opened_[0],
              MailToUrl(kDefaultSupportMail, "错误报告 Almanest 4.3 Build2009.11.2 OS:" + os, ""));
}

TEST_F(SendFeedbackTest, TheSupportAddressIsASettingAndAGivenRecipientWins)
{
    IniWriteString(kSupportMailSection, kSupportMailKey, "help@example.cn");
    SendFeedback(Recorder(), "改进建议", "Almanest", "4.3", false);
    // The setting is still stored here, so the recipient argument has to win over it.
    SendFeedback(Recorder(), "改进建议", "Almanest", "4.3", false, "me@example.cn");
    ASSERT_EQ(opened_.size(), 2U);
    EXPECT_EQ(opened_[0], MailToUrl("help@example.cn", "改进建议 Almanest 4.3", ""));
    EXPECT_THAT(opened_[1], HasSubstr("mailto:me@example.cn?"));
    EXPECT_THAT(opened_[1], Not(HasSubstr("OS")));
}

} // namespace
} // namespace almanest
