// TlkCalendar, the month grid of the calendar page.
#include "ui/calendar/CalendarGrid.h"

#include "foundation/settings/AtomicFile.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/text/TextEncoding.h"
#include "ui/widgets/Graphics.h"
#include "ui/widgets/ImageList.h"
#include "ui/widgets/PlainToolTip.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <array>
#include <exception>

namespace almanest {

namespace {

// Draws one month as a grid of day cells and turns mouse input into signals. date_ is the state
// the rest follows: navigation goes through MoveTo, which calls Rebuild to refresh the month
// layout, the solar terms, the cached cells and the background. Setters for day lists store their
// lines and rebuild as well. Painting and hit testing read the cached cells through CellContent,
// which hold just as many lines as the row height can show, while hints and the HTML page use
// DayCell for the complete list.
constexpr std::array<const char*, 7> kWeekdayNames = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
const QColor kGridLineColor(0xC0, 0xDC, 0xC0); // the class library's "money green"
const QColor kSelectionColor(0xEA, 0xE8, 0xE3);
const QColor kLunarTextColor(0x80, 0x80, 0x80);
constexpr int kTodayPointSize = 10;

// The picture behind a month: its number in large faint characters with a tint of its season. Drawn here
// instead of being shipped as twelve images.
QPixmap MonthBackgroundPicture(int month)
{
    static const std::array<QColor, 4> seasonTints = {QColor(0x4C, 0xAF, 0x50), QColor(0x21, 0x96, 0xF3),
                                                      QColor(0xFF, 0x98, 0x00), QColor(0x60, 0x7D, 0x8B)};
    const QSize size = CalendarGridGeometry::kBackgroundSize;
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Shifts the months so that March starts the first group of three: 3 gives 12 % 12 = 0 and
    // tint 0, 12 gives 21 % 12 = 9 and tint 3, and 2 gives 11 and tint 3 too.
    QColor tint =
        seasonTints.at(static_cast<std::size_t>(((month + 9) % 12) / 3)); // 3..5 spring ... 12..2 winter
    tint.setAlpha(28);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawEllipse(
        QRectF(size.width() * 0.2, size.height() * 0.05, size.width() * 0.6, size.height() * 0.9));
    QFont font = painter.font();
    font.setPixelSize(size.height() * 2 / 3);
    font.setBold(true);
    painter.setFont(font);
    // The number uses the tint of the ellipse behind it and stands out just by being less
    // transparent.
    tint.setAlpha(40);
    painter.setPen(tint);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QString::number(month));
    return picture;
}

} // namespace

// Members are initialised in the order of their declaration, so date_ and startOfWeek_ must be
// declared before month_, whose arguments read them.
TlkCalendar::TlkCalendar(QWidget* parent)
    : QWidget(parent), date_(Today()), other_(std::make_shared<IndexedDayLines>(StringList())),
      month_(CalYear(), CalMonth(), startOfWeek_)
{
    resize(388, 177);
    // Without tracking, Qt reports mouse moves only while a button is held, and the link cursor
    // and the hint would not follow the mouse.
    setMouseTracking(true);
    Rebuild();
}

TlkCalendar::~TlkCalendar() = default;

int TlkCalendar::CalYear() const
{
    return DecodeDateTime(date_).year;
}

int TlkCalendar::CalMonth() const
{
    return DecodeDateTime(date_).month;
}

int TlkCalendar::CalDay() const
{
    return DecodeDateTime(date_).day;
}

void TlkCalendar::GotoDate(TDateTime date)
{
    MoveTo(date, true);
}

void TlkCalendar::MoveTo(TDateTime date, bool fireChanged)
{
    const int year = DecodeDateTime(date).year;
    // Emitted while date_ still holds the old date: a handler gets the new year as the argument,
    // but CalYear() still returns the old one.
    if (year != CalYear()) {
        emit yearBeforeChange(year);
    }
    date_ = date;
    Rebuild();
    if (fireChanged) {
        emit changed();
    }
}

