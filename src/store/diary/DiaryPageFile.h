// The files of one diary page: the enciphered page file of the diary folder and the plain HTML file a page
// is imported from or exported to. Pages are UTF-8 HTML inside the program and pure GBK in files (characters
// GBK lacks become numeric character references).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace almanest {

// Written at the start of every page text, enciphered with it: a page whose first block does not decipher to
// it was written under another key (or by an older version, which the stored length then checks).
inline constexpr char kDiaryPageCheck[] = "<!--almanest-diary-->";

// The page HTML of an enciphered page file (the AES page cipher under `key`, 128-bit); nothing when the
// file does not exist. Raises EDiaryWrongKey when the file deciphers to something that is no page (another
// key), ElkError when it cannot be read or is no page file at all.
std::optional<std::string> LoadEncryptedFile(const std::filesystem::path& file, std::string_view key);
// Enciphers the page HTML, behind kDiaryPageCheck, under `key` and replaces the file in one step; raises
// ElkError when it cannot be written (the old file is then unchanged).
void SaveEncryptedFile(const std::filesystem::path& file, std::string_view html, std::string_view key);

// The HTML of a plain file: UTF-8 after a byte-order mark (which is dropped), else from the charset it
// declares (GBK when it declares none; a file declared UTF-8 whose bytes are not UTF-8 is read as GBK too);
// nothing when the file does not exist. Raises ElkError when it cannot be read.
std::optional<std::string> ImportHtmlFile(const std::filesystem::path& file);
// Writes the page as a complete HTML document in GBK that declares so; raises ElkError when the file cannot
// be written.
void ExportHtmlFile(const std::filesystem::path& file, std::string_view html);

} // namespace almanest
