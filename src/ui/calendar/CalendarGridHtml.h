// The calendar grid's cells in its mini-HTML (font tags with colours, picture tags "idx:<n>", links to the
// lines' targets) and the whole month as an HTML table for the calendar page's export.
#pragma once

#include "ui/calendar/CalendarDayCell.h"
#include "ui/calendar/CalendarGridColors.h"

#include <QColor>
#include <string>
#include <string_view>
#include <vector>

namespace almanest {

// Style flags of CalendarFontHtml, applied in this order.
inline constexpr int kHtmlBold = 1;
inline constexpr int kHtmlItalic = 2;
inline constexpr int kHtmlLink = 4;

// A text in a font tag: empty for a blank text. The colour is written "#rrggbb"; a text holding ";" is split
// there into the text and a picture index, which comes first as <IMG src="idx:n">; `size` 0 writes no size.
// Example: <FONT size="10" color="#ff00ff"><p align="left"><a><b>10</b></a></FONT>.
std::string CalendarFontHtml(std::string_view text, const QColor& color, int size, int style);

// The colour text of a day line: the class-library name of the colour when it has one ("clGreen"), else
// "#rrggbb".
std::string DayLineColorText(const QColor& color);

// Texts and link targets are written with &, <, > and " as entities.

// One day line: "<BR>", the picture, then the caption in a font tag, inside <A href="..."> when it has a
// link.
std::string DayLineHtml(const CalendarDayItem& item, const QColor& color);

// A day cell: the number, the lunar text in grey, then its lines.
std::string CalendarDayCellHtml(const CalendarDayCell& cell, const TlkCalendarColors& colors);

// A whole page: a table of the header texts and rows (the first text of each row is its week label) with
// the cells' HTML; cells without a day are empty. Texts are UTF-8.
struct CalendarHtmlRow {
    std::string WeekLabel;
    std::vector<std::string> Cells; // seven cells' HTML
};
std::string CalendarPageHtml(const std::string& title, const std::vector<std::string>& headers,
                             const std::vector<CalendarHtmlRow>& rows);

} // namespace almanest
