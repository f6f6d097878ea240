// The today page: sections of links rebuilt from the data layer, the holiday lines, the diary titles and
// the forecast cache.
#include "ui/today/TodayPage.h"

#include "foundation/calendar/DateArithmetic.h"
#include "foundation/calendar/DateTime.h"
#include "foundation/calendar/LunarCalendar.h"
#include "store/diary/DiaryTitles.h"
#include "store/holidays/Holidays.h"
#include "store/reminders/RemindDB.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <memory>

namespace almanest {

namespace {

// Groups start this far below the one before.
constexpr int kGroupSpacing = 9;
constexpr char kItemProperty[] = "todaySection";
// The text an item shows, as it was given (the button's own text doubles every "&").
constexpr char kCaptionProperty[] = "todayCaption";

QString Qs(const std::string& text)
{
    // fromStdString decodes UTF-8, so the texts of the sources have to be UTF-8.
    return QString::fromStdString(text);
}

// Shows the caption as it stands: "&" marks no shortcut.
void SetLinkCaption(QPushButton& link, const QString& caption)
{
    // "R&D" is set as "R&&D" and drawn as "R&D". The property keeps "R&D", which is what Items,
    // Item and the click signals work with.
    link.setText(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    link.setProperty(kCaptionProperty, caption);
}

// A flat link button showing the caption.
QPushButton* NewLink(const QString& caption, QWidget* parent)
{
    auto* link = new QPushButton(parent);
    SetLinkCaption(*link, caption);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; padding: 2px; }"
                                       "QPushButton:hover { color: #0050c0; text-decoration: underline; }"));
    return link;
}

} // namespace

// Builds only the frame: two columns of groups that hold nothing but their captions. The entries
// come from the Show methods, which read the sources given to SetSources.
TodayPage::TodayPage(QWidget* parent) : QWidget(parent)
{
    auto* page = new QVBoxLayout(this);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("dxliTitleDate"));
    title_->setStyleSheet(QStringLiteral("font-weight: bold; color: #204080; padding: 4px;"));
    auto* caption = new QLabel(QStringLiteral("Almanest 今日"), this);
    caption->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold; color: #204080;"));
    page->addWidget(caption);
    page->addWidget(title_);

    // However many entries the sections hold, they keep their height and the page scrolls.
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("sbToday"));
    scroller->setFrameShape(QFrame::NoFrame);
    // The content takes the width of the visible area, so long sections need only the vertical
    // scroll bar.
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroller);
    scroller->setWidget(content);
    page->addWidget(scroller, 1);
    auto* columns = new QHBoxLayout(content);
    columns->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    left->setSpacing(kGroupSpacing);
    right->setSpacing(kGroupSpacing);
    columns->addLayout(left, 1);
    auto* divider = new QFrame(content);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    columns->addWidget(divider);
    columns->addLayout(right, 1);

    // Indexed by Section, whose last value is Weather: 4 + 1 = 5 slots. The Show methods use a
    // slot without checking it, so a new section needs both room here and a NewGroup call. The
    // order of the calls below sets only the place on the page.
    groups_.resize(Weather + 1);
    groups_[Weather] = NewGroup(*content, *left, QStringLiteral("⊿天气预报→"), Weather);
    groups_[Remind] = NewGroup(*content, *left, QStringLiteral("今日提醒"), Remind);
    groups_[Holiday] = NewGroup(*content, *right, QStringLiteral("节日"), Holiday);
    groups_[Note] = NewGroup(*content, *right, QStringLiteral("日记"), Note);
    groups_[LaterRemind] = NewGroup(*content, *right, QStringLiteral("过期提醒"), LaterRemind);
    // The stretch takes up the spare height, so that the groups stay together at the top of their
    // column.
    left->addStretch(1);
    right->addStretch(1);
}

// Returns the layout inside the new frame. Its entry 0 is the caption and the links start at index
// 1; the methods that fill, clear or search a section count on this.
QVBoxLayout* TodayPage::NewGroup(QWidget& content, QVBoxLayout& column, const QString& caption,
                                 Section section)
{
    auto* group = new QFrame(&content);
    group->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(group);
    layout->setSpacing(0);
    if (section == Weather) {
        weatherCaption_ = NewLink(caption, group);
        weatherCaption_->setObjectName(QStringLiteral("dxlgWeather"));
        weatherCaption_->setStyleSheet(weatherCaption_->styleSheet() +
                                       QStringLiteral("QPushButton { font-weight: bold; }"));
        connect(weatherCaption_, &QPushButton::clicked, this, [this] {
            // This click can rebuild the section directly, unlike those of the entries: the
            // rebuild leaves entry 0, the button being clicked, in place.
            weatherCollapsed_ = !weatherCollapsed_;
            ShowWeatherForecastByHour();
        });
        layout->addWidget(weatherCaption_);
    } else {
        auto* label = new QLabel(caption, group);
        label->setStyleSheet(QStringLiteral("font-weight: bold; color: #204080;"));
        layout->addWidget(label);
    }
    column.addWidget(group);
    return layout;
}

