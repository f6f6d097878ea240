// Writes a file so that readers see either the old or the complete new content: a temporary file beside
// the target is filled, flushed and renamed over it; an abandoned write leaves no partial file behind.
#include "foundation/settings/AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace almanest {
namespace {

// The temporary file of a target ".name.tmp-XXXXXX": mkstemp fills in the six characters.
constexpr char kTemporarySuffixText[] = ".tmp-XXXXXX";
constexpr std::string_view kTemporarySuffix = kTemporarySuffixText;

bool IsTemporaryFileName(std::string_view name)
{
    constexpr std::size_t kRandomPart = 6;
    const std::string_view lead = kTemporarySuffix.substr(0, kTemporarySuffix.size() - kRandomPart);
    if (name.size() < 1 + kTemporarySuffix.size() || name.front() != '.') {
        return false;
    }
    const std::string_view tail = name.substr(name.size() - kTemporarySuffix.size());
    return tail.starts_with(lead) &&
           std::all_of(tail.end() - kRandomPart, tail.end(), [](char c) { return std::isalnum(c) != 0; });
}

// The process's file creation mask, read without changing it (umask() cannot be read without setting it,
// which would race with other threads creating files).
mode_t CurrentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
        }
    }
    return 022;
}

// mkstemp creates the file readable by its owner only; a private file stays so, any other keeps the mode of
// the file it replaces, or gets the mode of an ordinary new file.
mode_t PermissionsFor(const std::filesystem::path& target, FileAccess access)
{
    if (access == FileAccess::OwnerOnly) {
        return S_IRUSR | S_IWUSR;
    }
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        return existing.st_mode & 07777;
    }
    return 0666 & ~CurrentUmask();
}

} // namespace

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target, FileAccess access)
    : target_(std::move(target)), access_(access)
{
    std::filesystem::path folder = target_.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    std::string pattern = (folder / ("." + target_.filename().string() + kTemporarySuffixText)).string();
    fd_ = mkstemp(pattern.data());
    if (fd_ < 0) {
        throw std::system_error(errno, std::generic_category(),
                                "cannot create a temporary file beside " + target_.string());
    }
    temporary_ = pattern;
}

AtomicFileWriter::~AtomicFileWriter()
{
    Discard();
}

bool AtomicFileWriter::Write(std::string_view bytes)
{
    while (!failed_ && fd_ >= 0 && !bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            failed_ = true;
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return !failed_ && fd_ >= 0;
}

bool AtomicFileWriter::Commit()
{
    if (failed_ || fd_ < 0) {
        Discard();
        return false;
    }
    const bool flushed = ::fchmod(fd_, PermissionsFor(target_, access_)) == 0 && ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!flushed || !closed || std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void AtomicFileWriter::Discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    failed_ = true;
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, FileAccess access)
{
    try {
        AtomicFileWriter writer(target, access);
        return writer.Write(bytes) && writer.Commit();
    } catch (const std::system_error&) {
        return false;
    }
}

void RemoveAbandonedTemporaryFiles(const std::filesystem::path& folder)
{
    std::error_code error;
    const auto options = std::filesystem::directory_options::skip_permission_denied;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, options, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        if (it->is_regular_file(ignored) && IsTemporaryFileName(it->path().filename().string())) {
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

} // namespace almanest