void TlkCalendar::MoveToParts(int year, int month, int day)
{
    // The day is cut to the length of the target month, so going from 31 January to month 2 lands
    // on the 28th or 29th instead of failing.
    const std::optional<TDateTime> date =
        TryEncodeDate(year, month, std::min(day, DaysInAMonth(year, month)));
    if (!date) {
        return;
    }
    // Picking a date by its parts ends the use of the current date. Moves that call MoveTo
    // directly leave that flag alone.
    useCurrentDate_ = false;
    MoveTo(*date, true);
}

void TlkCalendar::SetCalYear(int year)
{
    if (year >= 1 && year <= 9999 && year != CalYear()) {
        MoveToParts(year, CalMonth(), CalDay());
    }
}

void TlkCalendar::SetCalMonth(int month)
{
    if (month >= 1 && month <= 12 && month != CalMonth()) {
        MoveToParts(CalYear(), month, CalDay());
    }
}

void TlkCalendar::SetCalDay(int day)
{
    if (day >= 1 && day <= DaysInAMonth(CalYear(), CalMonth()) && day != CalDay()) {
        MoveToParts(CalYear(), CalMonth(), day);
    }
}

void TlkCalendar::PrevMonth()
{
    // Steps from the date part alone, so the time of day in date_ is dropped.
    MoveTo(IncMonth(DateOf(date_), -1), true);
}

void TlkCalendar::NextMonth()
{
    MoveTo(IncMonth(DateOf(date_), 1), true);
}

void TlkCalendar::PrevYear()
{
    // Stepping back from year 1 asks for year 0, which SetCalYear ignores; NextYear stops at 9999
    // in the same way.
    SetCalYear(CalYear() - 1);
}

void TlkCalendar::NextYear()
{
    SetCalYear(CalYear() + 1);
}

void TlkCalendar::SetCalStartOfWeek(int startOfWeek)
{
    if (startOfWeek >= 0 && startOfWeek <= 6 && startOfWeek != startOfWeek_) {
        startOfWeek_ = startOfWeek;
        Rebuild();
    }
}

void TlkCalendar::SetCalUseCurrentDate(bool use)
{
    if (use == useCurrentDate_) {
        return;
    }
    useCurrentDate_ = use;
    // Switching the flag on jumps to today without emitting changed(). Switching it off keeps the
    // date shown.
    if (use) {
        MoveTo(Today(), false);
    }
}

void TlkCalendar::SetShowBackground(bool show)
{
    showBackground_ = show;
    Rebuild();
}

void TlkCalendar::SetShowHolidy(bool show)
{
    // Governs the whole list of day lines, reminders and diary pages included, not just the
    // holidays.
    cellOptions_.ShowLines = show;
    Rebuild();
}

void TlkCalendar::SetShowHolidayLunarTerm(bool show)
{
    cellOptions_.ShowTerms = show;
    Rebuild();
}

void TlkCalendar::SetColors(const TlkCalendarColors& colors)
{
    // Colours are looked up while painting, so a repaint is enough and the cells need no rebuild.
    colors_ = colors;
    update();
}

void TlkCalendar::SetImageList(const ImageList* images)
{
    // The pointer is kept, not the images, so the list must live as long as the grid uses it. Null
    // is allowed and draws the lines without icons.
    images_ = images;
    update();
}

namespace {

// Replaces the target's lines, taking over just the text of the source lines.
void CopyLines(const StringList& from, StringList& to)
{
    to.Clear();
    for (const auto& line : from) {
        to.Add(line.Text);
    }
}

// Maps the 1-based column and row to the row-by-row cell array: column 3 of row 2 gives 7 + 3 - 1
// = 9, and the last cell, column 7 of row 6, gives 41.
std::size_t CellIndex(CalendarCell cell)
{
    return static_cast<std::size_t>((cell.Row - 1) * 7 + cell.Column - 1);
}

} // namespace

void TlkCalendar::SetHoliday_Solar(const StringList& lines)
{
    CopyLines(lines, lists_.Solar);
    Rebuild();
}

