// The calendar page of the main window: header, navigation bar and the month grid with its day lists.
#include "ui/calendar/CalendarPage.h"

#include "foundation/calendar/LunarCalendar.h"
#include "foundation/reminders/ScheduleInfo.h"
#include "foundation/text/StringRoutines.h"
#include "store/holidays/Holidays.h"
#include "store/reminders/RemindDB.h"
#include "store/reminders/RemindDBError.h"
#include "store/reminders/RemindType.h"
#include "ui/calendar/CalendarGrid.h"
#include "ui/editor/ReminderEditor.h"
#include "ui/widgets/Graphics.h"
#include "ui/widgets/MsnMsgForm.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <charconv>
#include <exception>

namespace almanest {

namespace {

// Joins the month grid to the reminders, diary pages and holidays it shows. The navigation methods
// only move the grid; its changed signal leads to DateMoved, which refills the day lists, then the
// bar, then the header labels. Changes to reminders arrive through the observer methods instead,
// pass through the month cache months_ and redraw only if the shown month is touched. shownMonth_
// ties both paths together: a fill sets it, and a change without it is ignored on screen. Clicks
// on links and the new reminder commands end in the reminder editor or in a signal.
constexpr const char* kMonthNames[] = {"一月", "二月", "三月", "四月", "五月",   "六月",
                                       "七月", "八月", "九月", "十月", "十一月", "十二月"};

// The value of `name` in a ";"-separated name=value text; none when the name is absent.
std::optional<std::string> LinkValue(const QString& url, std::string_view name)
{
    StringList items;
    StrToStrings(url.toStdString(), items, ";");
    const std::optional<std::size_t> index = IndexOfName(items, name);
    if (!index)
        return std::nullopt;
    return GetPairValue(items[*index].Text);
}

// A whole decimal number, or none.
std::optional<int32_t> ParseId(const std::string& text)
{
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so rest must have reached the end:
    // "12x" is refused, as are a leading space or plus sign and a number too large for 32 bits.
    if (text.empty() || error != std::errc() || rest != end)
        return std::nullopt;
    return value;
}

// The date of a "YYYYMMDD" diary name, or none.
std::optional<TDateTime> DiaryDate(const std::string& text)
{
    // The length is checked first, because a shorter number would split into the wrong parts.
    // "20240210" becomes 20240210, which gives year 2024, month 202402 % 100 = 2 and day 10;
    // TryEncodeDate has the last word on whether such a day exists.
    const std::optional<int32_t> number = text.size() == 8 ? ParseId(text) : std::nullopt;
    if (!number)
        return std::nullopt;
    return TryEncodeDate(*number / 10000, *number / 100 % 100, *number % 100);
}

QFont HeaderFont()
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(16);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QLabel* NewHeaderLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFont(HeaderFont());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    label->setPalette(palette);
    return label;
}

} // namespace

QString CalendarDateText(TDateTime date)
{
    static const char* const kWeekdays[] = {"星期一", "星期二", "星期三", "星期四",
                                            "星期五", "星期六", "星期日"};
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    // DayOfTheWeek counts from 1 for Monday, hence the step down to the table's index 0.
    return QStringLiteral("%1年%2月%3日 %4")
        .arg(year)
        .arg(month)
        .arg(day)
        .arg(QString::fromUtf8(kWeekdays[DayOfTheWeek(date) - 1]));
}

QString CalendarLunarDateText(TDateTime date)
{
    const QString animal = QString::fromStdString(GetZodiacAnimal(date));
    // The animal text is split by character: the first follows the heavenly stem in the year's
    // name, the second goes in the brackets. Passing all four texts to one arg call fills the
    // places in a single pass, so a percent sign in an inserted text is not taken for a place.
    return QStringLiteral("农历 %1%2年(%3) %4")
        .arg(QString::fromStdString(GetHeavenlyStem(date)), animal.left(1), animal.mid(1, 1),
             QString::fromStdString(GetLunarDateText(date)));
}

