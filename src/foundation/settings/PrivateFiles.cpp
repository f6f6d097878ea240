// Folders and files only their owner may open, set at creation and tightened at start-up.
#include "foundation/settings/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace almanest {

bool MakePrivateFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The error from create_directories is not tested, because this check decides: a folder that
    // already existed passes, while a plain file at that path gives false.
    if (!std::filesystem::is_directory(folder, error)) {
        return false;
    }
    std::filesystem::permissions(folder, kPrivateFolderPermissions, error);
    return !error;
}

bool CreatePrivateFile(const std::filesystem::path& file)
{
    // Without O_TRUNC an existing file keeps its contents, and O_NOFOLLOW makes the open fail when
    // the last path component is a symbolic link.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        return false;
    }
    // The mode given to open applies only to a newly created file, so an existing one gets 0600
    // here.
    const bool made = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    return ::close(fd) == 0 && made;
}

void MakeFilePrivate(const std::filesystem::path& file)
{
    std::error_code error;
    // symlink_status looks at the link itself, so a symbolic link is left alone.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error))) {
        std::filesystem::permissions(file, kPrivateFilePermissions, error);
    }
}

} // namespace almanest
