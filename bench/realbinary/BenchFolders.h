// The folders a benchmarked program runs in: its own XDG config, data, cache and runtime folders inside a
// scratch folder, holding the benchmark's account and its filled store. The store as filled is kept aside, so
// that every run starts from the same file.
#pragma once

#include "foundation/calendar/DateTime.h"

#include <filesystem>
#include <map>
#include <string>

namespace almanest::bench {

class BenchFolders {
public:
    // Creates the folders and fills the store with `reminderCount` reminders as they stood at `filledAt`; the
    // program reads its shipped files from `programFolder`.
    BenchFolders(const std::filesystem::path& programFolder, int reminderCount, TDateTime filledAt);
    // Removes the scratch folder.
    ~BenchFolders();
    BenchFolders(const BenchFolders&) = delete;
    BenchFolders& operator=(const BenchFolders&) = delete;

    // The variables that point a program at these folders.
    std::map<std::string, std::string> Environment() const;
    // A font configuration with a cache folder of its own, for a program whose clock is set back or forward:
    // fontconfig finds the system's caches out of date then and would write them anew at every start.
    std::string FontConfigFile() const;
    // The running program's single-instance socket.
    std::string SocketPath() const;
    // Puts the store back as it was filled.
    void RestoreStore() const;
    // The limit of reading the store: opening it with its key and reading every column of every reminder row,
    // in seconds.
    double KeyedSelectSeconds() const;

private:
    std::filesystem::path root_;
    std::filesystem::path database_;
    std::string key_;
};

} // namespace almanest::bench
