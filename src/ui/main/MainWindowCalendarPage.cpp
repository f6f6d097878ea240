// The main window's calendar page for the session: the user's holidays loaded at log-on, the page embedded
// when first shown or needed, with the user's colours and the program's visibility settings, its links and
// the holiday manager answered by the window (holidays turned into reminders of a chosen group), and the page
// taken down before the data closes.
#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniKeys.h"
#include "store/accounts/SessionPaths.h"
#include "store/holidays/Holidays.h"
#include "ui/calendar/CalendarGrid.h"
#include "ui/calendar/CalendarPage.h"
#include "ui/holidays/HolidayGroupDialog.h"
#include "ui/holidays/HolidayManagerDialog.h"
#include "ui/main/MainWindow.h"
#include "ui/reminderlist/GroupTreeView.h"
#include "ui/reminderlist/ReminderListPage.h"
#include "ui/today/TodayPage.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QStackedWidget>

namespace almanest {

void TFrmAlmanest3::LoadUserHolidays()
{
    const HolidayLoadReport report = LoadHolidays(g_UserPath, g_AppPath);
    for (const std::string& problem : report.Problems)
        services_.Log.Error(problem);
}

CalendarPage* TFrmAlmanest3::CalendarPageWidget()
{
    if (calendarPage_ == nullptr && IsUserDataOpen())
        EmbedCalendarPage();
    return calendarPage_;
}

void TFrmAlmanest3::EmbedCalendarPage()
{
    auto* page = new CalendarPage(*db_, manager_, QString::fromStdString(g_AppPath + "Res/TB_Holidays.png"));
    ApplyCalendarSettings(*page);
    // The diary page opens the day's page once it is there; until then the link shows the diary page.
    connect(page, &CalendarPage::diaryRequested, this, &TFrmAlmanest3::OpenDiaryDay);
    SwapCalendarPage(page);
    calendarPage_ = page;
}

void TFrmAlmanest3::actTools_HolidaysExecute()
{
    CalendarPage* page = CalendarPageWidget();
    if (page == nullptr)
        return;
    HolidayManagerContext context;
    context.userFolder = g_UserPath;
    context.images = &page->HolidayImages();
    context.holidaysSaved = [this] {
        RefreshCalendarPage();
        todayPage_->ShowTodayHolidays();
    };
    context.addToReminders = [this](const std::vector<std::string>& lines) { AddHolidaysToReminders(lines); };
    ShowHolidayManager(context, this);
}

void TFrmAlmanest3::ApplyCalendarSettings(CalendarPage& page) const
{
    page.SetOptions(
        {IniReadBool("system", "ShowCalRemind", true), IniReadBool("system", "ShowCalDaybook", true)});
    page.SetColours(settings_.Colours);
}

void TFrmAlmanest3::AddHolidaysToReminders(const std::vector<std::string>& lines)
{
    // The group dialog lists the groups of the list page's tree.
    if (RemindListPage() == nullptr)
        return;
    int groupId = 0;
    if (!SelectHolidayGroup(*RemindListPage()->tree(), QApplication::activeModalWidget(), groupId))
        return;
    AddHolidaysToReminderList(QApplication::activeModalWidget(), *db_, static_cast<uint32_t>(groupId), lines,
                              [this] { RefreshActivePage(); });
}

void TFrmAlmanest3::RemoveCalendarPage()
{
    if (calendarPage_ == nullptr)
        return;
    // The page goes at once, and its store observers with it. The session may end while an editor opened
    // from one of its links runs (the tray's "退出程序"): that editor goes with the page, which its runner
    // allows for.
    SwapCalendarPage(NewPagePlaceholder(mpCalendar)).reset();
}

std::unique_ptr<QWidget> TFrmAlmanest3::SwapCalendarPage(QWidget* page)
{
    std::unique_ptr<QWidget> old(pages_->widget(mpCalendar));
    const bool active = ActivePage() == mpCalendar;
    pages_->insertWidget(mpCalendar, page);
    pages_->removeWidget(old.get());
    old->setParent(nullptr);
    if (active)
        pages_->setCurrentIndex(mpCalendar);
    return old;
}

void TFrmAlmanest3::RefreshCalendarPage()
{
    if (CalendarPage* page = CalendarPageWidget())
        page->Refresh();
}

void TFrmAlmanest3::ShowCalendarDateLabels(TDateTime date)
{
    if (calendarPage_ != nullptr)
        calendarPage_->ShowDateLabels(date);
}

void TFrmAlmanest3::GotoCalendarDate(TDateTime date)
{
    if (calendarPage_ != nullptr)
        calendarPage_->GotoDate(date);
}

} // namespace almanest
