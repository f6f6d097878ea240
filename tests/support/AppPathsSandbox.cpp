// Points the program's paths at a scratch program folder for one test and restores them afterwards.
#include "support/AppPathsSandbox.h"

#include <fstream>

namespace almanest::test {

AppPathsSandbox::AppPathsSandbox(bool autoLog)
{
    // A portable program folder: every written file stays in it.
    std::ofstream(folder_ / std::string(kPortableMarker));
    if (autoLog) {
        std::ofstream(folder_ / (std::string(kProgramName) + ".ini")) << "[System]\r\nAutoLog=1\r\n";
    }
    InitAppPaths(folder_.path());
    // The caches too stay in the scratch folder, away from the user's and from tests running beside it.
    AppPaths paths = CurrentAppPaths();
    paths.cachePath = (folder_ / "cache").string() + "/";
    SetAppPaths(paths);
}

AppPathsSandbox::~AppPathsSandbox()
{
    SetAppPaths(savedPaths_);
    g_AutoLog = savedAutoLog_;
}

} // namespace almanest::test
