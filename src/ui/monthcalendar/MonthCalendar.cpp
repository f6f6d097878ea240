// The month calendar control: painting, layout, keys, mouse and the year and month input of its title.
#include "ui/monthcalendar/MonthCalendar.h"

#include "ui/monthcalendar/CalendarDateSteps.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QStyleOptionFocusRect>
#include <QToolButton>
#include <functional>

namespace almanest {

// The year input of the title: the spin arrows step the date's year at once, Enter moves the date to the
// typed year, and leaving the edit hides it.
class YearSpinEdit : public QSpinBox {
public:
    // The spin edit starts hidden, and both callbacks must be set before it is used, because
    // calling an empty std::function throws.
    explicit YearSpinEdit(QWidget* parent) : QSpinBox(parent)
    {
        setObjectName("SpinEditYear");
        setRange(1, 9998);
        setFrame(false);
        setKeyboardTracking(false);
        hide();
    }

    std::function<void(int year)> onYearChosen;
    std::function<void()> onLeave;

    void stepBy(int steps) override
    {
        // The base class steps first, so the value passed on is the new one, already held within
        // the range.
        QSpinBox::stepBy(steps);
        onYearChosen(value());
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // Typed text may not have reached value() yet, so it is interpreted before the year is
            // read. Returning without the base handler keeps Enter from reaching the calendar,
            // where it would fire calendarClicked.
            interpretText();
            onYearChosen(value());
            return;
        }
        QSpinBox::keyPressEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        QSpinBox::focusOutEvent(event);
        // Only the edit's hiding is requested here; a year typed without Enter is not applied to
        // the date.
        onLeave();
    }
};

namespace {

// Indexed by grid column, so Sunday has to stay first.
const QStringList kWeekdayNames{"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
const QStringList kMonthNames{"一月", "二月", "三月", "四月", "五月",   "六月",
                              "七月", "八月", "九月", "十月", "十一月", "十二月"};

// Sizes are in pixels because the fonts are fitted into boxes measured in pixels. The families are
// tried in the order listed.
QFont CalendarFont(int pixelSize, bool bold, bool smooth)
{
    QFont font;
    font.setFamilies({"宋体", "Noto Sans CJK SC", "Noto Serif CJK SC"});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(smooth ? QFont::PreferAntialias : QFont::NoAntialias);
    return font;
}

bool TextFits(const QFont& font, const QString& text, QSize box)
{
    // The height compared is that of the font, not of the particular text, so texts with the same
    // font and box pass or fail together on height.
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(text) <= box.width() && metrics.height() <= box.height();
}

int TextWidth(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

MonthGrid GridOf(TDateTime date)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    return MonthGrid(year, month);
}

} // namespace

TlkCalColors TlkCalColors::Defaults()
{
    const QPalette palette = QApplication::palette();
    // The values are positional and must follow the field order of TlkCalColors. The highlight
    // colour, third in the list, serves the title band, the weekday names and the selected day
    // alike.
    return {palette.color(QPalette::Base),
            palette.color(QPalette::Text),
            palette.color(QPalette::Active, QPalette::Highlight),
            Qt::white,
            palette.color(QPalette::Disabled, QPalette::Text),
            Qt::red,
            QColor(0x80, 0, 0)};
}

// The grid is built from date_, which works because date_ is declared before grid_ in the class.
// The child widgets are owned by the calendar through their parent.
TlkMonthCalendar::TlkMonthCalendar(QWidget* parent)
    : QWidget(parent), date_(Now()), grid_(GridOf(date_)), colors_(TlkCalColors::Defaults()),
      prevMonthButton_(new QToolButton(this)), nextMonthButton_(new QToolButton(this)),
      yearEdit_(new YearSpinEdit(this)), monthMenu_(new QMenu(this))
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background with this attribute, so paintEvent has to fill the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    prevMonthButton_->setObjectName("ButtonPrevMonth");
    prevMonthButton_->setArrowType(Qt::LeftArrow);
    // Without focus of their own, the month buttons leave the arrow keys working in the calendar
    // after a click.
    prevMonthButton_->setFocusPolicy(Qt::NoFocus);
    nextMonthButton_->setObjectName("ButtonNextMonth");
    nextMonthButton_->setArrowType(Qt::RightArrow);
    nextMonthButton_->setFocusPolicy(Qt::NoFocus);
    connect(prevMonthButton_, &QToolButton::clicked, this,
            [this] { SetDate(StepDate(date_, CalendarStep::PrevMonth)); });
    connect(nextMonthButton_, &QToolButton::clicked, this,
            [this] { SetDate(StepDate(date_, CalendarStep::NextMonth)); });
    yearEdit_->onYearChosen = [this](int year) { ApplyYear(year); };
    yearEdit_->onLeave = [this] { HideYearEdit(); };
    for (int month = 1; month <= 12; ++month) {
        monthMenu_->addAction(kMonthNames[month - 1], this,
                              [this, month] { SetDate(WithMonth(date_, month)); });
    }
    resize(300, 210);
    RefreshLunarTexts();
    // A hidden widget gets its resize event only when it is about to be shown, so the fonts and
    // child positions are computed here to be valid at once.
    Relayout();
}

