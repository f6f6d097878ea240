// Network messages: the blank checks in front of the messenger.
#include "foundation/net/NetworkMessage.h"

#include "foundation/text/StringRoutines.h"

#include <string_view>

namespace almanest {
namespace {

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
