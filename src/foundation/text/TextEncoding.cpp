// The one place where text changes encoding: UTF-8 inside the program, GBK/GB18030 in files and on the wire.
#include "foundation/text/TextEncoding.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace almanest {
namespace {

constexpr std::string_view kReplacementChar = "\xEF\xBF\xBD";

// An iconv conversion descriptor, closed with the object.
class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
        }
    }
    ~IconvHandle() { iconv_close(cd_); }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    // Converts as much of [in, in + inLeft) as possible, appending to `out`. Returns false with errno set
    // when iconv stopped before the end of the input.
    bool Convert(const char*& in, std::size_t& inLeft, std::string& out)
    {
        char buffer[4096];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t rc = iconv(cd_, const_cast<char**>(&in), &inLeft, &outPtr, &outLeft);
            out.append(buffer, sizeof buffer - outLeft);
            if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
                return false;
            }
        }
        return true;
    }

    void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t cd_;
};

// Decodes one UTF-8 character at `pos`; returns its length, or 0 when the bytes there are not well-formed.
std::size_t DecodeUtf8At(std::string_view text, std::size_t pos, char32_t& codePoint)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (pos + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// Encodes UTF-8 into `target`, one character at a time where the whole text does not convert at once.
// `onUnencodable` receives each valid character the target cannot hold.
template <typename OnUnencodable>
std::string EncodeFromUtf8(const char* target, std::string_view utf8, OnUnencodable onUnencodable)
{
    IconvHandle converter(target, "UTF-8");
    std::string out;
    out.reserve(utf8.size());
    if (IsValidUtf8(utf8)) { // the usual case: the whole text converts in one call
        const char* in = utf8.data();
        std::size_t inLeft = utf8.size();
        if (converter.Convert(in, inLeft, out)) {
            return out;
        }
        converter.Reset();
        out.clear();
    }
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t codePoint = 0;
        const std::size_t length = DecodeUtf8At(utf8, pos, codePoint);
        if (length == 0) {
            out += '?';
            ++pos;
            continue;
        }
        const char* in = utf8.data() + pos;
        std::size_t inLeft = length;
        std::string encoded;
        if (codePoint < 0x80) {
            out += static_cast<char>(codePoint);
        } else if (converter.Convert(in, inLeft, encoded)) {
            out += encoded;
        } else {
            converter.Reset();
            onUnencodable(out, codePoint);
        }
        pos += length;
    }
    return out;
}

} // namespace

std::string Gb18030ToUtf8(std::string_view bytes)
{
    IconvHandle converter("UTF-8", "GB18030");
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    const char* in = bytes.data();
    std::size_t inLeft = bytes.size();
    while (!converter.Convert(in, inLeft, out)) {
        const bool truncatedAtEnd = errno == EINVAL;
        out += kReplacementChar;
        converter.Reset();
        if (truncatedAtEnd) {
            break;
        }
        ++in, --inLeft;
    }
    return out;
}

std::string Utf8ToGb18030(std::string_view utf8)
{
    // GB18030 holds every Unicode character, so only malformed UTF-8 can fail.
    return EncodeFromUtf8("GB18030", utf8, [](std::string& out, char32_t) { out += '?'; });
}

std::string Utf8ToGbkHtml(std::string_view utf8)
{
    return EncodeFromUtf8("GBK", utf8, [](std::string& out, char32_t codePoint) {
        out += "&#" + std::to_string(static_cast<unsigned long>(codePoint)) + ';';
    });
}

std::size_t GbkByteWidth(std::string_view utf8)
{
    std::size_t width = 0;
    for (std::size_t pos = 0; pos < utf8.size(); pos += Utf8CharLengthAt(utf8, pos)) {
        width += static_cast<unsigned char>(utf8[pos]) < 0x80 ? 1 : 2;
    }
    return width;
}

bool IsValidUtf8(std::string_view text)
{
    char32_t codePoint = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = DecodeUtf8At(text, pos, codePoint);
        if (length == 0) {
            return false;
        }
        pos += length;
    }
    return true;
}

std::size_t Utf8CharLengthAt(std::string_view text, std::size_t pos)
{
    char32_t codePoint = 0;
    const std::size_t length = DecodeUtf8At(text, pos, codePoint);
    return length == 0 ? 1 : length;
}

std::string CodePointToUtf8(char32_t codePoint)
{
    if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
        codePoint = 0xFFFD;
    }
    const auto unit = [](char32_t bits) { return static_cast<char>(bits); };
    if (codePoint < 0x80) {
        return std::string(1, unit(codePoint));
    }
    if (codePoint < 0x800) {
        return {unit(0xC0 | (codePoint >> 6)), unit(0x80 | (codePoint & 0x3F))};
    }
    if (codePoint < 0x10000) {
        return {unit(0xE0 | (codePoint >> 12)), unit(0x80 | ((codePoint >> 6) & 0x3F)),
                unit(0x80 | (codePoint & 0x3F))};
    }
    return {unit(0xF0 | (codePoint >> 18)), unit(0x80 | ((codePoint >> 12) & 0x3F)),
            unit(0x80 | ((codePoint >> 6) & 0x3F)), unit(0x80 | (codePoint & 0x3F))};
}

std::string SanitizeUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    char32_t codePoint = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = DecodeUtf8At(text, pos, codePoint);
        if (length == 0) {
            out += kReplacementChar;
            ++pos;
        } else {
            out.append(text.substr(pos, length));
            pos += length;
        }
    }
    return out;
}

} // namespace almanest
