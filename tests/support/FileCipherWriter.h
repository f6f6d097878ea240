// Writes files in the file-cipher format for tests; the program itself only ever reads that format.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace almanest::test {

using TSalt = std::array<std::uint8_t, 8>;

// The enciphered form (salt followed by the enciphered bytes) of raw plain bytes under a pass phrase.
std::string EncipherFileBytes(std::string_view plainBytes, std::string_view passPhrase, const TSalt& salt);

// Writes a UTF-8 text as an enciphered file whose plain bytes are GBK, as the maker publishes them.
void WriteEncipheredFile(const std::filesystem::path& fileName, std::string_view text,
                         std::string_view passPhrase, const TSalt& salt = {1, 2, 3, 4, 5, 6, 7, 8});

} // namespace almanest::test