TlkMonthCalendar::~TlkMonthCalendar() = default;

void TlkMonthCalendar::SetDate(TDateTime date)
{
    if (SameDateTime(date, date_)) {
        return;
    }
    // The date, grid and lunar texts are all brought up to date before the signal, so a slot
    // reading them sees one consistent month. The fonts stay as they are, since the title sample
    // reserves two month digits whatever the month.
    date_ = date;
    grid_ = GridOf(date_);
    RefreshLunarTexts();
    // Keeps an open year input in step when the date changes by another route, such as Page Down
    // from December into January.
    if (yearEdit_->isVisible()) {
        yearEdit_->setValue(grid_.Year());
    }
    emit changed();
    update();
}

void TlkMonthCalendar::SetCalStyle(TlkCalStyle style)
{
    if (style == style_) {
        return;
    }
    style_ = style;
    // Months passed through under csNone loaded no texts, so switching lunar texts back on has to
    // fetch those of the current month.
    RefreshLunarTexts();
    Relayout();
    update();
}

void TlkMonthCalendar::SetCalColors(const TlkCalColors& colors)
{
    colors_ = colors;
    update();
}

void TlkMonthCalendar::SetSmoothText(bool smooth)
{
    smoothText_ = smooth;
    // Antialiasing is part of the font being measured, so the fitted sizes are worked out again.
    Relayout();
    update();
}

QString TlkMonthCalendar::LunarText(int cell) const
{
    // Texts loaded for another month are treated as absent rather than shown under the wrong days.
    if (style_ == csNone || !lunarTexts_.IsFor(grid_.Year(), grid_.Month())) {
        return {};
    }
    return QString::fromStdString(lunarTexts_.Text(cell));
}

MonthCalendarLayout TlkMonthCalendar::Layout() const
{
    return MonthCalendarLayout(size(), style_);
}

QRect TlkMonthCalendar::YearTextRect() const
{
    // The width depends on titleFont_, so the answer is current only after Relayout has fitted
    // that font.
    return Layout().YearTextRect(TextWidth(titleFont_, YearText()));
}

QRect TlkMonthCalendar::MonthTextRect() const
{
    return Layout().MonthTextRect(TextWidth(titleFont_, MonthText()));
}

bool TlkMonthCalendar::IsYearEditShown() const
{
    return yearEdit_->isVisible();
}

void TlkMonthCalendar::RefreshLunarTexts()
{
    if (style_ != csNone) {
        lunarTexts_.Refresh(grid_);
    }
}

QFont TlkMonthCalendar::FittedFont(const QString& sample, QSize box, bool bold) const
{
    // Each trial size is measured with the same weight and smoothing as the font finally returned,
    // so the measurement holds for what is drawn.
    const int size = FitFontSize(
        [&](int pixelSize) { return TextFits(CalendarFont(pixelSize, bold, smoothText_), sample, box); });
    return CalendarFont(size, bold, smoothText_);
}

void TlkMonthCalendar::Relayout()
{
    const MonthCalendarLayout layout = Layout();
    // The title font comes before the year edit's position, which is computed from the year text's
    // width in that font.
    titleFont_ =
        FittedFont(QString::fromStdString(FormatDateTime("yyyy年mm月", date_)), layout.TitleFitBox(), true);
    weekdayFont_ = FittedFont(kWeekdayNames[0], layout.WeekdayFitBox());
    dayFont_ = FittedFont("88", layout.DayNumberFitBox());
    // Beside the day number the characters are drawn one at a time, so one is the sample; below it
    // two must fit in a row. Under csNone the box is invalid, the size falls to the minimum and
    // the font is not used.
    lunarFont_ = FittedFont(style_ == csRight ? "九" : "九九", layout.LunarFitBox());
    prevMonthButton_->setGeometry(layout.PrevButtonRect());
    nextMonthButton_->setGeometry(layout.NextButtonRect());
    yearEdit_->setGeometry(layout.YearSpinRect(TextWidth(titleFont_, YearText())));
}

void TlkMonthCalendar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

