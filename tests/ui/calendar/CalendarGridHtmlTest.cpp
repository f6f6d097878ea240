// Tests of the calendar grid's mini-HTML: the font routine, the day lines, a day cell and the HTML export.
#include "ui/calendar/CalendarGridHtml.h"

#include "foundation/text/TextEncoding.h"
#include "support/TestData.h"
#include "ui/calendar/CalendarGrid.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

// Checks the markup strings of the calendar from the smallest piece to the whole page: one run of
// text with its font, one line of a day, a full day cell, then a month saved to disk. The cell's
// markup is the pieces joined in order, number, lunar text and items, so a change to one piece
// shows up in the cell test too. Only the export test needs a grid, a fixed clock and a folder.
struct FontCase {
    const char* name;
    const char* text;
    QColor color;
    int size;
    int style;
    const char* html;
};

class CalendarFontHtmlTest : public testing::TestWithParam<FontCase> {};

TEST_P(CalendarFontHtmlTest, Writes)
{
    const FontCase& c = GetParam();
    EXPECT_EQ(CalendarFontHtml(c.text, c.color, c.size, c.style), c.html);
}

// A size of 0 leaves out the size attribute, and blank text gives no markup at all. In 春节;13 the
// part after the semicolon becomes the picture idx:13 in front of the font tag.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalendarFontHtmlTest,
    testing::Values(FontCase{"TodaysNumber", "10", QColor(0xFF, 0x00, 0xFF), 10, kHtmlBold | kHtmlLink,
                             R"(<FONT size="10" color="#ff00ff"><p align="left"><a><b>10</b></a></FONT>)"},
                    FontCase{"Plain", "周次", Qt::black, 0, 0,
                             R"(<FONT color="#000000"><p align="left">周次</FONT>)"},
                    FontCase{"Italic", "x", Qt::black, 0, kHtmlItalic,
                             R"(<FONT color="#000000"><p align="left"><i>x</i></FONT>)"},
                    FontCase{"WithPicture", "春节;13", QColor(0, 0x80, 0), 0, 0,
                             R"(<IMG src="idx:13"><FONT color="#008000"><p align="left">春节</FONT>)"},
                    FontCase{"Blank", "  ", Qt::black, 10, 0, ""},
                    FontCase{"Markup", "a<b>&", Qt::black, 0, 0,
                             R"(<FONT color="#000000"><p align="left">a&lt;b&gt;&amp;</FONT>)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DayLineHtmlTest, LinesWithAndWithoutLink)
{
    // An empty link still writes an A tag with an empty href, whereas std::nullopt writes none.
    // The green that CalendarFontHtml writes as #008000 appears here as clGreen.
    EXPECT_EQ(DayLineHtml({DayLineSource::Lunar, "春节", std::string(), 13}, QColor(0, 0x80, 0)),
              R"(<BR><IMG src="idx:13"><A href=""><FONT color="clGreen">春节</FONT></A>)");
    EXPECT_EQ(
        DayLineHtml({DayLineSource::Term, "清明 15:03", std::nullopt, std::nullopt}, QColor(0, 0x80, 0)),
        R"(<BR><FONT color="clGreen">清明 15:03</FONT>)");
    EXPECT_EQ(DayLineHtml({DayLineSource::Other, "开会", std::string("ID=12"), std::nullopt},
                          QColor(0xCC, 0x66, 0)),
              R"(<BR><A href="ID=12"><FONT color="#cc6600">开会</FONT></A>)");
}

TEST(DayLineHtmlTest, TodayCell)
{
    CalendarDayCell cell;
    cell.Number = "10";
    cell.LunarText = "正月";
    cell.Tone = DayNumberTone::Today;
    cell.Bold = true;
    cell.Today = true;
    cell.Items = {{DayLineSource::Lunar, "春节", std::string(), 13}};
    EXPECT_EQ(CalendarDayCellHtml(cell, TlkCalendarColors()),
              R"(<FONT size="10" color="#ff00ff"><p align="left"><a><b>10</b></a></FONT>)"
              R"(<FONT size="10" color="#808080"><p align="left"> 正月</FONT>)"
              R"(<BR><IMG src="idx:13"><A href=""><FONT color="clGreen">春节</FONT></A>)");
}

TEST(CalendarSaveToHtmlTest, WritesTheMonthAsGbk)
{
    // The clock must be set before the grid is made, as the grid opens on the current date. May
    // 2024 yields the title and the 110 years since 1914.
    const ClockOverride clock(EncodeDateTime(2024, 5, 1, 9, 0, 0, 0));
    TlkCalendar grid;
    grid.SetHoliday_Solar({"5=Week=2,Day=7,Caption=母亲节,StartYear=1914"});
    const test::ScratchDir folder;
    ASSERT_TRUE(grid.SaveToHtml(folder / "month.html"));
    // The page is stored in a GB encoding, so it is converted to UTF-8 before the searches.
    const std::string html = Gb18030ToUtf8(test::ReadFileBytes(folder / "month.html"));
    EXPECT_NE(html.find("<title>2024-05</title>"), std::string::npos);
    EXPECT_NE(html.find("<th>周日</th>"), std::string::npos);
    EXPECT_NE(html.find("母亲节[110周年]"), std::string::npos);
    // The folder does not exist, and the export reports failure instead of creating it.
    EXPECT_FALSE(grid.SaveToHtml(folder / "missing" / "month.html"));
}

} // namespace
} // namespace almanest
