// Where the downloaded weather plug-in package lives.
#include "weather/update/WeatherPackageFolders.h"

#include "foundation/net/HttpFetch.h"
#include "foundation/settings/AppPaths.h"

#include <system_error>

namespace almanest {

// Derives both package folders from the writable weather folder; when that is empty they stay
// empty, instead of turning into a "Package/" relative to the working directory.
std::string WeatherPackageFolder()
{
    const std::string folder = WeatherWriteFolder();
    return folder.empty() ? folder : folder + "Package/";
}

std::string WeatherPackageStagingFolder()
{
    const std::string folder = WeatherWriteFolder();
    return folder.empty() ? folder : folder + "Package.new/";
}

std::filesystem::path ProgramFileOrPackageCopy(const std::string& relativeName)
{
    const std::string package = WeatherPackageFolder();
    if (!package.empty()) {
        const std::filesystem::path copy = package + relativeName;
        // The error_code overload does not throw, so a copy that is missing or cannot be examined
        // falls through to the program folder's file.
        std::error_code error;
        if (std::filesystem::is_regular_file(copy, error)) {
            return copy;
        }
    }
    return g_AppPath + relativeName;
}

} // namespace almanest
