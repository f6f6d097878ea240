// The calendar page of the main window: the month grid with a header of the date in both calendars and a
// bar to move by year and month. It fills the grid's day lists from the user's data (the month's
// reminders, the year's diary pages, the loaded holidays) and refills them whenever the grid moves. The
// months of reminder lines are kept: a change of reminders redraws only the days of the shown month it
// touches. A reminder link opens the reminder editor; diary and other links are handed on.
#pragma once

#include "foundation/calendar/DateTime.h"
#include "store/accounts/UserSettings.h"
#include "store/reminders/CalendarMonthCache.h"
#include "store/reminders/RemindDBObserver.h"
#include "ui/groups/GroupPasswordGate.h"
#include "ui/widgets/ImageList.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QSpinBox;

namespace almanest {

class TActionManager;
class TRemindDB;
class TlkCalendar;

// What the grid shows of the user's data ([system] ShowCalRemind and ShowCalDaybook of the program's
// settings); off leaves the lines out but keeps the days' counts.
struct CalendarPageOptions {
    bool ShowReminders = true;
    bool ShowDaybooks = true;
};

// The two header texts of a date: the long date with its weekday ("2024年2月10日 星期六") and the lunar
// date ("农历 甲辰年(龙) 正月春节").
QString CalendarDateText(TDateTime date);
QString CalendarLunarDateText(TDateTime date);

class CalendarPage : public QWidget, private IRemindDBObserver {
    Q_OBJECT

public:
    // `holidayPictures` is the picture strip of the lines' Icon values (none shown when it is missing).
    CalendarPage(TRemindDB& db, TActionManager& actions, const QString& holidayPictures,
                 QWidget* parent = nullptr);
    ~CalendarPage() override;

    void SetOptions(const CalendarPageOptions& options);
    // The colours of the user's [Calendar] section; unreadable values keep the grid's defaults.
    void SetColours(const TCalendarColours& colours);
    // Who answers a protected reminder's password (the program's prompt unless replaced, e.g. by tests).
    void SetPasswordAsker(PasswordAsker asker) { gate_.SetAsker(std::move(asker)); }

    TlkCalendar& Grid() const { return *cal_; }
    const ImageList& HolidayImages() const { return images_; }
    QLabel* DateLabel() const { return lblDate_; }
    QLabel* LunarDateLabel() const { return lblLunarDate_; }
    QSpinBox* YearEdit() const { return seYear_; }
    QComboBox* MonthCombo() const { return cbbMonth_; }

    // Navigation: each refills the day lists of the new month and year and updates the bar.
    void PrevYear();
    void NextYear();
    void PrevMonth();
    void NextMonth();
    void GotoToday();
    void GotoDate(TDateTime date);
    void SelectMonth(int month);
    void SelectYear(int year);

    // The header's two date labels.
    void ShowDateLabels(TDateTime date);
    // Refills every day list (holidays from g_Holidays) for the grid's month; the reminder lines of a month
    // already read are kept, since every change of the reminders reaches them.
    void Refresh();
    // What a click on a line's link does: "ID=n" opens reminder n in the editor (after its password), a
    // "DAYBOOKID=YYYYMMDD" raises diaryRequested, any other link raises otherLinkClicked. A reminder opens
    // only after its own password and then its locked group's password (GroupPasswordGate::MayOpen).
    void OpenLink(const QString& url);
    // The editor for a new reminder starting on the grid's date.
    void NewReminderOnSelectedDay();

signals:
    void diaryRequested(TDateTime date);
    void otherLinkClicked(const QString& url);

private:
    void CreateHeader();
    void CreateGrid();
    void DateMoved();
    void FillDataLists();
    void FillReminderLines();
    void ShowChangedReminderDays(MonthDays days);
    void FillHolidayLists();
    void SyncNavigation();
    void OpenReminder(const std::string& idText);
    // IRemindDBObserver: changed reminders redraw the days they touch.
    void RemindersSaved(const std::vector<TScheduleInfo>& infos) override;
    void RemindersDeleted(const std::vector<int32_t>& ids) override;
    void RecycleBinChanged(bool holdsReminders) override;
    void GroupsChanged() override;

    TRemindDB& db_;
    TActionManager& actions_;
    GroupPasswordGate gate_;
    ImageList images_{16, 16};
    CalendarPageOptions options_;
    CalendarMonthCache months_;
    std::shared_ptr<const CalendarMonthReminders> shownMonth_;
    TlkCalendar* cal_ = nullptr;
    QLabel* lblDate_ = nullptr;
    QLabel* lblLunarDate_ = nullptr;
    QSpinBox* seYear_ = nullptr;
    QComboBox* cbbMonth_ = nullptr;
};

} // namespace almanest
