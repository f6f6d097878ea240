// The calendar grid's cells in its mini-HTML, and the month as an HTML page.
#include "ui/calendar/CalendarGridHtml.h"

#include "ui/widgets/Graphics.h"

#include <fmt/format.h>

namespace almanest {

namespace {

// Each channel is padded to two lowercase digits, so 255, 0, 255 becomes "#ff00ff"; alpha is
// dropped.
std::string HexColor(const QColor& color)
{
    return fmt::format("#{:02x}{:02x}{:02x}", color.red(), color.green(), color.blue());
}

// The text with the characters that would start markup written as entities.
std::string Escaped(std::string_view text)
{
    std::string escaped;
    // Going byte by byte is fine for UTF-8, whose multi-byte characters contain no ASCII bytes.
    // Text must pass through here once only: a second pass would turn "&lt;" into "&amp;lt;".
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Takes text that is already escaped, since escaping afterwards would destroy the tags added here.
// Later flags wrap earlier ones: bold with link gives <a><b>10</b></a>.
std::string Wrapped(std::string text, int style)
{
    if ((style & kHtmlBold) != 0) {
        text = "<b>" + text + "</b>";
    }
    if ((style & kHtmlItalic) != 0) {
        text = "<i>" + text + "</i>";
    }
    if ((style & kHtmlLink) != 0) {
        text = "<a>" + text + "</a>";
    }
    return text;
}

} // namespace

std::string CalendarFontHtml(std::string_view text, const QColor& color, int size, int style)
{
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        return {};
    }
    std::string image;
    // The split must come before escaping, because entities such as "&amp;" contain a semicolon
    // themselves. "Text;3" yields picture 3 followed by "Text".
    const std::size_t semicolon = text.find(';');
    if (semicolon != std::string_view::npos) {
        image = fmt::format("<IMG src=\"idx:{}\">", text.substr(semicolon + 1));
        text = text.substr(0, semicolon);
    }
    const std::string sizeAttribute = size > 0 ? fmt::format("size=\"{}\" ", size) : std::string();
    return fmt::format("{}<FONT {}color=\"{}\"><p align=\"left\">{}</FONT>", image, sizeAttribute,
                       HexColor(color), Wrapped(Escaped(text), style));
}

std::string DayLineColorText(const QColor& color)
{
    const std::string text = ColorToString(color);
    // Only a result starting with "cl" is kept as a name; any other form is replaced by the hex
    // notation.
    return text.rfind("cl", 0) == 0 ? text : HexColor(color);
}

// Unlike in CalendarFontHtml, a semicolon in the caption stays plain text, as the picture comes
// from Icon.
std::string DayLineHtml(const CalendarDayItem& item, const QColor& color)
{
    std::string html = "<BR>";
    if (item.Icon) {
        html += fmt::format("<IMG src=\"idx:{}\">", *item.Icon);
    }
    const std::string font =
        fmt::format("<FONT color=\"{}\">{}</FONT>", DayLineColorText(color), Escaped(item.Caption));
    // A Url that is present but empty still produces a link, with an empty href.
    return html + (item.Url ? fmt::format("<A href=\"{}\">{}</A>", Escaped(*item.Url), font) : font);
}

std::string CalendarDayCellHtml(const CalendarDayCell& cell, const TlkCalendarColors& colors)
{
    constexpr int kTodaySize = 10;
    // Today's number and lunar text are written at size 10; on other days 0 leaves the size
    // attribute out.
    const int size = cell.Today ? kTodaySize : 0;
    const int style = (cell.Bold ? kHtmlBold : 0) | (cell.Today ? kHtmlLink : 0);
    // The space sets the lunar text apart from the number. When there is no lunar text, the lone
    // space counts as blank and no second font tag is written.
    std::string html = CalendarFontHtml(cell.Number, colors.ColorOf(cell.Tone), size, style) +
                       CalendarFontHtml(" " + cell.LunarText, QColor(0x80, 0x80, 0x80), size, 0);
    for (const CalendarDayItem& item : cell.Items) {
        html += DayLineHtml(item, colors.ColorOf(item.Source));
    }
    return html;
}

// Title, headers and week labels are escaped here, but cells go in as they are because they
// already hold markup. The page declares GBK while the returned string is still UTF-8, so it has
// to be converted when written out.
std::string CalendarPageHtml(const std::string& title, const std::vector<std::string>& headers,
                             const std::vector<CalendarHtmlRow>& rows)
{
    std::string html =
        fmt::format("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                    "charset=gbk\"><title>{}</title></head><body>\r\n<table border=\"1\">\r\n<tr>",
                    Escaped(title));
    for (const std::string& header : headers) {
        html += "<th>" + Escaped(header) + "</th>";
    }
    html += "</tr>\r\n";
    for (const CalendarHtmlRow& row : rows) {
        html += "<tr><td>" + Escaped(row.WeekLabel) + "</td>";
        for (const std::string& cell : row.Cells) {
            // An empty string still gets its own table cell, which keeps the later days under
            // their weekday headers.
            html += "<td valign=\"top\">" + cell + "</td>";
        }
        html += "</tr>\r\n";
    }
    return html + "</table>\r\n</body></html>\r\n";
}

} // namespace almanest
