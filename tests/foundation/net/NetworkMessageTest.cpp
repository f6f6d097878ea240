// Tests of the blank checks in front of the network messenger.
#include "foundation/net/NetworkMessage.h"

#include <gtest/gtest.h>
#include <vector>

namespace almanest {
namespace {

// Stands in for the real messenger: it keeps the arguments of each call and answers with result,
// which a test can change between calls to play a failure.
class RecordingMessenger : public NetMessenger {
public:
    int Deliver(const std::string& server, const std::string& recipient, const std::string& text) override
    {
        deliveries.push_back({server, recipient, text});
        return result;
    }

    int result = kNetMessageSent;
    std::vector<std::vector<std::string>> deliveries;
};

// Blank covers white space as well as the empty string. The check comes before the messenger, so
// nothing may be recorded.
TEST(SendNetMessageTest, SendsNothingWhenTheRecipientOrTheTextIsBlank)
{
    RecordingMessenger messenger;
    EXPECT_FALSE(SendNetMessage(messenger, " ", "x"));
    EXPECT_FALSE(SendNetMessage(messenger, "pc1", ""));
    EXPECT_FALSE(SendNetMessage(messenger, "pc1", " \r\n\t"));
    EXPECT_TRUE(messenger.deliveries.empty());
}

TEST(SendNetMessageTest, IsTrueOnlyWhenTheMessengerSentIt)
{
    RecordingMessenger messenger;
    EXPECT_TRUE(SendNetMessage(messenger, "pc1", "开会了"));
    messenger.result = 1;
    EXPECT_FALSE(SendNetMessage(messenger, "pc1", "开会了"));
    // SendNetMessage passes an empty server name, and the refused message is recorded too, since
    // result only changes the answer.
    EXPECT_EQ(messenger.deliveries,
              (std::vector<std::vector<std::string>>{{"", "pc1", "开会了"}, {"", "pc1", "开会了"}}));
    // NetSend hands back the messenger's code itself, still 1 from above, where SendNetMessage
    // reduces it to true or false.
    EXPECT_EQ(NetSend(messenger, "server1", "pc2", "x"), 1);
    EXPECT_EQ(messenger.deliveries.back(), (std::vector<std::string>{"server1", "pc2", "x"}));
}

} // namespace
} // namespace almanest