void TodayPage::SetTitle(const QString& title)
{
    title_->setText(title);
}

void TodayPage::RefreshTodayPage()
{
    ShowTodayReminders();
    ShowOverdueReminders();
    ShowTodayHolidays();
    ShowTodayDaybookTitle();
    ShowWeatherForecastByHour();
}

void TodayPage::FollowReminderChanges()
{
    // A hidden page only notes that it is out of date; showEvent does the reading later.
    if (!isVisible()) {
        remindersStale_ = true;
        return;
    }
    if (remindersRefreshPending_)
        return;
    // One flag gathers a burst: ten notices in the same turn start one timer and cause one
    // reading. The timer is bound to the page, so it does not fire after the page is destroyed.
    remindersRefreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the reading, so that a notice arriving during it starts a new turn and is
        // not lost.
        remindersRefreshPending_ = false;
        ShowTodayReminders();
    });
}

void TodayPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the section of today's reminders catches up here; the other sections wait for their own
    // refresh.
    if (remindersStale_)
        ShowTodayReminders();
}

void TodayPage::RemoveTodayItemsFrom(Section section, int first)
{
    // The first entry of a group is its caption.
    QVBoxLayout& group = *groups_[section];
    // With three links the count is 4; first = 1 removes indexes 3 and 2 and stops at a count of
    // 2, leaving the caption and one link. Going from the end keeps the remaining indexes
    // unchanged.
    while (group.count() > first + 1) {
        // takeAt hands over the layout item, which does not own its widget, so the two are deleted
        // separately.
        std::unique_ptr<QLayoutItem> item(group.takeAt(group.count() - 1));
        delete item->widget();
    }
}

void TodayPage::ShowTodayItems(Section section, const std::vector<std::string>& captions)
{
    // The links already there take the new captions: making a link costs far more than changing its text.
    QVBoxLayout& group = *groups_[section];
    // Counts the links in use, not the captions read, so a blank caption leaves no gap. With three
    // links and the captions "A", "" and "B", the first two links become "A" and "B", and the
    // final call removes the third.
    int shown = 0;
    for (const std::string& caption : captions) {
        const QString text = Qs(caption);
        if (text.trimmed().isEmpty())
            continue;
        if (shown + 1 < group.count())
            SetLinkCaption(*qobject_cast<QPushButton*>(group.itemAt(shown + 1)->widget()), text);
        else
            AddTodayItem(caption, section);
        ++shown;
    }
    RemoveTodayItemsFrom(section, shown);
}

QPushButton* TodayPage::AddTodayItem(const std::string& caption, Section section)
{
    const QString text = Qs(caption);
    if (text.trimmed().isEmpty())
        return nullptr;
    QVBoxLayout& group = *groups_[section];
    auto* link = NewLink(text, group.parentWidget());
    link->setProperty(kItemProperty, section);
    // What a link opens (an editor, a dialog) runs once the click has returned: the links are laid out anew
    // while it runs.
    connect(link, &QPushButton::clicked, this, [this, section, link] {
        // The caption is read from the link during the click, because ShowTodayItems may have
        // changed it since the link was made. The queued part carries this copy and not the link,
        // which may be deleted before it runs.
        QMetaObject::invokeMethod(
            this,
            [this, section, caption = link->property(kCaptionProperty).toString()] {
                ItemClicked(section, caption);
            },
            Qt::QueuedConnection);
    });
    group.addWidget(link);
    return link;
}

void TodayPage::AddWeatherItem(const TodayWeatherItem& item, int iconSet)
{
    // Null for a blank caption, in which case the day's picture is left out as well.
    QPushButton* link = AddTodayItem(item.Caption, Weather);
    if (link == nullptr)
        return;
    const QPixmap picture(Qs(iconSet != 0 ? item.NightIconFile : item.DayIconFile));
    link->setIcon(picture);
    // Shows the picture at its own size instead of the style's icon size. A file that cannot be
    // loaded gives an empty picture, and the link shows its text alone.
    link->setIconSize(picture.size());
    link->setProperty("iconFile", Qs(iconSet != 0 ? item.NightIconFile : item.DayIconFile));
}

void TodayPage::ItemClicked(Section section, const QString& caption)
{
    switch (section) {
    case Remind:
    case LaterRemind:
        emit reminderActivated(caption);
        break;
    case Note:
        // Reports the day whose title is on the page, not the present one: a title shown at 23:50
        // and clicked at 00:10 still opens the earlier day.
        emit diaryActivated(diaryDay_);
        break;
    case Holiday:
        emit holidayActivated(caption);
        break;
    case Weather:
        emit weatherActivated(caption);
        break;
    }
}

