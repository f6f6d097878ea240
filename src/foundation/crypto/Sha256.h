// SHA-256 digests of bytes and of files, as upper-case hexadecimal text (a downloaded package is checked
// against the digest its publisher names).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace almanest {

// The digest of the bytes: 64 upper-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);
// The digest of a file's content; nothing when the file cannot be read.
std::optional<std::string> FileSha256Hex(const std::filesystem::path& file);

} // namespace almanest
