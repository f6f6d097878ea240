// The reminder text file of the import and export: one export line per reminder, GB18030 on disk.
#include "store/importexport/ReminderTextFile.h"

#include "foundation/settings/AtomicFile.h"
#include "foundation/text/LibraryError.h"
#include "foundation/text/TextEncoding.h"

#include <fstream>
#include <iterator>

namespace almanest {

namespace {

// Moves reminder lines between a GB18030 file and UTF-8 strings. Loading reads all bytes, decodes
// them and only then splits them into lines; saving joins the lines, encodes the whole text and
// hands it over in a single write. Both report failure as an ElkError whose message ends with the
// file name.
inline constexpr char SReminderFileUnreadable[] = "无法读取提醒记录文件：";
inline constexpr char SReminderFileUnwritable[] = "无法写入提醒记录文件：";

} // namespace

std::vector<std::string> LoadReminderTextFile(const std::filesystem::path& fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        throw ElkError(SReminderFileUnreadable + fileName.string());
    }
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        throw ElkError(SReminderFileUnreadable + fileName.string());
    }
    const std::string text = Gb18030ToUtf8(bytes);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack a line end; it then runs to the end of the text.
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        // Splitting at LF leaves the CR of a CR LF pair behind, so it is removed here.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.find_first_not_of(" \t") != std::string::npos) {
            lines.push_back(std::move(line));
        }
        // After an unterminated last line this is the text size plus 1, which ends the loop.
        start = end + 1;
    }
    return lines;
}

void SaveReminderTextFile(const std::filesystem::path& fileName, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    if (!WriteFileAtomically(fileName, Utf8ToGb18030(text))) {
        throw ElkError(SReminderFileUnwritable + fileName.string());
    }
}

} // namespace almanest
