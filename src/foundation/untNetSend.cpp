// Network messages: the blank checks in front of the messenger.
#include "foundation/untNetSend.h"

#include <string_view>

namespace almanest {
namespace {

// Blank as trimming sees it: nothing but blanks and control characters.
bool IsBlank(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) > ' ') {
            return false;
        }
    }
    return true;
}

} // namespace

int NetSend(NetMessenger& messenger, const std::string& server, const std::string& recipient,
            const std::string& message)
{
    return messenger.Deliver(server, recipient, message);
}

bool SendNetMessage(NetMessenger& messenger, const std::string& recipient, const std::string& message)
{
    if (IsBlank(recipient) || IsBlank(message)) {
        return false;
    }
    return NetSend(messenger, "", recipient, message) == kNetMessageSent;
}

} // namespace almanest