void TodayPage::ShowTodayReminders()
{
    // Cleared here and not in showEvent, so that a full refresh of a hidden page also settles the
    // debt and showing it does not read again.
    remindersStale_ = false;
    std::vector<std::string> captions;
    // Without an open store the list stays empty, and ShowTodayItems then removes the links of the
    // last refresh.
    if (sources_.Db != nullptr && sources_.Db->IsOpen())
        captions = TodayReminderCaptions(sources_.Db->TodayList());
    ShowTodayItems(Remind, captions);
}

void TodayPage::ShowOverdueReminders()
{
    // Still empty if the reading throws, since the assignment is then never reached; the old links
    // go in that case too.
    std::vector<TScheduleInfo> reminders;
    if (sources_.Db != nullptr && sources_.Db->IsOpen()) {
        try {
            // An overdue reminder alerts before today and until confirmed: only those rows are read.
            reminders = sources_.Db->Reminders().ReadOverdueRemindersAlertingBefore(Today());
        } catch (const std::exception&) {
            // A table that cannot be read gives an empty section, as a closed one does.
        }
    }
    ShowTodayItems(LaterRemind, OverdueReminderCaptions(reminders, Today()));
}

void TodayPage::ShowTodayHolidays()
{
    StringList solar, lunar;
    if (sources_.Holidays != nullptr)
        SplitHolidayLists(*sources_.Holidays, solar, lunar);
    ShowTodayItems(Holiday, TodayHolidayTexts(solar, lunar, Today()));
}

void TodayPage::ShowTodayDaybookTitle()
{
    // Taken once, so that the title looked up below and the day a click reports belong together
    // even across midnight.
    diaryDay_ = Today();
    std::vector<std::string> title;
    // The title is looked up by the day as eight digits: 10 February 2024 gives "20240210". A
    // blank title leaves the section without a link.
    if (!sources_.DaybookFolder.empty())
        title.push_back(TDiaryTitles(sources_.DaybookFolder).Read(FormatDateTime("yyyymmdd", diaryDay_)));
    ShowTodayItems(Note, title);
}

void TodayPage::ShowWeatherForecastByHour()
{
    ShowWeatherForecast(WeatherIconSetAt(Now()));
}

void TodayPage::ShowWeatherForecast(int iconSet)
{
    // These links are made anew instead of going through ShowTodayItems, which changes only
    // captions and would leave the old pictures on reused links.
    RemoveTodayItemsFrom(Weather, 0);
    const TodayWeather weather = ReadTodayWeather(sources_.Weather, weatherCollapsed_, Today());
    weatherCaption_->setText(Qs(weather.GroupCaption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    for (const TodayWeatherItem& item : weather.Days)
        AddWeatherItem(item, iconSet);
}

QStringList TodayPage::Items(Section section) const
{
    // The texts come from the caption property, because the button's own text has every "&"
    // doubled.
    QStringList items;
    const QVBoxLayout& group = *groups_[section];
    for (int index = 1; index < group.count(); ++index) {
        if (const auto* link = qobject_cast<QPushButton*>(group.itemAt(index)->widget()))
            items << link->property(kCaptionProperty).toString();
    }
    return items;
}

// Gives the first match when captions repeat. The pointer holds only until the section is next
// refreshed, which may delete the link or give it another caption.
QPushButton* TodayPage::Item(Section section, const QString& caption) const
{
    const QVBoxLayout& group = *groups_[section];
    for (int index = 1; index < group.count(); ++index) {
        auto* link = qobject_cast<QPushButton*>(group.itemAt(index)->widget());
        if (link != nullptr && link->property(kCaptionProperty).toString() == caption)
            return link;
    }
    return nullptr;
}

QString TodayPageTitle(TDateTime date)
{
    // Monday comes first, to match DayOfTheWeek counting from 1 for Monday to 7 for Sunday:
    // Saturday is 6 and takes index 5.
    static const char* const kWeekdays[] = {"星期一", "星期二", "星期三", "星期四",
                                            "星期五", "星期六", "星期日"};
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    const QString animal = QString::fromStdString(GetZodiacAnimal(date)).right(1);
    // Each single arg call fills the lowest marker left, so year, month and day take %1 to %3. The
    // last call fills %4 to %8 in one pass, so a percent sign in a name is not taken for a marker.
    return QStringLiteral("%1年%2月%3日 %4    农历 %5年(%6) %7%8")
        .arg(year)
        .arg(month)
        .arg(day)
        .arg(QString::fromUtf8(kWeekdays[DayOfTheWeek(date) - 1]),
             QString::fromStdString(GetGanZhiYearName(date)), animal,
             QString::fromStdString(GetLunarMonthName(date)),
             QString::fromStdString(GetLunarDayName(date, false)));
}

} // namespace almanest