void TlkCalendar::SetHoliday_Lunar(const StringList& lines)
{
    CopyLines(lines, lists_.Lunar);
    Rebuild();
}

void TlkCalendar::SetHoliday_Other(const StringList& lines)
{
    StringList copy;
    CopyLines(lines, copy);
    SetHoliday_OtherSource(std::make_shared<IndexedDayLines>(std::move(copy)));
}

void TlkCalendar::SetHoliday_OtherSource(std::shared_ptr<const CalendarDayLineSource> source)
{
    // Must not be null, because building a cell dereferences it without a check. The grid shares
    // ownership, so the caller may let go of its own pointer.
    other_ = std::move(source);
    Rebuild();
}

void TlkCalendar::OtherDaysChanged(const std::vector<int>& days)
{
    for (const int day : days) {
        // Refreshes single cells after the source's content changed, without rebuilding the month.
        // Day numbers refer to the month shown; those outside it are skipped.
        if (day >= 1 && day <= month_.DaysInMonth()) {
            BuildCell({month_.ColumnOfDay(day), month_.RowOfDay(day)});
        }
    }
    update();
}

void TlkCalendar::SetHoliday_Task(const StringList& lines)
{
    CopyLines(lines, lists_.Task);
    Rebuild();
}

void TlkCalendar::SetDayBook_List(const StringList& lines)
{
    CopyLines(lines, lists_.DayBook);
    Rebuild();
}

void TlkCalendar::Rebuild()
{
    const int year = CalYear();
    // The solar terms depend on the year alone, so moving between months of one year reuses them.
    if (termYear_ != year) {
        lists_.Terms = SolarTermLines(year);
        termYear_ = year;
    }
    // The layout and today_ have to be renewed before BuildCells, which reads both.
    month_ = CalendarGridMonth(year, CalMonth(), startOfWeek_);
    today_ = Today();
    BuildCells();
    background_ = showBackground_ ? MonthBackgroundPicture(CalMonth()) : QPixmap();
    update();
}

std::size_t TlkCalendar::ShownItemLimit() const
{
    // Line n of a cell starts n line heights below its top: no line past this one shows.
    const int lineHeight = LineHeight();
    // With a row 60 high and lines of 16 this gives 60 / 16 + 1 = 4 items. A font height of zero
    // would divide by zero and gives 1 instead.
    return lineHeight > 0 ? static_cast<std::size_t>(Geometry().WeekRowHeight() / lineHeight) + 1 : 1;
}

void TlkCalendar::BuildCells() const
{
    // Remembered so that CellContent can tell later whether the cells were built for fewer lines
    // than now fit.
    cellItemLimit_ = ShownItemLimit();
    for (int row = 1; row <= CalendarGridMonth::kWeekRows; ++row) {
        for (int column = 1; column <= CalendarGridMonth::kDayColumns; ++column) {
            BuildCell({column, row});
        }
    }
}

void TlkCalendar::BuildCell(CalendarCell cell) const
{
    const std::optional<TDateTime> date = month_.DateOfCell(cell.Column, cell.Row);
    // Grid positions before the first or after the last day of the month have no date and are
    // stored as empty.
    cells_.at(CellIndex(cell)) =
        date
            ? std::optional(MakeCalendarDayCell(*date, today_, lists_, *other_, cellOptions_, cellItemLimit_))
            : std::nullopt;
}

const CalendarDayCell* TlkCalendar::CellContent(CalendarCell cell) const
{
    // The week column and the header row are numbered 0, so they fall out here together with
    // positions beyond the grid.
    if (cell.Column < 1 || cell.Column > 7 || cell.Row < 1 || cell.Row > 6) {
        return nullptr;
    }
    // Growth alone needs a rebuild. After shrinking, the surplus lines stay in the cells and are
    // clipped when painted.
    if (ShownItemLimit() > cellItemLimit_) {
        BuildCells(); // the grid grew or its font did since the cells were built
    }
    const auto& content = cells_.at(CellIndex(cell));
    // Points into the cell cache, so the content changes with the next rebuild and the pointer
    // should not be kept.
    return content ? &*content : nullptr;
}

