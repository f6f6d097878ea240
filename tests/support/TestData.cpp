// Locates the fixture files of tests/data and makes scratch folders for tests.
#include "support/TestData.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace almanest::test {

// Resolves fixture and asset paths, moves whole files as raw bytes, and ties a scratch folder's
// life to an object. An environment variable overrides the compiled-in fixture root; the asset
// root has no such override.
std::filesystem::path TestDataPath(const std::string& relative)
{
    const char* root = std::getenv("ALMANEST_TEST_DATA");
    return std::filesystem::path(root != nullptr ? root : ALMANEST_SOURCE_TEST_DATA) / relative;
}

std::filesystem::path ShippedAssetPath(const std::string& relative)
{
    return std::filesystem::path(ALMANEST_SOURCE_ASSETS) / relative;
}

std::string ReadFileBytes(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ScratchDir::ScratchDir()
{
    // mkdtemp overwrites the six X characters in place, so it needs a writable string, which
    // afterwards holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "almanest-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a scratch folder");
    }
    path_ = pattern;
}

ScratchDir::~ScratchDir()
{
    // The error_code overload reports file system errors instead of throwing, as an exception
    // leaving a destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace almanest::test
