// TlkCalendar, the month grid of the calendar page: one Gregorian month as seven weekday columns and six
// week rows, each day cell with its number, its lunar day and one line per holiday, solar term, diary page
// and reminder of the day. Lines may carry a picture and a link; clicking a link raises anchorClicked with
// its target, which the calendar page turns into opening a reminder or a diary page. The grid knows nothing
// of reminders or files: it is handed day lists of calendar day lines (foundation/CalendarDayLine.h).
#pragma once

#include "foundation/calendar/CalendarDayLine.h"
#include "ui/calendar/CalendarDayCell.h"
#include "ui/calendar/CalendarGridColors.h"
#include "ui/calendar/CalendarGridGeometry.h"
#include "ui/calendar/CalendarGridHtml.h"
#include "ui/calendar/CalendarGridMonth.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <filesystem>
#include <memory>
#include <vector>

namespace almanest {

class ImageList;

class TlkCalendar : public QWidget {
    Q_OBJECT

public:
    explicit TlkCalendar(QWidget* parent = nullptr);
    ~TlkCalendar() override;

    // The current date (today at creation) and its parts.
    TDateTime Date() const { return date_; }
    int CalYear() const;
    int CalMonth() const;
    int CalDay() const;
    // Moves to the date, rebuilds and fires changed.
    void GotoDate(TDateTime date);
    // Move to another year, month or day of the month; ignored when out of range or unchanged. The day is cut
    // to the new month's length; CalUseCurrentDate is cleared; changed fires.
    void SetCalYear(int year);
    void SetCalMonth(int month);
    void SetCalDay(int day);
    // The same day of the previous or next month (cut to its length) or year (29 February becomes the 28th).
    void PrevMonth();
    void NextMonth();
    void PrevYear();
    void NextYear();

    bool CalReadOnly() const { return readOnly_; }
    void SetCalReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // The weekday of the first day column: 0 = Sunday .. 6 = Saturday.
    int CalStartOfWeek() const { return startOfWeek_; }
    void SetCalStartOfWeek(int startOfWeek);
    // Setting it to true moves to today (without changed).
    bool CalUseCurrentDate() const { return useCurrentDate_; }
    void SetCalUseCurrentDate(bool use);

    bool ShowBackground() const { return showBackground_; }
    void SetShowBackground(bool show);
    bool ShowHolidy() const { return cellOptions_.ShowLines; }
    void SetShowHolidy(bool show);
    bool ShowHolidayLunarTerm() const { return cellOptions_.ShowTerms; }
    void SetShowHolidayLunarTerm(bool show);
    const TlkCalendarColors& Colors() const { return colors_; }
    void SetColors(const TlkCalendarColors& colors);
    // The pictures of the lines' Icon values (not owned; may be null).
    void SetImageList(const ImageList* images);

    // The day lists; each setter copies the lines and redraws.
    const StringList& Holiday_Solar() const { return lists_.Solar; }
    const StringList& Holiday_Lunar() const { return lists_.Lunar; }
    StringList Holiday_Other() const { return other_->Lines(); }
    const StringList& Holiday_Task() const { return lists_.Task; }
    const StringList& DayBook_List() const { return lists_.DayBook; }
    // The 24 solar term lines of the displayed year.
    const StringList& TermList() const { return lists_.Terms; }
    void SetHoliday_Solar(const StringList& lines);
    void SetHoliday_Lunar(const StringList& lines);
    void SetHoliday_Other(const StringList& lines);
    void SetHoliday_Task(const StringList& lines);
    void SetDayBook_List(const StringList& lines);
    // The Other lines kept by their owner, who changes them in place and then calls OtherDaysChanged.
    void SetHoliday_OtherSource(std::shared_ptr<const CalendarDayLineSource> source);
    // Redraws the cells of these days of the shown month after their Other lines changed.
    void OtherDaysChanged(const std::vector<int>& days);

    // The month shown, the cells' contents and where they are drawn.
    const CalendarGridMonth& Month() const { return month_; }
    // A day cell with all its lines.
    std::optional<CalendarDayCell> DayCell(CalendarCell cell) const;
    CalendarGridGeometry Geometry() const { return CalendarGridGeometry(size()); }
    // The cell of the current date.
    CalendarCell SelectedCell() const;
    // The texts of the header row and the week label column.
    QString HeaderText(int column) const;
    QString WeekLabel(int row) const;
    // The hint of a day cell whose row is too low for its lines; empty otherwise.
    QString CellHint(CalendarCell cell) const;
    // Selects a cell as a click would (used for a right click); false when refused.
    bool SelectDayCell(int column, int row);
    // A day cell in the grid's mini-HTML (empty for an empty cell).
    std::string CellHtml(CalendarCell cell) const;
    // Writes the month as an HTML table (GBK, characters outside it as references); false on failure.
    bool SaveToHtml(const std::filesystem::path& file) const;
    // The line height of the grid's font.
    int LineHeight() const;

signals:
    // The current date moved (every move except a click on a cell).
    void changed();
    // Fired with the new year before the grid moves to another year.
    void yearBeforeChange(int year);
    // A day cell was selected by a click or SelectDayCell; the current date is its date.
    void cellSelected(int column, int row);
    void cellDoubleClicked(int column, int row);
    // A line with a link was clicked: its Url value ("ID=12", "DAYBOOKID=20240210", possibly empty).
    void anchorClicked(const QString& url);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void MoveTo(TDateTime date, bool fireChanged);
    void MoveToParts(int year, int month, int day);
    void Rebuild();
    // The cells as drawn: each with the day lines a cell of the grid's size has room for and one more.
    void BuildCells() const;
    void BuildCell(CalendarCell cell) const;
    std::size_t ShownItemLimit() const;
    void PaintBackground(QPainter& painter) const;
    void PaintHeader(QPainter& painter, const CalendarGridGeometry& geometry) const;
    void PaintWeekLabels(QPainter& painter, const CalendarGridGeometry& geometry) const;
    void PaintDayCell(QPainter& painter, const CalendarGridGeometry& geometry, CalendarCell cell) const;
    const CalendarDayCell* CellContent(CalendarCell cell) const;
    std::optional<QString> AnchorAt(QPoint point) const;

    TDateTime date_;
    int startOfWeek_ = 0;
    bool readOnly_ = false;
    bool useCurrentDate_ = true;
    bool showBackground_ = true;
    CalendarDayCellOptions cellOptions_;
    TlkCalendarColors colors_;
    // Every list but Other, whose lines live in other_.
    CalendarDayLists lists_;
    std::shared_ptr<const CalendarDayLineSource> other_;
    int termYear_ = 0;
    CalendarGridMonth month_;
    TDateTime today_ = 0;
    mutable std::array<std::optional<CalendarDayCell>, 42> cells_;
    mutable std::size_t cellItemLimit_ = 0;
    const ImageList* images_ = nullptr;
    QPixmap background_;
};

} // namespace almanest