// Builds the cell afresh without a line limit, for callers that need the lines the cached cell may
// have cut off.
std::optional<CalendarDayCell> TlkCalendar::DayCell(CalendarCell cell) const
{
    const std::optional<TDateTime> date = month_.DateOfCell(cell.Column, cell.Row);
    return date ? std::optional(MakeCalendarDayCell(*date, today_, lists_, *other_, cellOptions_))
                : std::nullopt;
}

CalendarCell TlkCalendar::SelectedCell() const
{
    return {month_.ColumnOfDay(CalDay()), month_.RowOfDay(CalDay())};
}

QString TlkCalendar::HeaderText(int column) const
{
    if (column == 0) {
        return QStringLiteral("周次");
    }
    return QString::fromUtf8(kWeekdayNames.at(static_cast<std::size_t>(month_.WeekdayOfColumn(column))));
}

QString TlkCalendar::WeekLabel(int row) const
{
    const std::optional<int> week = month_.WeekNumberOfRow(row);
    if (!week) {
        return {};
    }
    try {
        const std::string number = std::to_string(*week);
        // The user's settings can rename a week; the number itself is the default, so week 7 shows
        // as "[7]" unless an entry replaces it. An exception while reading yields an empty label
        // and does not escape into painting.
        return QStringLiteral("[%1]").arg(
            QString::fromStdString(IniReadString("CustomWeekNumbers", number, number)));
    } catch (const std::exception&) {
        return {};
    }
}

int TlkCalendar::LineHeight() const
{
    return FontLineHeight(font());
}

QString TlkCalendar::CellHint(CalendarCell cell) const
{
    // The cell as drawn holds one line more than fits whenever it has more lines than fit.
    const CalendarDayCell* content = CellContent(cell);
    if (content == nullptr || content->Items.empty()) {
        return {};
    }
    // The extra line is the one with the day number. Three items at a line height of 16 need 64,
    // so a row 60 high gets a hint and one 64 high does not.
    const int needed = (static_cast<int>(content->Items.size()) + 1) * LineHeight();
    if (Geometry().WeekRowHeight() >= needed) {
        return {};
    }
    // Uses the complete cell, since the cached one may lack lines. The dereference holds because
    // content was not null, so this position has a date. Trimming removes the line break after the
    // last caption.
    return QString::fromStdString(CalendarDayCellHint(*DayCell(cell))).trimmed();
}

std::string TlkCalendar::CellHtml(CalendarCell cell) const
{
    const std::optional<CalendarDayCell> content = DayCell(cell);
    if (!content) {
        return {};
    }
    return CalendarDayCellHtml(*content, colors_);
}

bool TlkCalendar::SaveToHtml(const std::filesystem::path& file) const
{
    std::vector<std::string> headers;
    // Starts at 0 to include the heading of the week column, giving eight headings, while the rows
    // below carry their week label apart from seven day cells.
    for (int column = 0; column <= 7; ++column) {
        headers.push_back(HeaderText(column).toStdString());
    }
    std::vector<CalendarHtmlRow> rows;
    for (int row = 1; row <= 6; ++row) {
        CalendarHtmlRow htmlRow{WeekLabel(row).toStdString(), {}};
        for (int column = 1; column <= 7; ++column) {
            htmlRow.Cells.push_back(CellHtml({column, row}));
        }
        rows.push_back(std::move(htmlRow));
    }
    const std::string title = FormatDateTime("yyyy-mm", date_);
    // The page is converted to GBK before writing, and the result of the write is passed on to the
    // caller.
    return WriteFileAtomically(file, Utf8ToGbkHtml(CalendarPageHtml(title, headers, rows)));
}

bool TlkCalendar::SelectDayCell(int column, int row)
{
    if (readOnly_) {
        return false;
    }
    const std::optional<TDateTime> date = month_.DateOfCell(column, row);
    if (!date) {
        return false;
    }
    // Replaces the date and keeps the time of day. The clicked day belongs to the month already
    // shown, so a repaint moves the selection and no rebuild is needed. cellSelected is emitted
    // here, not changed.
    date_ = ComposeDateTime(*date, TimeOf(date_));
    update();
    emit cellSelected(column, row);
    return true;
}

