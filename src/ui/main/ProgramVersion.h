// The program's version and where the update check finds the installed one.
#pragma once

namespace almanest {

// The version this program is, as the update check compares it with the published one.
inline constexpr char kProgramVersion[] = "4.3";

// The registry key whose value "Version" holds the installed version.
inline constexpr char kProgramRegistryKey[] = "\\Software\\Lumenkai\\Almanest";

// Writes kProgramVersion as the installed version; false when it could not be stored.
bool RecordInstalledVersion();

} // namespace almanest