QString TlkMonthCalendar::YearText() const
{
    // Pads to four digits, so year 987 reads 0987年, matching the yyyy of the sample that fitted
    // the title font.
    return QStringLiteral("%1年").arg(grid_.Year(), 4, 10, QChar('0'));
}

QString TlkMonthCalendar::MonthText() const
{
    return QStringLiteral("%1月").arg(grid_.Month());
}

QColor TlkMonthCalendar::ToneColor(DayTone tone) const
{
    switch (tone) {
    case DayTone::Trailing:
        return colors_.TrailingTextColor;
    case DayTone::Sunday:
        return colors_.SundayColor;
    case DayTone::Saturday:
        return colors_.SaturdayColor;
    // Plain leaves the switch so that the final return also covers it.
    case DayTone::Plain:
        break;
    }
    return colors_.TextColor;
}

void TlkMonthCalendar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, smoothText_);
    // Covers every pixel first, including the strips at the right and bottom that the whole-number
    // cell sizes leave over.
    painter.fillRect(rect(), colors_.BackColor);
    PaintTitle(painter);
    PaintWeekdays(painter);
    const MonthCalendarLayout layout = Layout();
    for (int cell = 0; cell < MonthGrid::kCells; ++cell) {
        PaintDay(painter, layout, cell);
    }
}

void TlkMonthCalendar::PaintTitle(QPainter& painter) const
{
    const MonthCalendarLayout layout = Layout();
    painter.fillRect(layout.TitleBand(), colors_.TitleBackColor);
    painter.setFont(titleFont_);
    painter.setPen(colors_.TitleTextColor);
    // The open year edit sits where the year text would be, so the text is left out.
    if (!yearEdit_->isVisible()) {
        painter.drawText(YearTextRect(), Qt::AlignRight | Qt::AlignVCenter, YearText());
    }
    painter.drawText(MonthTextRect(), Qt::AlignLeft | Qt::AlignVCenter, MonthText());
}

void TlkMonthCalendar::PaintWeekdays(QPainter& painter) const
{
    const MonthCalendarLayout layout = Layout();
    painter.setFont(weekdayFont_);
    painter.setPen(colors_.TitleBackColor);
    for (int column = 0; column < MonthGrid::kColumns; ++column) {
        painter.drawText(layout.WeekdayCell(column), Qt::AlignCenter, kWeekdayNames[column]);
    }
    // The line lies in the last pixel row of the weekday cells, just above the first row of days.
    const int lineY = layout.DayArea().top() - 1;
    painter.drawLine(0, lineY, width(), lineY);
}