std::optional<QString> TlkCalendar::AnchorAt(QPoint point) const
{
    const CalendarGridGeometry geometry = Geometry();
    const std::optional<CalendarCell> cell = geometry.CellAt(point);
    const CalendarDayCell* content = cell ? CellContent(*cell) : nullptr;
    if (content == nullptr) {
        return std::nullopt;
    }
    const std::optional<int> line = geometry.LineAt(*cell, point, LineHeight());
    if (!line || *line < 1 || *line > static_cast<int>(content->Items.size())) {
        return std::nullopt;
    }
    const CalendarDayItem& item = content->Items.at(static_cast<std::size_t>(*line - 1));
    // An item may carry an empty Url, which is returned as an empty string and not as nothing.
    // Callers that need a real target have to test for that.
    return item.Url ? std::optional(QString::fromStdString(*item.Url)) : std::nullopt;
}

void TlkCalendar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    // Selecting first means that a handler of anchorClicked already sees the clicked day as the
    // current date. In a read-only grid the selection is refused, but links still work.
    if (const std::optional<CalendarCell> cell = Geometry().CellAt(point)) {
        SelectDayCell(cell->Column, cell->Row);
    }
    if (const std::optional<QString> anchor = AnchorAt(point)) {
        emit anchorClicked(*anchor);
    }
}

void TlkCalendar::mouseDoubleClickEvent(QMouseEvent* event)
{
    const std::optional<CalendarCell> cell = Geometry().CellAt(event->position().toPoint());
    if (cell && CellContent(*cell) != nullptr) {
        emit cellDoubleClicked(cell->Column, cell->Row);
    }
}

bool TlkCalendar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const std::optional<CalendarCell> cell = Geometry().CellAt(help->pos());
        const QString hint = cell ? CellHint(*cell) : QString();
        if (hint.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), PlainToolTip(hint), this);
        }
        // Ends the event here, so QWidget does not show its own tool tip as well.
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
        const std::optional<QString> anchor = AnchorAt(point);
        // An empty link keeps the arrow, in line with the painter, which underlines just links
        // that have a target.
        setCursor(anchor && !anchor->isEmpty() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // The hint of the day under the mouse is the grid's tool tip too, so that the program's hint window,
        // which shows a control's tool tip, shows it.
        const std::optional<CalendarCell> cell = Geometry().CellAt(point);
        setToolTip(PlainToolTip(cell ? CellHint(*cell) : QString()));
    }
    return QWidget::event(event);
}

void TlkCalendar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    PaintBackground(painter);
    const CalendarGridGeometry geometry = Geometry();
    painter.setPen(kGridLineColor);
    // Seven lines separate the eight columns, so none is drawn after the last. QRect::right() is
    // the last pixel inside a cell, and the line goes one pixel beyond it.
    for (int column = 0; column < 7; ++column) {
        const int x = geometry.CellRect({column, 0}).right() + 1;
        painter.drawLine(x, 0, x, height());
    }
    for (int row = 0; row < 6; ++row) {
        const int y = geometry.CellRect({0, row}).bottom() + 1;
        painter.drawLine(0, y, width(), y);
    }
    PaintHeader(painter, geometry);
    PaintWeekLabels(painter, geometry);
    for (int row = 1; row <= 6; ++row) {
        for (int column = 1; column <= 7; ++column) {
            PaintDayCell(painter, geometry, {column, row});
        }
    }
}

void TlkCalendar::PaintBackground(QPainter& painter) const
{
    if (!background_.isNull()) {
        painter.drawPixmap(Geometry().BackgroundOrigin(), background_);
    }
}

void TlkCalendar::PaintHeader(QPainter& painter, const CalendarGridGeometry& geometry) const
{
    painter.setPen(Qt::black);
    for (int column = 0; column <= 7; ++column) {
        painter.drawText(geometry.CellRect({column, 0}), Qt::AlignCenter, HeaderText(column));
    }
}

