// The file cipher: reads files published in enciphered form (an 8-byte salt, then Twofish content).
#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <string_view>

namespace almanest {

// Deciphers a whole stream from its start. The first 8 bytes are the salt; the first 32 bytes of the SHA-512
// digest of salt and phrase (the phrase's GBK bytes) key Twofish-256; the content is in cipher block
// chaining from the encryption of the fill block, and a content tail shorter than a block is the exclusive
// or with the encryption of the last chaining value. The deciphered GBK bytes become the UTF-8 `text`.
// Returns false, leaving `text` unchanged, when the stream is empty, shorter than the salt or unreadable.
// There is no check value: a wrong phrase gives true and unreadable text.
bool DecryptStreamToString(std::istream& stream, std::string& text, std::string_view passPhrase);

// The form the city-code lists are read with. Inside the program every text is UTF-8 and every phrase is
// hashed as GBK bytes, so it deciphers exactly as DecryptStreamToString.
inline bool DecryptStreamToWideString(std::istream& stream, std::string& text, std::string_view passPhrase)
{
    return DecryptStreamToString(stream, text, passPhrase);
}

// The deciphered content of a file; empty when the file does not exist or cannot be deciphered.
std::string DecryptFileToString(const std::filesystem::path& fileName, std::string_view passPhrase);

} // namespace almanest
