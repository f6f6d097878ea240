// Network messages through Samba's smbclient, started with an argument list and the text on standard input.
#include "platform/messenger/SmbclientMessenger.h"

#include "foundation/text/LibraryError.h"

#include <string_view>

namespace almanest {
namespace {

// Delivers a message in three steps: both names are checked, the program is looked up, and it is
// run with the text as its input. A bad name returns before the lookup, so it is reported even
// where the program is not installed.
bool IsUsableName(std::string_view name)
{
    if (name.empty() || name.front() == '-') {
        return false;
    }
    for (const char c : name) {
        // The cast keeps the bytes of UTF-8 names, 0x80 and above, from counting as negative and
        // so as control characters where char is signed.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

// smbclient turns every line feed into CR LF itself.
std::string WithLineFeeds(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops a carriage return only before a line feed: "a\r\nb" becomes "a\nb", while a lone
        // one stays. Otherwise the receiver would get CR CR LF.
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            result += text[i];
        }
    }
    return result;
}

} // namespace

std::vector<std::string> SmbclientMessageArguments(const std::string& server, const std::string& recipient)
{
    // The charset option is one argument despite its space, as no shell splits it.
    std::vector<std::string> arguments{"-M", recipient, "-N", "--option=dos charset=CP936"};
    if (!server.empty()) {
        arguments.insert(arguments.end(), {"-I", server});
    }
    return arguments;
}

int SmbclientMessenger::Deliver(const std::string& server, const std::string& recipient,
                                const std::string& text)
{
    // An empty server is allowed and merely leaves out "-I".
    if (!IsUsableName(recipient) || (!server.empty() && !IsUsableName(server))) {
        return kNetMessageBadName;
    }
    const std::string program = runner_.FindProgram(kSmbclientProgram);
    if (program.empty()) {
        throw ElkError(std::string("Not found file:") + kSmbclientProgram + "!");
    }
    const CommandOutcome outcome =
        runner_.Run({program, SmbclientMessageArguments(server, recipient), WithLineFeeds(text)});
    return outcome.finished ? outcome.exitCode : -1;
}

} // namespace almanest
