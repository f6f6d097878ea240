// The user's desktop folder, where the program writes its backups of all reminders.
#pragma once

#include <string>

namespace almanest {

// The desktop folder as the desktop session names it (XDG user directories), without a trailing "/";
// empty when the system names none. Never throws.
std::string GetDesktopFolder();

} // namespace almanest
