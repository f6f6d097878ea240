// The body element of a page and the document an exported page is written as.
#include "store/diary/DiaryPageHtml.h"

#include "foundation/text/StringRoutines.h"

namespace almanest {
namespace {

constexpr std::string_view kBodyStart = "<body";
constexpr std::string_view kBodyEnd = "</body>";

bool EndsTagName(char c)
{
    return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The position of the body's start tag in the lower-cased document; npos when there is none.
std::size_t FindBodyStart(std::string_view lower)
{
    for (std::size_t at = lower.find(kBodyStart); at != std::string_view::npos;
         at = lower.find(kBodyStart, at + 1)) {
        const std::size_t next = at + kBodyStart.size();
        if (next < lower.size() && EndsTagName(lower[next])) {
            return at;
        }
    }
    return std::string_view::npos;
}

} // namespace

std::string PageBodyHtml(std::string_view documentHtml)
{
    const std::string lower = AsciiLowerCase(documentHtml);
    const std::size_t start = FindBodyStart(lower);
    if (start == std::string::npos) {
        return "<body>" + std::string(documentHtml) + std::string(kBodyEnd);
    }
    const std::size_t end = lower.rfind(kBodyEnd);
    if (end == std::string::npos || end < start) {
        return std::string(documentHtml.substr(start)) + std::string(kBodyEnd);
    }
    return std::string(documentHtml.substr(start, end + kBodyEnd.size() - start));
}

std::string ExportDocumentHtml(std::string_view pageHtml)
{
    return std::string("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=") +
           kDiaryExportCharset + "\" /></head>" + PageBodyHtml(pageHtml) + "</html>";
}

} // namespace almanest
