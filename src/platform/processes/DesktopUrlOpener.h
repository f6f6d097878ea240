// Opens an address (a web page, a "mailto:" mail) with the desktop's program for it.
#pragma once

#include <string>

namespace almanest {

// Hands the address to the desktop (QDesktopServices); true when it was taken. The address must already be
// percent-encoded where needed.
bool OpenUrlOnDesktop(const std::string& url);

} // namespace almanest
