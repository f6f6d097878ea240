// TFrmAlmanest3, the main window: created once at start-up without any user, it then holds one user's
// session at a time (settings, data, the one-second main loop) and ends it at log-off or exit. Around its
// pages stand the shell: menus, tool bar, status bar, the tray icon, hiding and showing, the hot key and the
// commands of a second instance.
#pragma once

#include "actions/ActionManager.h"
#include "actions/ActionServices.h"
#include "actions/MainLoopTick.h"
#include "actions/MainLoopWindow.h"
#include "actions/QtCallQueue.h"
#include "actions/ScheduleActionRunner.h"
#include "foundation/net/UpdateCheck.h"
#include "platform/hotkey/GlobalHotKey.h"
#include "platform/session/SystemTray.h"
#include "store/accounts/UserSettings.h"
#include "store/reminders/RemindDB.h"
#include "store/reminders/ReminderChangeListener.h"
#include "ui/accounts/UserSession.h"
#include "ui/main/RemindDBTodayList.h"
#include "ui/preferences/ActiveHotKey.h"
#include "ui/widgets/ImageList.h"
#include "weather/WeatherSettings.h"
#include "weather/WebWeatherPrefetch.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QProgressDialog;
class QStackedWidget;
class QSystemTrayIcon;
class QToolBar;

namespace almanest {

class CalendarPage;
class DiaryPage;
class ReminderListPage;
class TodayPage;
class SoundPlayer;
class TUserAccounts;
class TlkFlatHint;
class TWeatherPluginUpdate;
class TWeatherScriptRunner;
struct TWeatherScriptOutcome;

// What the window works with; every part outlives the window.
struct TMainWindowServices {
    SchemaLoader Schema;
    TActionServices Actions;
    IPasswordPrompt& ReminderPassword; // the password of a protected reminder
    IPasswordPrompt& UserPassword;     // the user's password before exit
    IPasswordPrompt& RestorePassword;  // the user's password before the hidden window shows again
    IMessageWindows& Messages;
    ILogSink& Log;
    IGlobalHotKey& HotKey;
    SoundPlayer& Player;     // stopped by "停止播放PC喇叭" and "停止播放MP3"
    const ISystemTray& Tray; // without a tray the window minimises instead of hiding
};

class TFrmAlmanest3 : public QMainWindow, public IUserSession, public IMainLoopWindow {
    Q_OBJECT

public:
    explicit TFrmAlmanest3(TMainWindowServices services, QWidget* parent = nullptr);
    ~TFrmAlmanest3() override;

    // The login that follows a log-off (without automatic login): true when a user's data was opened.
    void SetLogin(std::function<bool()> login) { login_ = std::move(login); }
    // The accounts that "帐户设置" works on.
    void SetAccounts(TUserAccounts& accounts) { accounts_ = &accounts; }
    // How the program ends (the application's quit unless replaced, e.g. by tests).
    void SetQuit(std::function<void()> quit) { quit_ = std::move(quit); }
    // Whether the machine is online (IsInternetOnline unless replaced, e.g. by tests).
    void SetOnlineTest(std::function<bool()> isOnline) { isOnline_ = std::move(isOnline); }

    // The session.
    void LoadUserSettings(const std::filesystem::path& dataFolder, const std::string& userName) override;
    void ApplyIconPosition() override;
    bool OpenUserData() override;
    void SaveUserSettings();
    void CloseUserData() override;
    void LogOff() override { actFile_LogoffExecute(); }
    // After the login at start-up: shows the window unless the user starts it hidden.
    void ShowAfterLogin();
    // The update check of start-up ([system] AutoCheckUpgrade), run once the window is up: only with a
    // download server configured; its outcome shows in the tray, and a newer version starts the update
    // program.
    void CheckForUpdateAtStart(const UpdateCheckOptions& options = {});

