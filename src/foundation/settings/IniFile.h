// The settings-file engine: reads and writes INI files with the rules of the Windows profile-file routines
// (section and key names without regard to case, values trimmed and one pair of quotes stripped, first
// match wins, ";" comments), GB18030 on disk, saved atomically. Every INI file of the program uses it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace almanest {

class IniFile {
public:
    // An empty document that belongs to no file (Save fails; SaveAs works).
    IniFile() = default;
    // Reads the file; a missing or unreadable file gives an empty document that Save creates.
    explicit IniFile(std::filesystem::path file);
    // A document parsed from INI text held in memory (UTF-8), belonging to no file.
    static IniFile FromText(std::string_view utf8Text);
    // A document parsed from the GB18030 bytes of a file, belonging to no file; Bytes() gives back the bytes
    // of every line no write changed.
    static IniFile FromBytes(std::string_view bytes);

    const std::filesystem::path& file() const { return file_; }

    // The value of the first matching key in the first matching section, trimmed and with one surrounding
    // pair of quotes removed; nullopt when the section or key is absent or the key is blank.
    std::optional<std::string> Read(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // Decimal, or hexadecimal after "0x" or "$", with an optional sign (as StrToIntSafe); anything else
    // gives the default.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // An integer; non-zero is true. A value that is no integer gives the default.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    bool SectionExists(std::string_view section) const;
    bool KeyExists(std::string_view section, std::string_view key) const;
    // Section names in file order, each once (spelled as first written).
    std::vector<std::string> Sections() const;
    // Key names of the first matching section in file order, each once.
    std::vector<std::string> Keys(std::string_view section) const;

    // Sets the value in memory, creating the section and key when missing. False, with nothing changed,
    // when the key is blank, a name could not be read back as written ("=", "]", a leading ";" or "["),
    // or any text holds a line break. A value with blanks at either end, or in one pair of quotes, is
    // written in double quotes, so that Read gives it back as it was.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInteger(std::string_view section, std::string_view key, int value);
    bool WriteBool(std::string_view section, std::string_view key, bool value);

    // Remove every line of the key in the first matching section / every section of that name.
    bool EraseKey(std::string_view section, std::string_view key);
    bool EraseSection(std::string_view section);

    // The document as UTF-8 text with CR LF line ends.
    std::string Text() const;
    // The document GB18030-encoded with CR LF line ends. Lines read from bytes (a file or FromBytes) that no
    // write changed keep their bytes, even bytes that did not decode.
    std::string Bytes() const;
    // Writes Bytes() to its file through a temporary file and a rename.
    bool Save() const;
    bool SaveAs(const std::filesystem::path& file) const;

private:
    enum class LineKind { Other, Section, Pair };
    struct Line {
        LineKind kind = LineKind::Other;
        std::string name; // section or key name, trimmed
        std::string text; // the whole line as read or written
        // The bytes the line was read from while it is unchanged; written back as they are.
        std::optional<std::string> bytes;
    };
    struct SectionRange {
        std::size_t header; // index of the "[name]" line
        std::size_t end;    // one past its last line
    };

    void Parse(std::string_view utf8Text);
    static Line ParseLine(std::string_view text);
    std::optional<SectionRange> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindKey(const SectionRange& range, std::string_view key) const;

    std::filesystem::path file_;
    std::vector<Line> lines_;
};

} // namespace almanest
