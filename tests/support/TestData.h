// Locates the fixture files of tests/data and makes scratch folders for tests.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace almanest::test {

// The path of a fixture below tests/data.
std::filesystem::path TestDataPath(const std::string& relative);

// The path of a file or folder of the program folder's shipped data in the source tree (assets/).
std::filesystem::path ShippedAssetPath(const std::string& relative);

// The whole content of a file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& file);

// Replaces the file with the bytes.
void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes);

// A fresh empty folder below the system's temporary folder, removed with the object.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace almanest::test