    // The weather plug-in (MainWindowWeather.cpp): a run of the plug-in of g_WeatherInfo for the city on a
    // worker thread; a blank code, a missing plug-in or a city or code holding ";" or "=" starts nothing. A
    // request made while a run is in progress waits for it. Success redraws the weather and merges the cache
    // file into g_WeatherInfo; a failure shows a balloon.
    void RunWeatherScript(const std::string& City, const std::string& CityCode);
    // At start-up, when the cache file is missing: RunWeatherPlugin.
    void RunWeatherScriptAtStart();
    // The weather plug-in package update (MainWindowPluginUpdate.cpp), "更新天气预报插件" with `manual`:
    // it runs on a worker while the window goes on; a manual one shows a window that says so and cancels it.
    // The outcome shows in tray balloons.
    void UpdateWeatherPlugin(bool manual);
    // The one-shot timer armed at creation (10 s) and what it does: the automatic plug-in update when
    // [WeatherInfo] SysAutoUpdateWeather is on and the machine is online.
    const QTimer& DelayedStartTimer() const { return tmrDelayedStart_; }
    void tmrDelayedStartTimer();
    // A run for the city of g_WeatherInfo; for the plug-in that expects it, the weather service's fixed page
    // is read first, once per program run.
    void RunWeatherPlugin();
    // "系统设置": the preferences dialog on the session's settings files; on OK the session uses every
    // change at once: the weather (RunWeatherPlugin), the settings read again (ReadSessionSettings), the
    // number clock shown or closed, the icon position, then the active page refreshed.
    void actTools_PreferencesExecute();

    // "注销用户": ends the session and logs in again; a cancelled login ends the program.
    void actFile_LogoffExecute();
    // "退出程序": asks the user's password when configured, then ends the program.
    void actFile_ExitExecute();
    // Ends the program as "退出程序" does, without its password: the session's data and settings are stored,
    // its windows closed, then the program's quit runs. Also what the end of the desktop session and a
    // termination signal run.
    void ExitProgram();
    // "帐户设置": the account list of the user's data folder.
    void actFile_UserSetupExecute();

    // The pages: switching checks the page's action and refreshes the page.
    void ShowPage(TMainPage page);
    TMainPage ActivePage() const;
    void RefreshActivePage();
    // The reminder list page takes the place of its placeholder; `refresh` refills it. The session embeds
    // its own list page at log-on and removes it at log-off.
    void SetRemindListPage(QWidget* page, std::function<void()> refresh);
    // The session's reminder list page; none while no user's data is open.
    ReminderListPage* RemindListPage() const;
    // The session's calendar page, made when it is first shown or asked for; none while no user's data is
    // open.
    CalendarPage* CalendarPageWidget();
    // Loads the user's Holidays.dat (copied from the program folder when missing) into g_Holidays.
    void LoadUserHolidays();

    // The today page; it lives as long as the window.
    TodayPage* TodayPageWidget() const;
    // The session's diary page, made when it is first shown or asked for; none while no user's data is open.
    DiaryPage* DaybookPage();

    // Hiding to the tray and showing again ("隐藏主窗口", "显示主窗口"). Showing asks the restore password
    // when configured and does nothing while the login dialog is open.
    void actTray_ShowMainFormExecute();
    void actTray_HideMainFormExecute();
    // The tray icon's clicks: the left button shows or hides, the right one opens the tray menu.
    void TrayIconClicked();
    void TrayIconContextMenu();
    // The tray icon's hint: the date lines of now.
    QString TrayHint() const;
    // "今日提醒": today's reminders as a tray balloon (a message window without a tray).
    void actEdit_ShowTodayRemindHintExecute();
    // A command text of a second instance: "Active Almanest V3.0 Main Form" or "Close Almanest".
    void HandleInstanceCommand(const QString& text);

    // The number clock (MainWindowNumberClock.cpp): "数字时钟" checked while a clock is open;
    // "数字时钟鼠标穿透" enabled while one is open and checked while clicks pass through it, switching that
    // on or off.
    void SyncNumberClockCommands();
    void SetNumberClockPenetrate(bool on);

    // View options.
    void SetToolbarIconSize(bool big);
    void actTools_CheckUpgradeExecute();
    // "调整日期/时间": the desktop's settings program, or a message that there is none.
    void OpenDateTimeSettings();
    // "帮助" (F1): the program's own help page in the desktop's browser.
    void OpenHelpPage();
    // "Almanest 主页": the address of [System] HomePage in the browser, or a message that none is set.
    void OpenHomePage();

    // The window's actions by name (e.g. "actGrp_Today"), menus and tool bar.
    QAction* Action(const QString& name) const;
    QMenu* TrayMenu() const { return pmTray_; }
    QToolBar* ToolBar() const { return tlbRemind_; }
    // While the window is hidden with the restore password on, its pages are covered.
    bool IsContentLocked() const { return contentLocked_; }

    // The one-second timer of the main loop (on only while a user's data is open) and one tick of it.
    const QTimer& MainTimer() const { return tmrMain_; }
    void MainTimerTick();
    // Stores the next slice of the rows a large operation of today's list moved on, and comes back in the
    // next turn of the event loop while more wait.
    void StorePendingSlice();

