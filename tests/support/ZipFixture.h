// Zip archives made in a test: files, folders and symbolic-link entries with any name, stored without
// compression so that a test can damage an entry's data; and archives that unpack to far more than they hold.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace almanest::test {

struct ZipEntry {
    enum Kind { File, Folder, SymbolicLink };

    std::string name; // stored as given, "../x" and "/etc/x" included
    std::string data; // a file's bytes, or a link's target
    Kind kind = File;
};

// Writes the archive; throws std::runtime_error when it cannot.
void WriteZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries);
// A zip bomb: `entryCount` files of `bytesEach` zero bytes, compressed to about a thousandth of that.
void WriteZeroFilledZip(const std::filesystem::path& file, int entryCount, std::size_t bytesEach);

} // namespace almanest::test
