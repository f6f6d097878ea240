// Network messages through Samba's smbclient: "smbclient -M <name>" speaks the messenger protocol of
// Windows networks and reads the message from its standard input. It is started with an argument list,
// never through a shell, and the names are checked so that none can pass for an option.
#pragma once

#include "foundation/net/NetMessenger.h"
#include "platform/processes/CommandRunner.h"

#include <string>
#include <vector>

namespace almanest {

inline constexpr char kSmbclientProgram[] = "smbclient";

// The arguments for a message to `recipient`, by way of the address `server` when it is not empty. The
// message is converted to GBK (code page 936) on the wire, the code page of the receiving machines.
std::vector<std::string> SmbclientMessageArguments(const std::string& server, const std::string& recipient);

class SmbclientMessenger : public NetMessenger {
public:
    explicit SmbclientMessenger(CommandRunner& runner) : runner_(runner) {}

    // kNetMessageBadName for a name that is empty, starts with "-" or holds a control character; the exit
    // code of smbclient when it ran to its end, -1 otherwise. Raises ElkError "Not found file:smbclient!"
    // when smbclient is not installed.
    int Deliver(const std::string& server, const std::string& recipient, const std::string& text) override;

private:
    CommandRunner& runner_;
};

} // namespace almanest
