// Unpacking the weather plug-in package through a staging folder.
#include "weather/update/WeatherPackageUnzip.h"

#include "foundation/net/HttpFetch.h"
#include "foundation/text/TextEncoding.h"
#include "weather/update/WeatherPackageFolders.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>
#include <zip.h>

namespace almanest {

namespace fs = std::filesystem;

namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using EntryReader = std::unique_ptr<zip_file_t, EntryCloser>;

// Closes a file descriptor when it goes.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int fd() const { return fd_; }
    // Closes now; false when the close reported a failed write.
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

struct PackageEntry {
    zip_uint64_t index = 0;
    std::string path; // relative to the package folder; ends with "/" for a folder
};

// The path an entry name stands for inside the package, "\" read as "/"; a folder entry ends with "/".
// Nothing for a name that could leave the package's folder.
std::optional<std::string> SafePackageEntryPath(const std::string& entryName)
{
    std::string name = entryName;
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty() || name.front() == '/' || name.find(':') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    std::string path;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part == "..") {
            return std::nullopt;
        }
        if (!part.empty() && part != ".") {
            path += (path.empty() ? "" : "/") + part;
        }
        start = end + 1;
    }
    if (path.empty()) {
        return std::nullopt;
    }
    return name.ends_with('/') ? path + "/" : path;
}

// Entry names are UTF-8 when the packer wrote them so, otherwise in the Windows code page of the packer.
std::string EntryNameAsUtf8(const char* rawName)
{
    const std::string name(rawName);
    return IsValidUtf8(name) ? name : Gb18030ToUtf8(name);
}

bool IsSymbolicLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
        return false;
    }
    return system == ZIP_OPSYS_UNIX && S_ISLNK(static_cast<mode_t>(attributes >> 16));
}

// The entries to unpack, every one checked and their count and declared sizes within the limits; the
// reason of the first refusal otherwise.
std::vector<PackageEntry> CheckedEntries(zip_t* archive, const TPackageLimits& limits, std::string& error)
{
    std::vector<PackageEntry> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries) {
        error = "the package has " + std::to_string(count) + " entries, more than " +
                std::to_string(limits.maxEntries);
        return {};
    }
    std::uint64_t declaredBytes = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* rawName = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
        const std::string name = rawName == nullptr ? std::string() : EntryNameAsUtf8(rawName);
        const std::optional<std::string> path = SafePackageEntryPath(name);
        if (!path) {
            error = "an entry name leaves the package's folder: " + name;
            return {};
        }
        if (IsSymbolicLink(archive, index)) {
            error = "a symbolic link in the package: " + name;
            return {};
        }
        zip_stat_t stat;
        if (zip_stat_index(archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0) {
            declaredBytes += stat.size;
        }
        if (declaredBytes > limits.maxUnpackedBytes) {
            error = "the package unpacks to more than " + std::to_string(limits.maxUnpackedBytes) + " bytes";
            return {};
        }
        entries.push_back({index, *path});
    }
    return entries;
}

// Unpacks the checked entries below the staging folder within the limits, never following a link out of
// it. The files are not flushed one by one; FlushToDisk does it for all of them at once.
class PackageExtractor {
public:
    PackageExtractor(zip_t* archive, fs::path staging, const TPackageLimits& limits)
        : archive_(archive), staging_(std::move(staging)), limits_(limits),
          bytesLeft_(limits.maxUnpackedBytes)
    {
    }

    bool ExtractAll(const std::vector<PackageEntry>& entries)
    {
        const std::string root = staging_.string();
        for (const PackageEntry& entry : entries) {
            if (limits_.shouldStop()) {
                return Fail("the unpacking was stopped");
            }
            const bool isFolder = entry.path.ends_with('/');
            const fs::path target = staging_ / entry.path;
            fs::create_directories(isFolder ? target : target.parent_path());
            if (!IsInsideFolderNamed(fs::weakly_canonical(target), root)) {
                return Fail("an entry resolves outside the package's folder: " + entry.path);
            }
            if (!isFolder && !ExtractFile(entry, target)) {
                return false;
            }
        }
        return true;
    }

