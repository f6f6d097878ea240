// The main window's today page: made with the window, filled from the session's data, the holiday lines,
// the diary titles and the forecast cache, and its links answered by the reminder editor, the holiday
// editor, the diary page and the weather page of the maker's web service in the desktop's browser.
#include "foundation/text/StringRoutines.h"
#include "platform/processes/DesktopUrlOpener.h"
#include "store/accounts/SessionPaths.h"
#include "store/holidays/Holidays.h"
#include "ui/calendar/CalendarPage.h"
#include "ui/editor/ReminderEditor.h"
#include "ui/groups/GroupPasswordGate.h"
#include "ui/holidays/HolidayEditor.h"
#include "ui/importexport/WebServiceAddress.h"
#include "ui/main/MainWindow.h"
#include "ui/today/TodayPage.h"
#include "weather/WeatherIconFile.h"
#include "weather/WeatherInfo.h"
#include "weather/WeatherInfoFile.h"
#include "weather/WeatherSettings.h"

#include <QStackedWidget>
#include <exception>

namespace almanest {

namespace {

constexpr char kRecordNotFound[] = "没有找到指定的记录！";

} // namespace

TodayPage* TFrmAlmanest3::TodayPageWidget() const
{
    return todayPage_;
}

QWidget* TFrmAlmanest3::NewTodayPage()
{
    auto* page = new TodayPage(pages_);
    page->setObjectName(QStringLiteral("page%1").arg(mpToday));
    todayPage_ = page;
    connect(page, &TodayPage::reminderActivated, this,
            [this](const QString& caption) { OpenTodayReminder(caption.toStdString()); });
    connect(page, &TodayPage::holidayActivated, this,
            [this](const QString& caption) { EditTodayHoliday(caption.toStdString()); });
    connect(page, &TodayPage::weatherActivated, this,
            [this](const QString& caption) { OpenWeatherServicePage(caption.toStdString()); });
    connect(page, &TodayPage::diaryActivated, this, [this](TDateTime day) {
        OpenDiaryDay(day);
        emit diaryDayRequested(day);
    });
    UpdateTodayPageSources();
    page->SetTitle(TodayPageTitle(Today()));
    page->ShowWeatherForecastByHour();
    return page;
}

void TFrmAlmanest3::UpdateTodayPageSources()
{
    const TWeatherSettings weather = ReadWeatherSettings();
    todayPage_->SetSources(
        {db_.get(),
         &g_Holidays,
         g_DaybookPath,
         {WeatherInfoFile(), TodayWeatherIconFolder(), g_WeatherInfo.City.CityName, weather.OnlyShowOneDay}});
}

void TFrmAlmanest3::RefreshTodayPage()
{
    UpdateTodayPageSources();
    todayPage_->SetTitle(TodayPageTitle(Today()));
    todayPage_->RefreshTodayPage();
}

void TFrmAlmanest3::ShowWeatherForecast(int kind)
{
    UpdateTodayPageSources();
    todayPage_->ShowWeatherForecast(kind);
}

void TFrmAlmanest3::OpenTodayReminder(const std::string& caption)
{
    TScheduleInfo info;
    try {
        db_->Reminders().ReadReminderByCaption(caption, info);
    } catch (const std::exception&) {
        services_.Messages.MsnMsgError(kRecordNotFound);
        return;
    }
    if (!GroupPasswordGate(*db_, PasswordPromptAsker(services_.ReminderPassword)).MayOpen(info))
        return;
    if (EditReminder(this, *db_, manager_, info.ID))
        RefreshActivePage();
}

void TFrmAlmanest3::EditTodayHoliday(const std::string& caption)
{
    // A caption with an anniversary is no holiday's name: nothing happens.
    const auto index = HolidayStateIndex(g_HolidayStates, caption);
    if (!index || *index >= g_Holidays.Count())
        return;
    try {
        std::string line = g_Holidays.Text(*index);
        std::string stateLine;
        const std::string& state = g_HolidayStates.Text(*index);
        const bool enabled = state.substr(state.find('=') + 1) != "0";
        // The calendar page's pictures, so that the holiday's own picture is offered and kept.
        const CalendarPage* calendar = CalendarPageWidget();
        const ImageList* images = calendar != nullptr ? &calendar->HolidayImages() : nullptr;
        if (!EditHoliday(line, enabled, this, images, stateLine))
            return;
        g_Holidays[*index].Text = line;
        g_HolidayStates[*index].Text = stateLine;
        // Kept in the file as well, so that the change outlives the program run.
        if (!g_UserPath.empty() && !SaveHolidays(g_UserPath))
            services_.Messages.MsnMsgError("保存节日失败！");
    } catch (const std::exception&) {
        services_.Messages.MsnMsgError(kRecordNotFound);
        return;
    }
    todayPage_->ShowTodayHolidays();
}

void TFrmAlmanest3::OpenWeatherServicePage(const std::string& caption)
{
    if (IsBlank(caption))
        return;
    if (!OpenUrlOnDesktop(WeatherPageUrl(ReadWebServiceSettings())))
        services_.Messages.MsnMsgError(kRecordNotFound);
}

} // namespace almanest