CalendarPage::CalendarPage(TRemindDB& db, TActionManager& actions, const QString& holidayPictures,
                           QWidget* parent)
    : QWidget(parent), db_(db), actions_(actions), gate_(db, PasswordPromptAsker(this)),
      months_([&db](const CalendarMonth& month, const MonthReminderBatchTaker& take) {
          // The reader keeps a reference to db and the destructor uses db_ too, so the database
          // must outlive the page.
          ReadMonthReminderBatches(db.Database(), month, kMonthReminderBatchRows, take);
      })
{
    setObjectName(QStringLiteral("tsCalendar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CreateHeader();
    try {
        LoadPngToImageList(holidayPictures, images_, Qt::white);
    } catch (const ImageLoadError&) {
        // Lines are shown without their pictures.
    }
    CreateGrid();
    // Observing starts once the header and the grid exist, since a change notice may draw on the
    // grid. Refresh then makes the first fill, which needs the labels, the year box and the month
    // list as well.
    db_.AddObserver(*this);
    Refresh();
}

CalendarPage::~CalendarPage()
{
    // Without this the database would go on notifying a page that no longer exists.
    db_.RemoveObserver(*this);
}

void CalendarPage::CreateHeader()
{
    auto* header = new QWidget(this);
    header->setFixedHeight(42);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(6, 2, 6, 2);
    lblDate_ = NewHeaderLabel(header);
    lblLunarDate_ = NewHeaderLabel(header);
    row->addWidget(lblDate_);
    row->addSpacing(16);
    row->addWidget(lblLunarDate_);
    row->addStretch(1);
    // Each call appends one button to the row, so the order of the calls below, mixed with the
    // year and month boxes, is the order on screen.
    const auto addButton = [this, header, row](const char* name, const char* text, const char* hint,
                                               void (CalendarPage::*step)()) {
        auto* action = new QAction(QString::fromUtf8(text), this);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(QString::fromUtf8(hint));
        connect(action, &QAction::triggered, this, step);
        auto* button = new QToolButton(header);
        button->setDefaultAction(action);
        row->addWidget(button);
    };
    addButton("actCal_PrevYear", "<<", "转到上一年", &CalendarPage::PrevYear);
    addButton("actCal_PrevMonth", "<", "转到上一月", &CalendarPage::PrevMonth);
    addButton("actCal_GotoToday", "今日", "转到今日", &CalendarPage::GotoToday);
    seYear_ = new QSpinBox(header);
    seYear_->setObjectName(QStringLiteral("seYear"));
    seYear_->setRange(1, 9998);
    // Without keyboard tracking the box reports a typed year only when the entry is finished.
    // Typing 2024 would otherwise move the grid to the years 2, 20 and 202 on the way, refilling
    // the lists each time.
    seYear_->setKeyboardTracking(false);
    connect(seYear_, &QSpinBox::valueChanged, this, &CalendarPage::SelectYear);
    row->addWidget(seYear_);
    row->addWidget(new QLabel(QStringLiteral("年"), header));
    cbbMonth_ = new QComboBox(header);
    cbbMonth_->setObjectName(QStringLiteral("cbbMonth"));
    for (const char* name : kMonthNames)
        cbbMonth_->addItem(QString::fromUtf8(name));
    // activated is raised by the user's choice and not by setCurrentIndex, so SyncNavigation can
    // set the month without coming back here. The list counts from 0, the grid's months from 1.
    connect(cbbMonth_, &QComboBox::activated, this, [this](int index) { SelectMonth(index + 1); });
    row->addWidget(cbbMonth_);
    addButton("actCal_NextMonth", ">", "转到下一月", &CalendarPage::NextMonth);
    addButton("actCal_NextYear", ">>", "转到下一年", &CalendarPage::NextYear);
    layout()->addWidget(header);
}

void CalendarPage::CreateGrid()
{
    cal_ = new TlkCalendar(this);
    cal_->setObjectName(QStringLiteral("cal"));
    cal_->SetImageList(&images_);
    cal_->SetCalStartOfWeek(0);
    layout()->addWidget(cal_);
    // Connected after the grid has been set up, so nothing above can start a fill; the
    // constructor's Refresh does the first one.
    connect(cal_, &TlkCalendar::changed, this, &CalendarPage::DateMoved);
    connect(cal_, &TlkCalendar::cellSelected, this, [this] { ShowDateLabels(cal_->Date()); });
    // The editors these open run once the grid's mouse handler has returned: the grid is laid out anew while
    // they run, and the page may be taken down.
    connect(cal_, &TlkCalendar::cellDoubleClicked, this, &CalendarPage::NewReminderOnSelectedDay,
            Qt::QueuedConnection);
    connect(cal_, &TlkCalendar::anchorClicked, this, &CalendarPage::OpenLink, Qt::QueuedConnection);
    cal_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(this);
    QAction* newReminder = menu->addAction(QStringLiteral("新提醒"));
    connect(newReminder, &QAction::triggered, this, &CalendarPage::NewReminderOnSelectedDay);
    connect(cal_, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint& point) {
        // The menu's command works on the grid's selected date, so the cell under the pointer is
        // selected before the menu opens. A point outside the cells, or a cell that cannot be
        // selected, gets no menu.
        const std::optional<CalendarCell> cell = cal_->Geometry().CellAt(point);
        if (cell && cal_->SelectDayCell(cell->Column, cell->Row))
            menu->popup(cal_->mapToGlobal(point));
    });
}

void CalendarPage::SetOptions(const CalendarPageOptions& options)
{
    options_ = options;
    FillDataLists();
}

void CalendarPage::SetColours(const TCalendarColours& colours)
{
    // The present colours serve both as the starting point and as the fallback for each value, so
    // one unreadable setting leaves the others in effect. The user's Remind colour is the one the
    // grid calls Other.
    TlkCalendarColors colors = cal_->Colors();
    colors.Today = StringToColorDef(colours.Today, colors.Today);
    colors.Saturday = StringToColorDef(colours.Saturday, colors.Saturday);
    colors.Sunday = StringToColorDef(colours.Sunday, colors.Sunday);
    colors.Solar = StringToColorDef(colours.Solar, colors.Solar);
    colors.Lunar = StringToColorDef(colours.Lunar, colors.Lunar);
    colors.Other = StringToColorDef(colours.Remind, colors.Other);
    cal_->SetColors(colors);
}

void CalendarPage::PrevYear()
{
    cal_->PrevYear();
}

void CalendarPage::NextYear()
{
    cal_->NextYear();
}

void CalendarPage::PrevMonth()
{
    cal_->PrevMonth();
}

void CalendarPage::NextMonth()
{
    cal_->NextMonth();
}

void CalendarPage::GotoToday()
{
    cal_->GotoDate(Today());
}

void CalendarPage::GotoDate(TDateTime date)
{
    cal_->GotoDate(date);
}

void CalendarPage::SelectMonth(int month)
{
    cal_->SetCalMonth(month);
}

void CalendarPage::SelectYear(int year)
{
    cal_->SetCalYear(year);
}

void CalendarPage::DateMoved()
{
    FillDataLists();
    SyncNavigation();
    ShowDateLabels(cal_->Date());
}

void CalendarPage::Refresh()
{
    // Holidays are reloaded only here, not when the grid moves: DateMoved refills just the
    // reminder and diary lists.
    FillHolidayLists();
    DateMoved();
}

void CalendarPage::FillHolidayLists()
{
    StringList solar;
    StringList lunar;
    SplitHolidayLists(g_Holidays, solar, lunar);
    cal_->SetHoliday_Solar(solar);
    cal_->SetHoliday_Lunar(lunar);
}

void CalendarPage::FillDataLists()
{
    FillReminderLines();
    StringList daybooks;
    // The switch is passed negated. With diary lines turned off the list is still fetched and
    // handed to the grid, because the days' counts have to remain.
    db_.MonthDaybooks(daybooks, !options_.ShowDaybooks, cal_->Date());
    cal_->SetDayBook_List(daybooks);
}

void CalendarPage::FillReminderLines()
{
    const std::optional<CalendarMonth> month = CalendarMonthOf(cal_->CalYear(), cal_->CalMonth());
    // Dropping shownMonth_ as well as the lines makes ShowChangedReminderDays return early until a
    // later fill has a month again.
    if (!month || !db_.IsOpen()) {
        shownMonth_.reset();
        cal_->SetHoliday_Other({});
        return;
    }
    shownMonth_ = months_.Show(*month);
    // With reminders shown the grid gets the month object itself as its source; with them hidden
    // it gets a list made from it. ShowChangedReminderDays must follow the same split.
    if (options_.ShowReminders) {
        cal_->SetHoliday_OtherSource(shownMonth_);
    } else {
        cal_->SetHoliday_Other(shownMonth_->Lines(true));
    }
}

void CalendarPage::ShowChangedReminderDays(MonthDays days)
{
    if (shownMonth_ == nullptr || days == 0) {
        return;
    }
    // A grid that draws from the month object only needs to be told which days changed. The list
    // used when reminders are hidden was made at the last fill, so it has to be made again whole.
    if (options_.ShowReminders) {
        cal_->OtherDaysChanged(DaysOf(days));
    } else {
        cal_->SetHoliday_Other(shownMonth_->Lines(true));
    }
}

void CalendarPage::SyncNavigation()
{
    // setValue would raise valueChanged and call SelectYear, sending the grid a move while it is
    // still reporting the last one. The blocker ends that loop and lifts itself when the method
    // returns.
    const QSignalBlocker blockYear(seYear_);
    seYear_->setValue(cal_->CalYear());
    cbbMonth_->setCurrentIndex(cal_->CalMonth() - 1);
}

void CalendarPage::ShowDateLabels(TDateTime date)
{
    lblDate_->setText(CalendarDateText(date));
    lblLunarDate_->setText(CalendarLunarDateText(date));
}

void CalendarPage::OpenLink(const QString& url)
{
    // The first matching name decides: a link with both names opens the reminder. A DAYBOOKID
    // whose date cannot be read does nothing, and is not passed on as another link.
    if (const std::optional<std::string> id = LinkValue(url, "ID")) {
        OpenReminder(*id);
    } else if (const std::optional<std::string> diary = LinkValue(url, "DAYBOOKID")) {
        if (const std::optional<TDateTime> date = DiaryDate(*diary))
            emit diaryRequested(*date);
    } else if (!url.isEmpty()) {
        emit otherLinkClicked(url);
    }
}

void CalendarPage::OpenReminder(const std::string& idText)
{
    const auto notFound = [] { MsnMsgWarning(QString::fromUtf8(SRecordNotFound)); };
    // A malformed number and a failed read end in the same message, so the user sees one answer
    // for any link that leads nowhere.
    const std::optional<int32_t> id = ParseId(idText);
    if (!id) {
        notFound();
        return;
    }
    TScheduleInfo info;
    try {
        db_.Reminders().ReadReminderById(*id, info);
    } catch (const std::exception&) {
        notFound();
        return;
    }
    // The gate judges the reminder as just read from the database, which is why reading comes
    // first. A refusal ends quietly here; otherwise the editor is given only the ID.
    if (!gate_.MayOpen(info))
        return;
    EditReminder(this, db_, actions_, info.ID);
}

void CalendarPage::NewReminderOnSelectedDay()
{
    // A reminder of the root group on the chosen day, switched on and shown in the calendar.
    TScheduleInfo info;
    // The defaults go in first, since filling them in later could overwrite the group and the day
    // chosen below.
    InitScheduleInfo(info);
    info.Parent = static_cast<uint32_t>(kRootGroupId);
    info.StartTime = DateOf(cal_->Date());
    NewReminderFrom(this, db_, actions_, info);
}

void CalendarPage::RemindersSaved(const std::vector<TScheduleInfo>& infos)
{
    // The cache takes in the change before anything is drawn, and its answer names the days to
    // redraw. Saved must therefore be called even when no month is shown, or kept months would go
    // stale.
    ShowChangedReminderDays(months_.Saved(infos));
}

void CalendarPage::RemindersDeleted(const std::vector<int32_t>& ids)
{
    ShowChangedReminderDays(months_.Deleted(ids));
}

void CalendarPage::RecycleBinChanged(bool) {}

// Groups do not decide which reminders the calendar lists; the reminders a group took with it are
// reported as deleted.
void CalendarPage::GroupsChanged() {}

} // namespace almanest
