// Sending a network message to a user or computer name: the network message action and its dialog.
#pragma once

#include "foundation/net/NetMessenger.h"

#include <string>

namespace almanest {

// The messenger's result code (kNetMessageSent when sent); an empty server means this machine. The
// messenger's ElkError reaches the caller.
int NetSend(NetMessenger& messenger, const std::string& server, const std::string& recipient,
            const std::string& message);
// False without sending when the recipient or the message is blank; otherwise true when it was sent. The
// messenger's ElkError reaches the caller.
bool SendNetMessage(NetMessenger& messenger, const std::string& recipient, const std::string& message);

} // namespace almanest