    TRemindDB& RemindDB() { return *db_; }
    TActionManager& ActionManager() { return manager_; }
    const TUserSettings& UserSettings() const { return settings_; }
    QSystemTrayIcon* TrayIcon() const { return trayIcon_; }
    // Shows the hints of all the program's windows.
    TlkFlatHint* FlatHint() const { return lkFlatHint1_; }
    bool IsUserDataOpen() const { return db_->IsOpen(); }

    // IMainLoopWindow
    void ShowWeatherForecast(int kind) override;
    bool IsMainFormHidden() const override;
    void HideMainForm() override;
    void ShowCalendarDateLabels(TDateTime date) override;
    int TrayIconType() const override { return settings_.TrayIconType; }
    int TrayImageIndex() const override { return trayImageIndex_; }
    void SetTrayImageIndex(int index) override;
    void RefreshRemindList();
    void GotoCalendarDate(TDateTime date) override;

signals:
    // A click on the today page's diary title: the diary page is shown and should open that day's page.
    void diaryDayRequested(TDateTime day);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Reads the user's Setting.ini into the session and puts it to use: the flags, the default actions, the
    // tray image, and the open list and calendar pages (the list refilled when ShowAllRecInRoot changed).
    // The view settings are read with `readView` (at log-on); otherwise the session's own are kept, which it
    // writes back at its end.
    void ReadSessionSettings(bool readView);
    // The tray icon where a tray holds it now or can still come and find it; nothing elsewhere, where showing
    // it would only wait in vain.
    QSystemTrayIcon* ShowableTrayIcon() const;
    // Fills the list from the program's PNG strip (a path below the program folder); a damaged strip is
    // reported and leaves the list empty.
    void LoadImageStrip(const char* file, ImageList& images);
    void CreatePages();
    void CreateStatusBar();
    QWidget* NewPagePlaceholder(TMainPage page);
    // The old page, out of the stack.
    std::unique_ptr<QWidget> ReplaceRemindListPage(QWidget* page, std::function<void()> refresh);
    // The session's list page (MainWindowListPage.cpp): made with the user's settings after the data was
    // opened, its requests answered by the editor and the action runner, and taken down before the data
    // closes, its view settings kept for saving.
    void EmbedRemindListPage();
    void RemoveRemindListPage();
    void ApplyListViewSettings(ReminderListPage& page) const;
    // The session's flags the list page works with.
    void ApplyListPageSettings(ReminderListPage& page) const;
    void StoreListViewSettings(ReminderListPage& page);
    void ConnectListPage(ReminderListPage& page);
    // The window's reminder and list commands run the page's; without a page they are disabled.
    void LinkListPageActions(ReminderListPage& page);
    void UnlinkListPageActions(ReminderListPage& page);
    void RemindersChanged();
    // The session's calendar page (MainWindowCalendarPage.cpp), embedded when first needed while the data is
    // open and taken down before it closes.
    void EmbedCalendarPage();
    // "节日管理": the holiday manager with the calendar page's pictures.
    void actTools_HolidaysExecute();
    // The session's colours and the program's options ([system] ShowCalRemind, ShowCalDaybook) on the page.
    void ApplyCalendarSettings(CalendarPage& page) const;
    void RemoveCalendarPage();
    // The holiday manager's "加入提醒列表": the chosen lines become reminders of a group the user picks.
    void AddHolidaysToReminders(const std::vector<std::string>& lines);
    std::unique_ptr<QWidget> SwapCalendarPage(QWidget* page);
    void RefreshCalendarPage();
    // The today page (MainWindowTodayPage.cpp): made with the window, its sources those of the session, its
    // reminder links open the editor and its holiday links the holiday editor.
    QWidget* NewTodayPage();
    void UpdateTodayPageSources();
    void RefreshTodayPage();
    void OpenTodayReminder(const std::string& caption);
    void EditTodayHoliday(const std::string& caption);
    // A click on a weather item: the weather page of the maker's web service in the desktop's browser.
    void OpenWeatherServicePage(const std::string& caption);
    // The weather settings the preferences wrote, as the forecast's city.
    void ApplyWeatherSettings(const TWeatherSettings& weather);
    // Shows what an import of reminders added (MainWindowShell.cpp).
    void AfterImport();
    // The group an import puts its reminders in: the group selected in the list page's tree, else 0.
    int32_t ImportTargetGroup() const;
    // The session's diary page (MainWindowDiaryPage.cpp), embedded when first needed while the data is open.
    void EmbedDiaryPage();
    // Shows the diary page with the day's page (the links of the today and calendar pages).
    void OpenDiaryDay(TDateTime day);
    void RemoveDiaryPage();
    void ReplaceDiaryPage(QWidget* page);
    void RefreshDiaryPage();
    // False when the diary is shown with unsaved changes and the user chose to stay.
    bool CanLeaveDiaryPage(TMainPage next);
    // Shell parts (MainWindowShell.cpp).
    QAction* NewAction(const QString& name, const QString& caption, const QString& hint = {});
    // A command of the user's session: disabled until a session links it to its page or dialog.
    QAction* SessionAction(const QString& name, const QString& caption, const QString& hint = {});
    // The session's commands that need no page: enabled while the user's data is open.
    void EnableSessionCommands(bool enabled);
    // The tool bar's drop-downs open at a click; "新提醒" drops down the quick reminders (null: none).
    void SetToolBarMenus(QMenu* quickRemind);
    // "错误报告" and "改进建议": the feedback mail to the support address of the program settings.
    void SendFeedbackMail(const QAction& command, const char* version, bool includeOs);
    // The update check compares with the installed version: this program's, written before each check.
    void RecordVersionForUpdateCheck() const;
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateTrayMenu();
    void ApplyViewSettings();
    void StoreViewSettings();
    // At log-on the number clock shows or closes as [View] StartShowNumberClock says.
    void ShowNumberClockAtLogOn();
    void SetHiddenState(bool hidden);
    void SetContentLocked(bool locked);
    bool AskRestorePassword();
    // A tray balloon of 15 seconds; a message window when there is no tray.
    void ShowBalloon(const QString& title, const QString& text);
    void ShowWeatherScriptOutcome(const TWeatherScriptOutcome& outcome);
    void CreateWeatherPluginUpdate();
    void ShowWeatherUpdateProgress();
    std::string CurrentUserPassword() const;
    // Saves the settings when configured, releases the hot key and closes the data.
    void EndSession();
    // Closes every window of the session but the main window: pop-ups, editors, dialogs, message windows.
    // At the end of the program they are left on the screen for the display server to remove.
    void CloseSessionWindows();
    // The main loop's failures are logged each time and shown once until a tick succeeds again.
    void ReportTickFailure(const std::string& text);

