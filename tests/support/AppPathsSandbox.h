// Points the program's paths at a scratch program folder for one test and restores them afterwards.
#pragma once

#include "foundation/settings/AppPaths.h"
#include "support/TestData.h"

namespace almanest::test {

class AppPathsSandbox {
public:
    // The scratch folder becomes a portable program folder (the writable folder too), and its sub-folder
    // "cache/" the cache folder; with `autoLog` its settings file turns the log on before the paths are read.
    explicit AppPathsSandbox(bool autoLog = false);
    ~AppPathsSandbox();
    AppPathsSandbox(const AppPathsSandbox&) = delete;
    AppPathsSandbox& operator=(const AppPathsSandbox&) = delete;

    const ScratchDir& folder() const { return folder_; }

private:
    AppPaths savedPaths_ = CurrentAppPaths();
    bool savedAutoLog_ = g_AutoLog;
    ScratchDir folder_;
};

} // namespace almanest::test