    // Writes everything unpacked to the disk in one call for the whole file system.
    bool FlushToDisk()
    {
        const FileHandle folder(::open(staging_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.fd() < 0 || ::syncfs(folder.fd()) != 0) {
            return Fail("cannot write the unpacked files: " + std::generic_category().message(errno));
        }
        return true;
    }

    const std::string& error() const { return error_; }

private:
    bool Fail(std::string error)
    {
        error_ = std::move(error);
        return false;
    }

    // Copies one entry's data into a new file; the archive library checks the data's CRC at its end.
    bool ExtractFile(const PackageEntry& entry, const fs::path& target)
    {
        const EntryReader reader(zip_fopen_index(archive_, entry.index, 0));
        if (!reader) {
            return Fail("an entry cannot be read: " + entry.path + ": " + zip_strerror(archive_));
        }
        FileHandle file(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (file.fd() < 0) {
            return Fail("cannot create " + target.string() + ": " + std::generic_category().message(errno));
        }
        std::array<char, 64 * 1024> buffer{};
        for (;;) {
            const zip_int64_t read = zip_fread(reader.get(), buffer.data(), buffer.size());
            if (read < 0) {
                return Fail("damaged data in " + entry.path + ": " + zip_file_strerror(reader.get()));
            }
            if (read == 0) {
                break;
            }
            if (static_cast<std::uint64_t>(read) > bytesLeft_) {
                return Fail("the package unpacks to more than " + std::to_string(limits_.maxUnpackedBytes) +
                            " bytes");
            }
            bytesLeft_ -= static_cast<std::uint64_t>(read);
            if (limits_.shouldStop()) {
                return Fail("the unpacking was stopped");
            }
            if (!WriteAll(file.fd(), std::string_view(buffer.data(), static_cast<std::size_t>(read)))) {
                return Fail("cannot write " + target.string());
            }
        }
        return file.Close() || Fail("cannot write " + target.string());
    }

    static bool WriteAll(int fd, std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

    zip_t* archive_;
    fs::path staging_;
    const TPackageLimits& limits_;
    std::uint64_t bytesLeft_;
    std::string error_;
};

// Puts the complete staging folder in the place of the installed package in one rename; the old package
// ends up in the staging folder's place.
bool SwapIntoPlace(const fs::path& staging, const fs::path& installed, std::string& error)
{
    std::error_code exists;
    const unsigned flags = fs::exists(installed, exists) ? RENAME_EXCHANGE : RENAME_NOREPLACE;
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, installed.c_str(), flags) != 0) {
        error = "cannot put the package in place: " + std::generic_category().message(errno);
        return false;
    }
    return true;
}

} // namespace

TUnzipResult UnzipToAppFolder(const fs::path& zipFile, const TPackageLimits& limits)
{
    const fs::path staging = WeatherPackageStagingFolder();
    const fs::path installed = WeatherPackageFolder();
    if (staging.empty()) {
        return {false, "no writable weather folder"};
    }
    int openError = 0;
    const Archive archive(zip_open(zipFile.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
    if (!archive) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, openError);
        TUnzipResult result{false, "not a readable zip archive: " + std::string(zip_error_strerror(&reason))};
        zip_error_fini(&reason);
        return result;
    }
    TUnzipResult result;
    const std::vector<PackageEntry> entries = CheckedEntries(archive.get(), limits, result.error);
    if (!result.error.empty()) {
        return result;
    }
    std::error_code error;
    fs::remove_all(staging, error); // what a broken earlier run left
    try {
        fs::create_directories(staging);
        PackageExtractor extractor(archive.get(), fs::canonical(staging), limits);
        const bool unpacked = extractor.ExtractAll(entries) && extractor.FlushToDisk();
        result.error = extractor.error();
        result.installed = unpacked && SwapIntoPlace(staging, installed, result.error);
    } catch (const fs::filesystem_error& failure) {
        result = {false, failure.what()};
    }
    fs::remove_all(staging, error); // the refused package, or the replaced one
    return result;
}

} // namespace almanest
