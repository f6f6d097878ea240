// Settings files read once and kept until they change on disk.
#include "foundation/settings/IniFileCache.h"

#include <ctime>
#include <sys/stat.h>

namespace almanest {
namespace {

// How long after its last change a file's stamp may still miss a change of the same size.
constexpr long long kUnsettledSeconds = 1;

} // namespace

IniFileCache::FileStamp IniFileCache::StampOf(const std::filesystem::path& file)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        return {};
    }
    return {true, static_cast<long long>(status.st_mtim.tv_sec),
            static_cast<long long>(status.st_mtim.tv_nsec), static_cast<unsigned long long>(status.st_size),
            static_cast<unsigned long long>(status.st_ino)};
}

bool IniFileCache::IsSettled(const FileStamp& stamp)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return !stamp.exists || static_cast<long long>(now.tv_sec) - stamp.modifiedSeconds > kUnsettledSeconds;
}

std::shared_ptr<const IniFile> IniFileCache::Get(const std::filesystem::path& file)
{
    const FileStamp stamp = StampOf(file);
    const std::lock_guard lock(mutex_);
    Entry& entry = entries_[file.string()];
    if (!entry.document || !entry.settled || !(entry.stamp == stamp)) {
        entry.document = std::make_shared<const IniFile>(file);
        entry.stamp = stamp;
        entry.settled = IsSettled(stamp);
    }
    return entry.document;
}

void IniFileCache::Remember(const std::filesystem::path& file, IniFile document)
{
    const FileStamp stamp = StampOf(file);
    const std::lock_guard lock(mutex_);
    // What was just written is known whole; only a change by someone else could slip past the stamp.
    entries_[file.string()] = Entry{stamp, std::make_shared<const IniFile>(std::move(document)), true};
}

IniFileCache& SettingsFileCache()
{
    static IniFileCache cache;
    return cache;
}

} // namespace almanest
