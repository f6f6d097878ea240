// Unpacking the weather plug-in package: every entry is checked, the whole package is unpacked into a
// staging folder and replaces the installed package in one step only when it is complete, so a bad or
// damaged package leaves the installed plug-ins as they were.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace almanest {

// What a package may hold. A real package is a few hundred KB in a few hundred files; the limits leave room
// for growth and refuse an archive built to fill the disk or to take hours.
struct TPackageLimits {
    std::size_t maxEntries = 4096;
    std::uint64_t maxUnpackedBytes = std::uint64_t{64} << 20;
    // Asked between entries and while data is written; true ends the unpacking (cancelled, time is up).
    std::function<bool()> shouldStop = [] { return false; };
};

struct TUnzipResult {
    bool installed = false;
    std::string error; // why the package was refused; empty when it was installed
};

// Unpacks the zip file into WeatherPackageStagingFolder() and swaps it in as WeatherPackageFolder(); the
// unpacked files reach the disk in one flush before the swap. Refused, with the installed package untouched
// and no staging folder left: a file that is no readable zip archive, more entries than the limit, entries
// that say or turn out to unpack to more bytes than the limit, an entry whose name could leave the package's
// folder (empty, absolute, with a drive or stream colon, with a ".." part; "\" is read as "/"), a
// symbolic-link entry, an entry whose data is damaged, anything that cannot be written, and an unpacking
// told to stop.
TUnzipResult UnzipToAppFolder(const std::filesystem::path& zipFile, const TPackageLimits& limits = {});

} // namespace almanest
