// Where the downloaded weather plug-in package lives: it is unpacked into the writable weather folder, laid
// out like the program folder ("Plugins/Weather/..."), and its files take the place of the shipped files of
// the same names.
#pragma once

#include <filesystem>
#include <string>

namespace almanest {

// The installed package: WeatherWriteFolder() + "Package/".
std::string WeatherPackageFolder();
// Where a package is unpacked before it replaces the installed one: WeatherWriteFolder() + "Package.new/".
std::string WeatherPackageStagingFolder();

// A file of the program folder named relative to it ("Plugins/Weather/x.dsf"): the installed package's copy
// when it has one, otherwise the program folder's.
std::filesystem::path ProgramFileOrPackageCopy(const std::string& relativeName);

} // namespace almanest