void TlkCalendar::PaintWeekLabels(QPainter& painter, const CalendarGridGeometry& geometry) const
{
    painter.setPen(Qt::black);
    for (int row = 1; row <= 6; ++row) {
        painter.drawText(geometry.CellRect({0, row}), Qt::AlignHCenter | Qt::AlignTop, WeekLabel(row));
    }
}

void TlkCalendar::PaintDayCell(QPainter& painter, const CalendarGridGeometry& geometry,
                               CalendarCell cell) const
{
    const CalendarDayCell* content = CellContent(cell);
    if (content == nullptr) {
        return;
    }
    const QRect cellRect = geometry.CellRect(cell);
    painter.save();
    // Keeps long captions, and the item lines that reach below the row, out of the neighbouring
    // cells.
    painter.setClipRect(cellRect);
    if (cell == SelectedCell()) {
        // Filled before the texts, and over the month picture, which was painted earlier.
        painter.fillRect(cellRect, kSelectionColor);
    }
    const int lineHeight = LineHeight();
    QFont numberFont = font();
    numberFont.setBold(content->Bold);
    numberFont.setUnderline(content->Today);
    if (content->Today) {
        numberFont.setPointSize(kTodayPointSize);
    }
    const QRect firstLine = geometry.LineRect(cell, 0, lineHeight);
    painter.setFont(numberFont);
    painter.setPen(colors_.ColorOf(content->Tone));
    const QString number = QString::fromStdString(content->Number);
    painter.drawText(firstLine, Qt::AlignLeft | Qt::AlignVCenter, number);
    QFont lunarFont = font();
    if (content->Today) {
        lunarFont.setPointSize(kTodayPointSize);
    }
    // Measured with the number's own font, as bold or the larger size of today widens it. The
    // added space separates the number from the lunar text.
    const int numberWidth = QFontMetrics(numberFont).horizontalAdvance(number + QLatin1Char(' '));
    painter.setFont(lunarFont);
    painter.setPen(kLunarTextColor);
    painter.drawText(firstLine.adjusted(numberWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(content->LunarText));
    for (std::size_t i = 0; i < content->Items.size(); ++i) {
        const CalendarDayItem& item = content->Items[i];
        QRect line = geometry.LineRect(cell, static_cast<int>(i) + 1, lineHeight);
        if (item.Icon && images_ != nullptr && images_->Contains(*item.Icon)) {
            // The icon is a square no taller than the line and is centred in it: with lines of 16,
            // a 24 pixel image shrinks to 16, while one of 12 is placed 2 pixels down. The caption
            // starts one pixel after it.
            const int side = std::min(lineHeight, images_->height());
            painter.drawPixmap(QRect(line.left(), line.top() + (lineHeight - side) / 2, side, side),
                               images_->Pixmap(*item.Icon));
            line.setLeft(line.left() + side + 1);
        }
        const QString caption = QString::fromStdString(item.Caption);
        painter.setFont(font());
        painter.setPen(colors_.ColorOf(item.Source));
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, caption);
        if (item.Url && !item.Url->empty()) {
            // A link with a target is underlined, as the reminder and diary lines are.
            const QFontMetrics metrics(font());
            // Works out where the vertically centred text has its baseline: a line of height 16
            // with ascent 12 and descent 4 gives (16 + 12 - 4) / 2 + 1 = 13 below its top, and the
            // underline goes one pixel lower.
            const int baseline = line.top() + (line.height() + metrics.ascent() - metrics.descent()) / 2 + 1;
            // The underline ends with the caption, or at the edge of the line when the caption is
            // cut off.
            const int right = std::min(line.right(), line.left() + metrics.horizontalAdvance(caption));
            painter.drawLine(line.left(), baseline + 1, right, baseline + 1);
        }
    }
    // Takes back the clipping, font and pen, so the next cell is not limited to this one's
    // rectangle.
    painter.restore();
}

} // namespace almanest
