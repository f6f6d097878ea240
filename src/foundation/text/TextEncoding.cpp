// The one place where text changes encoding: UTF-8 inside the program, GBK/GB18030 in files and on the wire.
#include "foundation/text/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <iconv.h>
#include <optional>
#include <stdexcept>

namespace almanest {
namespace {

constexpr std::string_view kReplacementChar = "\xEF\xBF\xBD";
// Names under which pages and files declare GBK or one of its subsets and supersets.
constexpr std::array<std::string_view, 7> kGbkNames = {"gbk",   "gb2312", "gb18030",    "cp936",
                                                       "x-gbk", "euc-cn", "windows-936"};
// Charset names are short; anything longer is no name iconv knows.
constexpr std::size_t kLongestCharsetName = 40;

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

// Characters whose GB18030 bytes the system's iconv does not map both ways. "€" is written as CP936 (the
// Windows code page of GBK) writes it, the single byte 0x80; the four-byte form A2 E3 reads as "€" too.
// The 24 private-use characters of GB18030-2005 and the six characters that iconv reads from their old
// two-byte codes take the codes GB18030-2022 gives them, so that each of them reads back as itself.
struct FixedMapping {
    char32_t codePoint;
    std::string_view bytes;
};
constexpr FixedMapping kFixedMappings[] = {
    {0x20AC, "\x80"},
    {0xE78D, "\x84\x31\x82\x36"},
    {0xE78E, "\x84\x31\x82\x38"},
    {0xE78F, "\x84\x31\x82\x37"},
    {0xE790, "\x84\x31\x82\x39"},
    {0xE791, "\x84\x31\x83\x30"},
    {0xE792, "\x84\x31\x83\x31"},
    {0xE793, "\x84\x31\x83\x32"},
    {0xE794, "\x84\x31\x83\x33"},
    {0xE795, "\x84\x31\x83\x34"},
    {0xE796, "\x84\x31\x83\x35"},
    {0xE81E, "\x82\x35\x90\x37"},
    {0xE826, "\x82\x35\x90\x38"},
    {0xE82B, "\x82\x35\x90\x39"},
    {0xE82C, "\x82\x35\x91\x30"},
    {0xE832, "\x82\x35\x91\x31"},
    {0xE843, "\x82\x35\x91\x32"},
    {0xE854, "\x82\x35\x91\x33"},
    {0xE864, "\x82\x35\x91\x34"},
    {0xE816, "\xFE\x51"},
    {0xE817, "\xFE\x52"},
    {0xE818, "\xFE\x53"},
    {0xE831, "\xFE\x6C"},
    {0xE83B, "\xFE\x76"},
    {0xE855, "\xFE\x91"},
    {0x20087, "\x95\x32\x90\x31"},
    {0x20089, "\x95\x32\x90\x33"},
    {0x200CC, "\x95\x32\x97\x30"},
    {0x215D7, "\x95\x36\xB9\x37"},
    {0x2298F, "\x96\x30\xBA\x35"},
    {0x241FE, "\x96\x35\xB6\x30"},
};

const FixedMapping* FixedMappingOfCodePoint(char32_t codePoint)
{
    for (const FixedMapping& mapping : kFixedMappings) {
        if (mapping.codePoint == codePoint) {
            return &mapping;
        }
    }
    return nullptr;
}

const FixedMapping* FixedMappingOfBytes(std::string_view bytes)
{
    for (const FixedMapping& mapping : kFixedMappings) {
        if (mapping.bytes == bytes) {
            return &mapping;
        }
    }
    return nullptr;
}

// The length of the GB18030 character that starts at `pos`: 1, 2 or 4; 1 for a byte that starts no
// character (it is then undecodable); 0 when the text ends inside the character.
std::size_t Gb18030CharLengthAt(std::string_view bytes, std::size_t pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(pos);
    if (lead <= 0x80 || lead == 0xFF) {
        return 1;
    }
    if (pos + 1 >= bytes.size()) {
        return 0;
    }
    const unsigned char second = byte(pos + 1);
    if (second >= 0x30 && second <= 0x39) {
        if (pos + 3 >= bytes.size()) {
            return 0;
        }
        const unsigned char third = byte(pos + 2);
        const unsigned char fourth = byte(pos + 3);
        return third >= 0x81 && third <= 0xFE && fourth >= 0x30 && fourth <= 0x39 ? 4 : 1;
    }
    return (second >= 0x40 && second <= 0x7E) || (second >= 0x80 && second <= 0xFE) ? 2 : 1;
}

// Converts a run of whole characters with iconv; a sequence iconv cannot read becomes U+FFFD for its first
// byte and the conversion goes on with the next byte.
void AppendDecodedRun(IconvHandle& converter, std::string_view run, std::string& out)
{
    const char* in = run.data();
    std::size_t inLeft = run.size();
    while (!converter.Convert(in, inLeft, out)) {
        const bool truncatedAtEnd = errno == EINVAL;
        out += kReplacementChar;
        converter.Reset();
        if (truncatedAtEnd) {
            break;
        }
        ++in, --inLeft;
    }
}

// Decodes GB18030 / CP936 bytes, appending UTF-8 to `out`: runs of characters iconv reads go to it in one
// call; fixed mappings and bytes that start no character are handled here.
void AppendDecodedGb18030(IconvHandle& converter, std::string_view bytes, std::string& out)
{
    std::size_t runStart = 0;
    std::size_t pos = 0;
    const auto flushRun = [&] { AppendDecodedRun(converter, bytes.substr(runStart, pos - runStart), out); };
    while (pos < bytes.size()) {
        const std::size_t length = Gb18030CharLengthAt(bytes, pos);
        if (length == 0) { // the text ends inside a character
            flushRun();
            out += kReplacementChar;
            return;
        }
        const std::string_view character = bytes.substr(pos, length);
        const FixedMapping* fixed = FixedMappingOfBytes(character);
        const bool undecodable = length == 1 && static_cast<unsigned char>(character[0]) >= 0x80 && !fixed;
        if (fixed || undecodable) {
            flushRun();
            out += fixed ? CodePointToUtf8(fixed->codePoint) : std::string(kReplacementChar);
            runStart = pos + length;
        }
        pos += length;
    }
    flushRun();
}

// Writes UTF-8 as GB18030 through `emit(out, codePoint, bytes)` for each character, where `bytes` are the
// character's GB18030 bytes (empty when it has none); bytes that are not UTF-8 become "?". Runs of
// characters without a fixed mapping go to iconv in one call.
template <typename Emit> class Gb18030Encoder {
public:
    explicit Gb18030Encoder(Emit emit) : emit_(emit) {}

    std::string Encode(std::string_view utf8)
    {
        std::string out;
        out.reserve(utf8.size());
        std::size_t runStart = 0;
        std::size_t pos = 0;
        while (pos < utf8.size()) {
            char32_t codePoint = 0;
            const std::size_t length = DecodeUtf8At(utf8, pos, codePoint);
            const FixedMapping* fixed = length == 0 ? nullptr : FixedMappingOfCodePoint(codePoint);
            if (length == 0 || fixed) {
                EncodeRun(utf8.substr(runStart, pos - runStart), out);
                if (fixed) {
                    emit_(out, codePoint, fixed->bytes);
                } else {
                    out += '?';
                }
                runStart = pos + std::max<std::size_t>(length, 1);
            }
            pos += std::max<std::size_t>(length, 1);
        }
        EncodeRun(utf8.substr(runStart), out);
        return out;
    }

private:
    // A run of well-formed characters: one iconv call, then each character handed on with its bytes; when
    // some character of the run has no GB18030 form, character by character.
    void EncodeRun(std::string_view run, std::string& out)
    {
        encoded_.clear();
        const char* in = run.data();
        std::size_t inLeft = run.size();
        const bool whole = converter_.Convert(in, inLeft, encoded_);
        if (!whole) {
            converter_.Reset();
        }
        std::size_t encodedPos = 0;
        for (std::size_t pos = 0; pos < run.size();) {
            char32_t codePoint = 0;
            const std::size_t length = DecodeUtf8At(run, pos, codePoint);
            if (whole) {
                const std::size_t encodedLength = Gb18030CharLengthAt(encoded_, encodedPos);
                emit_(out, codePoint, std::string_view(encoded_).substr(encodedPos, encodedLength));
                encodedPos += encodedLength;
            } else {
                emit_(out, codePoint, EncodeOne(run.substr(pos, length)));
            }
            pos += length;
        }
    }

    std::string EncodeOne(std::string_view character)
    {
        std::string bytes;
        const char* in = character.data();
        std::size_t inLeft = character.size();
        if (!converter_.Convert(in, inLeft, bytes)) {
            converter_.Reset();
            bytes.clear();
        }
        return bytes;
    }

    IconvHandle converter_{"GB18030", "UTF-8"};
    Emit emit_;
    std::string encoded_;
};

template <typename Emit> std::string EncodeGb18030(std::string_view utf8, Emit emit)
{
    return Gb18030Encoder<Emit>(emit).Encode(utf8);
}

} // namespace

std::string Gb18030ToUtf8(std::string_view bytes)
{
    IconvHandle converter("UTF-8", "GB18030");
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    AppendDecodedGb18030(converter, bytes, out);
    return out;
}

std::vector<Gb18030Line> Gb18030ToUtf8Lines(std::string_view bytes)
{
    IconvHandle converter("UTF-8", "GB18030");
    std::vector<Gb18030Line> lines;
    while (!bytes.empty()) {
        const std::size_t lineEnd = bytes.find_first_of("\r\n");
        Gb18030Line line;
        line.bytes = bytes.substr(0, lineEnd);
        AppendDecodedGb18030(converter, line.bytes, line.text);
        lines.push_back(std::move(line));
        if (lineEnd == std::string_view::npos) {
            break;
        }
        const bool crlf = bytes[lineEnd] == '\r' && lineEnd + 1 < bytes.size() && bytes[lineEnd + 1] == '\n';
        bytes.remove_prefix(lineEnd + (crlf ? 2 : 1));
    }
    return lines;
}

std::string Utf8ToGb18030(std::string_view utf8)
{
    return EncodeGb18030(utf8, [](std::string& out, char32_t, std::string_view bytes) {
        out += bytes.empty() ? std::string_view("?") : bytes;
    });
}

std::string Utf8ToGbkHtml(std::string_view utf8)
{
    // GBK is the one- and two-byte part of GB18030; a four-byte character becomes a character reference.
    return EncodeGb18030(utf8, [](std::string& out, char32_t codePoint, std::string_view bytes) {
        if (bytes.empty() || bytes.size() > 2) {
            out += "&#" + std::to_string(static_cast<unsigned long>(codePoint)) + ';';
        } else {
            out += bytes;
        }
    });
}

std::optional<std::string> CharsetToUtf8(std::string_view bytes, std::string_view charset)
{
    std::string name;
    for (const char c : charset) {
        const bool allowed =
            std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == ':';
        if (!allowed || name.size() >= kLongestCharsetName) {
            return std::nullopt;
        }
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (std::find(kGbkNames.begin(), kGbkNames.end(), name) != kGbkNames.end()) {
        return Gb18030ToUtf8(bytes);
    }
    if (name == "utf-8" || name == "utf8") {
        return SanitizeUtf8(bytes);
    }
    if (name.empty()) {
        return std::nullopt;
    }
    std::optional<IconvHandle> converter;
    try {
        converter.emplace("UTF-8", name.c_str());
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(bytes.size());
    AppendDecodedRun(*converter, bytes, out);
    return out;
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

std::size_t GbkCharLengthAt(std::string_view text, std::size_t pos)
{
    const auto byteAt = [&](std::size_t at) {
        return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u;
    };
    const auto isLead = [](unsigned b) { return b >= 0x81 && b <= 0xFE; };
    const auto isDigit = [](unsigned b) { return b >= 0x30 && b <= 0x39; };
    if (!isLead(byteAt(pos))) {
        return 1;
    }
    const unsigned second = byteAt(pos + 1);
    if (second >= 0x40 && second <= 0xFE && second != 0x7F) {
        return 2;
    }
    if (isDigit(second) && isLead(byteAt(pos + 2)) && isDigit(byteAt(pos + 3))) {
        return 4;
    }
    return 1;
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
