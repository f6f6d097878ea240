// Settings files read once and kept until they change on disk: the program reads its settings in many places
// (start-up, every repaint of the calendar), and a file is parsed again only when its modification time,
// size or identity on disk differ from when it was read. Writes through the cache update it.
//
// The file system keeps modification times in coarse steps, so a file changed twice within one step with the
// same size looks unchanged. A file read within a second of its last change is therefore read again on the
// next look, until it has been quiet for that long.
#pragma once

#include "foundation/settings/IniFile.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace almanest {

class IniFileCache {
public:
    // The document of the file as it is on disk now; read only when it changed since the last read or
    // write through this cache. A missing file gives an empty document.
    std::shared_ptr<const IniFile> Get(const std::filesystem::path& file);
    // Changes the document of the file with `change(IniFile&) -> bool` and saves it when that answers true.
    // The cache then holds the saved document; false, with the cache and the file as they were, when the
    // change or the save failed. A change that leaves an existing file's document as it was writes nothing:
    // a save replaces the file and waits for the disk, and the program writes many settings unchanged.
    template <typename Change> bool Update(const std::filesystem::path& file, Change change)
    {
        const std::shared_ptr<const IniFile> current = Get(file);
        IniFile changed = *current;
        if (!change(changed)) {
            return false;
        }
        if (StampOf(file).exists && changed.Bytes() == current->Bytes()) {
            return true;
        }
        if (!changed.Save()) {
            return false;
        }
        Remember(file, std::move(changed));
        return true;
    }

private:
    // What tells one state of a file on disk from another.
    struct FileStamp {
        bool exists = false;
        long long modifiedSeconds = 0;
        long long modifiedNanoseconds = 0;
        unsigned long long size = 0;
        unsigned long long inode = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct Entry {
        FileStamp stamp;
        std::shared_ptr<const IniFile> document;
        bool settled = false; // the stamp tells every later change
    };

    static FileStamp StampOf(const std::filesystem::path& file);
    static bool IsSettled(const FileStamp& stamp);
    void Remember(const std::filesystem::path& file, IniFile document);

    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

// The process-wide cache that the one-call settings routines read and write through.
IniFileCache& SettingsFileCache();

} // namespace almanest
