// The today page: the user's day at a glance, rebuilt from its sources on every refresh: the weather of the
// forecast cache, today's reminders, today's holidays, the title of today's diary page and the overdue
// reminders; between refreshes the reminder section follows the store's changes. Each entry is a link; the
// page only reports which one was clicked. Entries that do not fit scroll.
#pragma once

#include "foundation/text/StringList.h"
#include "ui/today/TodayPageItems.h"

#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace almanest {

// The today page's title: the long date and weekday, then the lunar year's stem and branch, its animal and
// the lunar month and day ("2024年2月10日 星期六    农历 甲辰年(龙) 正月初一").
QString TodayPageTitle(TDateTime date);

class TRemindDB;

// Where the page takes its entries from; all of it outlives the page.
struct TodayPageSources {
    TRemindDB* Db = nullptr;              // none, or not open: no reminders
    const StringList* Holidays = nullptr; // the holiday lines (solar and lunar)
    std::filesystem::path DaybookFolder;  // the diary folder holding "bookTitle.ini"
    TodayWeatherSource Weather;
};

class TodayPage : public QWidget {
    Q_OBJECT

public:
    enum Section { Remind, LaterRemind, Note, Holiday, Weather };

    explicit TodayPage(QWidget* parent = nullptr);

    void SetSources(TodayPageSources sources) { sources_ = std::move(sources); }
    void SetTitle(const QString& title);

    // Rebuilds every section: reminders, overdue reminders, holidays, diary title, weather.
    void RefreshTodayPage();
    void ShowTodayReminders();
    void ShowOverdueReminders();
    // Reminders were saved, deleted or fired: the reminder section follows once in the next event-loop turn
    // however many notices came; a hidden page does it when it shows again.
    void FollowReminderChanges();
    void ShowTodayHolidays();
    void ShowTodayDaybookTitle();
    // The weather with the day pictures from 05:00 to 18:59, else with the night pictures.
    void ShowWeatherForecastByHour();
    // The weather section from the cache: iconSet 0 the day pictures, else the night pictures.
    void ShowWeatherForecast(int iconSet);

    // Today only, or all the days the cache holds; toggled by a click on the weather caption.
    bool IsWeatherCollapsed() const { return weatherCollapsed_; }

    // The entries of a section as shown, and one of them by caption (none when absent).
    QStringList Items(Section section) const;
    QPushButton* Item(Section section, const QString& caption) const;
    QPushButton* WeatherCaption() const { return weatherCaption_; }

signals:
    void reminderActivated(const QString& caption);
    void holidayActivated(const QString& caption);
    // The day whose diary title the page shows.
    void diaryActivated(TDateTime day);
    void weatherActivated(const QString& caption);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* NewGroup(QWidget& content, QVBoxLayout& column, const QString& caption, Section section);
    // Removes the section's links from the one at `first` on (0: all of them).
    void RemoveTodayItemsFrom(Section section, int first);
    // Shows the captions in the section's links, keeping the links already there; blank ones are left out.
    void ShowTodayItems(Section section, const std::vector<std::string>& captions);
    // A blank caption adds nothing.
    QPushButton* AddTodayItem(const std::string& caption, Section section);
    void AddWeatherItem(const TodayWeatherItem& item, int iconSet);
    void ItemClicked(Section section, const QString& caption);

    TodayPageSources sources_;
    QLabel* title_ = nullptr;
    QPushButton* weatherCaption_ = nullptr;
    std::vector<QVBoxLayout*> groups_;
    bool weatherCollapsed_ = false;
    TDateTime diaryDay_ = 0;
    bool remindersStale_ = false;
    bool remindersRefreshPending_ = false;
};

} // namespace almanest
