// The settings-file engine: reads and writes INI files with the rules of the Windows profile-file routines
// (section and key names without regard to case, values trimmed and one pair of quotes stripped, first
// match wins, ";" comments), GB18030 on disk, saved atomically. Every INI file of the program uses it.
#include "foundation/settings/IniFile.h"

#include "foundation/settings/AtomicFile.h"
#include "foundation/text/StringRoutines.h"
#include "foundation/text/TextEncoding.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace almanest {
namespace {

bool IsBlankByte(char c)
{
    // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be
    // negative, pass as blanks and be cut off the ends of values.
    return static_cast<unsigned char>(c) <= 0x20;
}

// Returns a view into the caller's text, so the result is good only as long as that text lives and
// stays unchanged.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlankByte(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlankByte(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Only a to z are folded; the bytes of non-ASCII names must match exactly.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

// Takes off the outermost pair only, and both ends must be the same quote character: ""a"" becomes
// "a", while "a' and a lone quote stay as they are.
std::string_view StripOneQuotePair(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// The value as written to the file so that reading gives it back: a value that reading would trim or
// unquote is written in double quotes.
std::string WrittenValue(std::string_view value)
{
    // A value a with a leading blank is stored as " a", and one already in quotes, "a", as ""a"".
    // Reading removes just the outer pair, which gives back the original in both cases.
    if (Trim(value) != value || StripOneQuotePair(value) != value) {
        return "\"" + std::string(value) + "\"";
    }
    return std::string(value);
}

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// ParseLine ends a section name at the first "]", so a name holding one would be read back
// shortened. An empty name passes.
bool IsWritableSectionName(std::string_view name)
{
    return !HasLineBreak(name) && name.find(']') == std::string_view::npos;
}

// Expects a trimmed key. ParseLine would take a line starting with ";" for a comment and one
// starting with "[" for a header, and would end the name at the first "=".
bool IsWritableKeyName(std::string_view key)
{
    return !key.empty() && !HasLineBreak(key) && key.find('=') == std::string_view::npos &&
           key.front() != ';' && key.front() != '[';
}

} // namespace

IniFile::IniFile(std::filesystem::path file) : file_(std::move(file))
{
    // Only a regular file is read: a folder or device under the name gives an empty document, as a missing
    // or unreadable file does.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file_, error)) {
        return;
    }
    std::ifstream stream(file_, std::ios::binary);
    if (stream) {
        const std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
        // Only the lines are taken over; the parsed document has no path of its own, and file_
        // must stay set for Save.
        lines_ = FromBytes(bytes).lines_;
    }
}

IniFile IniFile::FromBytes(std::string_view bytes)
{
    IniFile ini;
    for (Gb18030Line& read : Gb18030ToUtf8Lines(bytes)) {
        Line line = ParseLine(read.text);
        // ParseLine leaves the bytes unset. Attaching them here is what lets Bytes() write the
        // line back unencoded until WriteString resets them.
        line.bytes = std::move(read.bytes);
        ini.lines_.push_back(std::move(line));
    }
    return ini;
}

IniFile IniFile::FromText(std::string_view utf8Text)
{
    IniFile ini;
    ini.Parse(utf8Text);
    return ini;
}

void IniFile::Parse(std::string_view text)
{
    lines_.clear();
    while (!text.empty()) {
        const std::size_t lineEnd = text.find_first_of("\r\n");
        lines_.push_back(ParseLine(text.substr(0, lineEnd)));
        if (lineEnd == std::string_view::npos) {
            break;
        }
        // CR LF counts as one line end, a lone CR or LF as well. Removing just one character of a
        // CR LF would add an empty line after each line. A break at the very end of the text adds
        // no further line, because the loop stops once the text is empty.
        const bool crlf = text[lineEnd] == '\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n';
        text.remove_prefix(lineEnd + (crlf ? 2 : 1));
    }
}

