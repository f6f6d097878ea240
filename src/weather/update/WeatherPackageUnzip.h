// Unpacking the weather plug-in package: every entry is checked, the whole package is unpacked into a
// staging folder and replaces the installed package in one step only when it is complete, so a bad or
// damaged package leaves the installed plug-ins as they were.
#pragma once

#include <filesystem>
#include <string>

namespace almanest {

struct TUnzipResult {
    bool installed = false;
    std::string error; // why the package was refused; empty when it was installed
};

// Unpacks the zip file into WeatherPackageStagingFolder() and swaps it in as WeatherPackageFolder(). Refused,
// with the installed package untouched: a file that is no readable zip archive, an entry whose name
// could leave the package's folder (empty, absolute, with a drive or stream colon, with a ".." part; "\" is
// read as "/"), a symbolic-link entry, an entry whose data is damaged, and anything that
// cannot be written.
TUnzipResult UnzipToAppFolder(const std::filesystem::path& zipFile);

} // namespace almanest
