// Delivering a network message (the messenger protocol of Windows networks) as an interface: the platform
// library implements it with an external client, tests use a fake.
#pragma once

#include <string>

namespace almanest {

// The result code of a delivery that was sent.
inline constexpr int kNetMessageSent = 0;
// The result code of a recipient or server name that cannot be used.
inline constexpr int kNetMessageBadName = 87;

class NetMessenger {
public:
    virtual ~NetMessenger() = default;
    // Sends `text` (UTF-8) to the user or computer name `recipient`, by way of the machine `server` when it
    // is not empty. The result code: kNetMessageSent, anything else means it was not sent. Raises ElkError
    // when the machine has no means of sending network messages.
    virtual int Deliver(const std::string& server, const std::string& recipient, const std::string& text) = 0;
};

} // namespace almanest