    TMainWindowServices services_;
    std::unique_ptr<TRemindDB> db_;
    TActionManager manager_;
    TQtCallQueue callQueue_;
    TScheduleActionRunner runner_;
    TRemindDBTodayList today_;
    // Saved, deleted and fired reminders reach the today page's reminder section.
    ReminderChangeListener todayPageFollower_;
    TMainLoopTick mainLoop_;
    ActiveHotKey activeHotKey_;
    QTimer tmrMain_;
    TUserSettings settings_;
    QStackedWidget* pages_ = nullptr;
    ImageList listImages_{16, 16};  // the reminder list's pictures
    ImageList groupImages_{16, 16}; // the group tree's pictures
    QPointer<ReminderListPage> listPage_;
    QPointer<CalendarPage> calendarPage_;
    TodayPage* todayPage_ = nullptr;
    QPointer<DiaryPage> diaryPage_;
    QWidget* lockedCover_ = nullptr;
    QSystemTrayIcon* trayIcon_ = nullptr;
    TlkFlatHint* lkFlatHint1_ = nullptr;
    QMenu* pmTray_ = nullptr;
    QToolBar* tlbRemind_ = nullptr;
    QActionGroup* pageActions_ = nullptr;
    QLabel* statRecordCount_ = nullptr;
    std::function<void()> remindListRefresh_;
    bool hiddenState_ = false;
    bool contentLocked_ = false;
    int trayImageIndex_ = 31;
    // Runs the weather plug-ins; destroying it stops a run in progress without waiting for it.
    std::shared_ptr<TWeatherScriptRunner> weatherRunner_;
    // The plug-in package update; destroying it stops an update in progress and waits for its worker.
    std::unique_ptr<TWeatherPluginUpdate> weatherUpdate_;
    // Says that the update asked for by the user runs, and cancels it.
    QPointer<QProgressDialog> weatherUpdateProgress_;
    QTimer tmrDelayedStart_;
    std::function<bool()> isOnline_ = IsInternetOnline;
    TWebWeatherPrefetch weatherPrefetch_;
    bool exiting_ = false;
    bool tickFailing_ = false;
    std::function<bool()> login_;
    TUserAccounts* accounts_ = nullptr;
    std::function<void()> quit_ = [] { QCoreApplication::quit(); };
};

} // namespace almanest
