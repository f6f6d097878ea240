// Where the installed version is recorded for other programs of the desktop that look for it.
#pragma once

namespace almanest {

// The registry key whose value "Version" holds the installed version.
inline constexpr char kProgramRegistryKey[] = "\\Software\\Lumenkai\\Almanest";

// Writes the program's version (kAlmanestVersion) as the installed version; false when it could not be
// stored.
bool RecordInstalledVersion();

} // namespace almanest