// The raw line is kept whole in text whatever its kind, so comments, blank lines and odd spacing
// survive a save. "[ Mail ] x" becomes a section named "Mail"; a header without "]" takes the rest
// of the line as its name. A line without "=" is Other and is never found as a key. "=x" is a pair
// with an empty name, which Read and Keys pass over.
IniFile::Line IniFile::ParseLine(std::string_view raw)
{
    Line line{LineKind::Other, {}, std::string(raw), std::nullopt};
    const std::string_view trimmed = Trim(raw);
    if (trimmed.starts_with('[')) {
        const std::size_t close = trimmed.find(']');
        line.kind = LineKind::Section;
        line.name =
            Trim(trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    } else if (!trimmed.starts_with(';') && trimmed.find('=') != std::string_view::npos) {
        line.kind = LineKind::Pair;
        line.name = Trim(trimmed.substr(0, trimmed.find('=')));
    }
    return line;
}

std::optional<IniFile::SectionRange> IniFile::FindSection(std::string_view section) const
{
    const std::string_view wanted = Trim(section);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == LineKind::Section && SameName(lines_[i].name, wanted)) {
            std::size_t end = i + 1;
            while (end < lines_.size() && lines_[end].kind != LineKind::Section) {
                ++end;
            }
            return SectionRange{i, end};
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> IniFile::FindKey(const SectionRange& range, std::string_view key) const
{
    const std::string_view wanted = Trim(key);
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        if (lines_[i].kind == LineKind::Pair && SameName(lines_[i].name, wanted)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const
{
    if (Trim(key).empty()) {
        return std::nullopt;
    }
    const auto range = FindSection(section);
    const auto index = range ? FindKey(*range, key) : std::nullopt;
    if (!index) {
        return std::nullopt;
    }
    const std::string& text = lines_[*index].text;
    // A line of kind Pair is sure to hold "=". The first one separates, so "Url = a=b" gives
    // "a=b". Trimming comes before unquoting, so blanks outside the quotes go and those inside
    // stay.
    return std::string(StripOneQuotePair(Trim(std::string_view(text).substr(text.find('=') + 1))));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const
{
    auto value = Read(section, key);
    return value ? std::move(*value) : std::string(defaultValue);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const
{
    const auto value = Read(section, key);
    return value ? StrToIntSafe(*value, defaultValue) : defaultValue;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    // The default travels through ReadInteger as 1 or 0, so a missing or non-numeric value ends up
    // as the caller's default again.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::SectionExists(std::string_view section) const
{
    return FindSection(section).has_value();
}

bool IniFile::KeyExists(std::string_view section, std::string_view key) const
{
    // A key with nothing after its "=" still exists, as Read then gives an empty string and not
    // nullopt.
    return Read(section, key).has_value();
}

std::vector<std::string> IniFile::Sections() const
{
    std::vector<std::string> names;
    for (const Line& line : lines_) {
        const bool known = std::any_of(names.begin(), names.end(),
                                       [&](const std::string& name) { return SameName(name, line.name); });
        if (line.kind == LineKind::Section && !known) {
            names.push_back(line.name);
        }
    }
    return names;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const
{
    std::vector<std::string> names;
    const auto range = FindSection(section);
    // The range is tested before it is used in the loop condition; without a section the loop
    // never starts and the list stays empty.
    for (std::size_t i = range ? range->header + 1 : 0; range && i < range->end; ++i) {
        const std::string& name = lines_[i].name;
        const bool known = std::any_of(names.begin(), names.end(),
                                       [&](const std::string& other) { return SameName(other, name); });
        if (lines_[i].kind == LineKind::Pair && !name.empty() && !known) {
            names.push_back(name);
        }
    }
    return names;
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string_view sectionName = Trim(section);
    const std::string_view keyName = Trim(key);
    // All checks come before the first change to lines_, so a refused write cannot leave a new,
    // empty section behind.
    if (!IsWritableSectionName(sectionName) || !IsWritableKeyName(keyName) || HasLineBreak(value)) {
        return false;
    }
    auto range = FindSection(sectionName);
    if (!range) {
        lines_.push_back({LineKind::Section, std::string(sectionName), "[" + std::string(sectionName) + "]",
                          std::nullopt});
        // The new section stands at the end and holds just its header, so FindKey finds nothing
        // and the pair goes in right after it.
        range = SectionRange{lines_.size() - 1, lines_.size()};
    }
    if (const auto index = FindKey(*range, keyName)) {
        Line& line = lines_[*index];
        // The key keeps the spelling it has in the file, while blanks around the name and the "="
        // are dropped.
        line.text = line.name + "=" + WrittenValue(value);
        // With the old bytes still in place, Bytes() would write the line as it was before the
        // change.
        line.bytes.reset();
        return true;
    }
    // The new pair goes after the section's last pair, not at its end, so blank lines or comments
    // before the next header stay there. With the header at 0, pairs at 1 and 2, a blank line at 3
    // and the next header at 4, it is inserted at 3.
    std::size_t insertAt = range->header + 1;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        if (lines_[i].kind == LineKind::Pair) {
            insertAt = i + 1;
        }
    }
    const Line pair{LineKind::Pair, std::string(keyName), std::string(keyName) + "=" + WrittenValue(value),
                    std::nullopt};
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), pair);
    return true;
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, int value)
{
    return WriteString(section, key, std::to_string(value));
}

bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    return WriteString(section, key, value ? "1" : "0");
}

bool IniFile::EraseKey(std::string_view section, std::string_view key)
{
    const auto range = FindSection(section);
    // A blank key is refused because it would otherwise match lines such as "=x", whose name is
    // empty.
    if (!range || Trim(key).empty()) {
        return false;
    }
    const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(range->header + 1);
    const auto last = lines_.begin() + static_cast<std::ptrdiff_t>(range->end);
    // All duplicates go at once: if only the first went, Read would start to return the value of
    // the next one.
    const auto kept = std::remove_if(first, last, [&](const Line& line) {
        return line.kind == LineKind::Pair && SameName(line.name, Trim(key));
    });
    const bool erased = kept != last;
    lines_.erase(kept, last);
    return erased;
}

bool IniFile::EraseSection(std::string_view section)
{
    bool erased = false;
    // Erasing shifts the indexes, so the section is looked up afresh each time. Each pass removes
    // at least the header, so the loop ends; comments inside the section go with it.
    while (const auto range = FindSection(section)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
        erased = true;
    }
    return erased;
}

std::string IniFile::Text() const
{
    std::string text;
    for (const Line& line : lines_) {
        text += line.text;
        text += "\r\n";
    }
    return text;
}

bool IniFile::Save() const
{
    // A document from FromText, FromBytes or the default constructor has an empty path, so saving
    // it fails without touching the disk.
    return !file_.empty() && SaveAs(file_);
}

bool IniFile::SaveAs(const std::filesystem::path& file) const
{
    // Settings files may hold passwords (mail, proxy): their owner alone reads them.
    return WriteFileAtomically(file, Bytes(), FileAccess::OwnerOnly);
}

std::string IniFile::Bytes() const
{
    // Lines read from bytes and not changed keep them; the others are encoded, consecutive ones together.
    std::string bytes;
    std::string changed;
    const auto encodeChanged = [&] {
        // Pending changed lines must go out before the next kept line, or the lines would change
        // order. For a kept line A, changed B and C and a kept D, the output is A, then B and C
        // encoded in one call, then D.
        if (!changed.empty()) {
            bytes += Utf8ToGb18030(changed);
            changed.clear();
        }
    };
    for (const Line& line : lines_) {
        if (line.bytes) {
            encodeChanged();
            bytes += *line.bytes;
            bytes += "\r\n";
        } else {
            changed += line.text;
            changed += "\r\n";
        }
    }
    // Changed lines at the end of the document have no kept line after them to trigger the
    // encoding and would be lost without this call.
    encodeChanged();
    return bytes;
}

} // namespace almanest