// Painting goes from back to front: selection fill, focus frame, today's frame, then the texts, so
// the selection does not cover the frames.
void TlkMonthCalendar::PaintDay(QPainter& painter, const MonthCalendarLayout& layout, int cell) const
{
    const QRect box = layout.DayCell(cell);
    const TDateTime day = grid_.DateOfCell(cell);
    const bool selected = grid_.CellOfDate(date_) == cell;
    QColor textColor = ToneColor(grid_.ToneOfCell(cell));
    if (selected) {
        painter.fillRect(box, colors_.TitleBackColor);
        textColor = colors_.TitleTextColor;
    }
    // While the button is held, the frame follows the cell under the mouse and the fill stays on
    // the selected date. Otherwise the frame marks the selected day, and only with keyboard focus.
    const bool framed = pendingCell_ ? *pendingCell_ == cell : selected && hasFocus();
    if (framed) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = box.adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
    if (DateOf(Today()) == day) {
        painter.setPen(Qt::red);
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so both are
        // reduced to stay inside the cell.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
    int year = 0, month = 0, dayNumber = 0;
    DecodeDate(day, year, month, dayNumber);
    painter.setPen(textColor);
    painter.setFont(dayFont_);
    const QRect numberBox = layout.DayNumberRect(cell);
    const QString lunar = LunarText(cell);
    switch (style_) {
    case csNone:
        painter.drawText(numberBox, Qt::AlignCenter, QString::number(dayNumber));
        break;
    case csRight: {
        painter.drawText(numberBox, Qt::AlignRight | Qt::AlignVCenter, QString::number(dayNumber));
        const QRect lunarBox = layout.LunarTextRect(cell);
        // The two characters meet at the middle line, the upper aligned to its bottom and the
        // lower to its top. In a 42 by 26 cell the lunar box is 14 wide and splits after 13
        // pixels. A one-character text leaves the lower half empty.
        const int middle = lunarBox.top() + lunarBox.height() / 2;
        painter.setFont(lunarFont_);
        painter.drawText(QRect(lunarBox.left(), lunarBox.top(), lunarBox.width(), middle - lunarBox.top()),
                         Qt::AlignLeft | Qt::AlignBottom, lunar.left(1));
        painter.drawText(QRect(lunarBox.left(), middle, lunarBox.width(), lunarBox.bottom() - middle),
                         Qt::AlignLeft | Qt::AlignTop, lunar.mid(1, 1));
        break;
    }
    case csBottom:
        painter.drawText(numberBox, Qt::AlignHCenter | Qt::AlignBottom, QString::number(dayNumber));
        painter.setFont(lunarFont_);
        painter.drawText(layout.LunarTextRect(cell), Qt::AlignCenter, lunar);
        break;
    }
}

void TlkMonthCalendar::keyPressEvent(QKeyEvent* event)
{
    // Keypad keys carry a modifier of their own, so it is tolerated; combinations with Ctrl, Shift
    // or Alt are left to the base class.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    static const std::pair<int, CalendarStep> kSteps[] = {
        {Qt::Key_PageUp, CalendarStep::PrevMonth},  {Qt::Key_PageDown, CalendarStep::NextMonth},
        {Qt::Key_Home, CalendarStep::FirstOfMonth}, {Qt::Key_End, CalendarStep::LastOfMonth},
        {Qt::Key_Left, CalendarStep::PrevDay},      {Qt::Key_Right, CalendarStep::NextDay},
        {Qt::Key_Up, CalendarStep::PrevWeek},       {Qt::Key_Down, CalendarStep::NextWeek}};
    for (const auto& [key, step] : kSteps) {
        if (event->key() == key) {
            // The key counts as handled even when the step is refused at the edge of the year
            // range; SetDate then receives the same date and does nothing.
            SetDate(StepDate(date_, step));
            return;
        }
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit calendarClicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TlkMonthCalendar::SelectCellUnderMouse(QPoint position)
{
    const std::optional<int> cell = Layout().CellAt(position);
    // Outside the day area the last pending cell is kept, and a move within the same cell causes
    // no repaint.
    if (cell && cell != pendingCell_) {
        pendingCell_ = cell;
        update();
    }
}

void TlkMonthCalendar::mousePressEvent(QMouseEvent* event)
{
    // Taking the focus first makes an open year edit lose it and hide; a click on the year text
    // then opens it afresh.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint position = event->position().toPoint();
    if (Layout().DayArea().contains(position)) {
        HideYearEdit();
        SelectCellUnderMouse(position);
    } else if (YearTextRect().contains(position)) {
        ShowYearEdit();
    } else if (MonthTextRect().contains(position)) {
        monthMenu_->popup(event->globalPosition().toPoint());
    } else {
        HideYearEdit();
    }
}

void TlkMonthCalendar::mouseMoveEvent(QMouseEvent* event)
{
    // A drag counts only if its press began on a day, since only such a press sets the pending
    // cell.
    if (event->buttons() & Qt::LeftButton && pendingCell_) {
        SelectCellUnderMouse(event->position().toPoint());
    }
}

void TlkMonthCalendar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pendingCell_) {
        return;
    }
    // The pending cell is cleared before SetDate fires changed, so listeners and repaints find no
    // press in progress. The cell is turned into a date while the grid still shows the month that
    // was clicked.
    const int cell = *pendingCell_;
    pendingCell_.reset();
    SetDate(MoveToDay(date_, grid_.DateOfCell(cell)));
    // Releasing on the day already selected makes SetDate return early, yet the pending frame
    // still has to be repainted.
    update();
    // A release outside the days still selects the last pending cell but does not count as a
    // click.
    if (Layout().DayArea().contains(event->position().toPoint())) {
        emit calendarClicked();
    }
}

void TlkMonthCalendar::ShowYearEdit()
{
    // Setting the value from code does not call onYearChosen, which only stepping and Enter do, so
    // opening the edit leaves the date alone.
    yearEdit_->setValue(grid_.Year());
    yearEdit_->show();
    yearEdit_->setFocus(Qt::MouseFocusReason);
    yearEdit_->selectAll();
    update();
}

void TlkMonthCalendar::HideYearEdit()
{
    // Can be reached twice for one click, through the lost focus and through the mouse handler;
    // the second call finds the edit hidden and does nothing.
    if (yearEdit_->isVisible()) {
        yearEdit_->hide();
        update();
    }
}

void TlkMonthCalendar::ApplyYear(int year)
{
    // Through SetDate the edit is refreshed too. Choosing 2023 from 2024-02-29 gives 2023-02-28.
    SetDate(WithYear(date_, year));
}

void TlkMonthCalendar::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The selected day's frame depends on the focus, so gaining or losing it needs a repaint.
    update();
}

void TlkMonthCalendar::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

} // namespace almanest
