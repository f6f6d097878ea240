// Writes a file so that readers see either the old or the complete new content: a temporary file beside
// the target is filled, flushed and renamed over it; an abandoned write leaves no partial file behind.
#pragma once

#include <filesystem>
#include <string_view>

namespace almanest {

// Who may read a written file: as the umask and the replaced file say, or its owner alone (0600, whatever
// the umask or the replaced file's mode), for files that may hold a secret.
enum class FileAccess { Usual, OwnerOnly };

class AtomicFileWriter {
public:
    // Creates the temporary file in the target's folder. Throws std::system_error when it cannot.
    explicit AtomicFileWriter(std::filesystem::path target, FileAccess access = FileAccess::Usual);
    // Removes the temporary file unless Commit succeeded.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Appends bytes to the temporary file; false when the write failed (the writer is then unusable).
    bool Write(std::string_view bytes);
    // Flushes the temporary file and renames it over the target; false (target untouched) on failure.
    bool Commit();

    const std::filesystem::path& target() const { return target_; }

private:
    void Discard();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    FileAccess access_;
    int fd_ = -1;
    bool failed_ = false;
};

// Replaces the whole file with the bytes in one atomic step; false (file untouched) on any failure.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         FileAccess access = FileAccess::Usual);

// Removes the temporary files that writes cut short by the end of the process left in the folder and its
// sub-folders. Only for the program's own folders, while no other write can be under way in them.
void RemoveAbandonedTemporaryFiles(const std::filesystem::path& folder);

} // namespace almanest
