// TFrmAlmanest3, the main window: created once at start-up without any user, it then holds one user's
// session at a time (settings, data, the one-second main loop) and ends it at log-off or exit.
#pragma once

#include "actions/ActionServices.h"
#include "actions/MainLoopTick.h"
#include "actions/MainLoopWindow.h"
#include "actions/QtCallQueue.h"
#include "actions/ScheduleActionRunner.h"
#include "actions/unt_ActionManager.h"
#include "foundation/UpdateCheck.h"
#include "platform/GlobalHotKey.h"
#include "store/UserSettings.h"
#include "store/unt_RemindDB.h"
#include "ui/ActiveHotKey.h"
#include "ui/RemindDBTodayList.h"
#include "ui/UserSession.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QStackedWidget;
class QSystemTrayIcon;

namespace almanest {

// The today page's title: the long date and weekday, then the lunar year's stem and branch, its animal and
// the lunar month and day ("2024年2月10日 星期六    农历 甲辰年(龙) 正月初一").
QString TodayPageTitle(TDateTime date);

// What the window works with; every part outlives the window.
struct TMainWindowServices {
    SchemaLoader Schema;
    TActionServices Actions;
    IPasswordPrompt& ReminderPassword; // the password of a protected reminder
    IPasswordPrompt& UserPassword;     // the user's password before exit or restoring the window
    IMessageWindows& Messages;
    ILogSink& Log;
    IGlobalHotKey& HotKey;
};

class TFrmAlmanest3 : public QMainWindow, public IUserSession, public IMainLoopWindow {
    Q_OBJECT

public:
    explicit TFrmAlmanest3(TMainWindowServices services, QWidget* parent = nullptr);
    ~TFrmAlmanest3() override;

    // The login that follows a log-off (without automatic login): true when a user's data was opened.
    void SetLogin(std::function<bool()> login) { login_ = std::move(login); }
    // How the program ends (the application's quit unless replaced, e.g. by tests).
    void SetQuit(std::function<void()> quit) { quit_ = std::move(quit); }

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

    // "注销用户": ends the session and logs in again; a cancelled login ends the program.
    void actFile_LogoffExecute();
    // "退出程序": asks the user's password when configured, then ends the program.
    void actFile_ExitExecute();

    // The pages.
    void ShowPage(TMainPage page);
    TMainPage ActivePage() const;
    // The reminder list page takes the place of its placeholder.
    void SetRemindListPage(QWidget* page);

    // The one-second timer of the main loop (on only while a user's data is open) and one tick of it.
    const QTimer& MainTimer() const { return tmrMain_; }
    void MainTimerTick();

    TRemindDB& RemindDB() { return *db_; }
    const TUserSettings& UserSettings() const { return settings_; }
    QSystemTrayIcon* TrayIcon() const { return trayIcon_; }
    bool IsUserDataOpen() const { return db_->IsOpen(); }

    // IMainLoopWindow
    void ShowWeatherForecast(int kind) override;
    bool IsMainFormHidden() const override;
    void HideMainForm() override;
    void ShowCalendarDateLabels(TDateTime date) override;
    int TrayIconType() const override { return settings_.TrayIconType; }
    int TrayImageIndex() const override { return trayImageIndex_; }
    void SetTrayImageIndex(int index) override;
    void RefreshRemindList() override;
    void GotoCalendarDate(TDateTime date) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreatePages();
    void CreateMenus();
    void ApplyViewSettings();
    // Saves the settings when configured, releases the hot key and closes the data.
    void EndSession();
    void ExitProgram();

    TMainWindowServices services_;
    std::unique_ptr<TRemindDB> db_;
    TActionManager manager_;
    TQtCallQueue callQueue_;
    TScheduleActionRunner runner_;
    TRemindDBTodayList today_;
    TMainLoopTick mainLoop_;
    ActiveHotKey activeHotKey_;
    QTimer tmrMain_;
    TUserSettings settings_;
    QStackedWidget* pages_ = nullptr;
    QSystemTrayIcon* trayIcon_ = nullptr;
    int trayImageIndex_ = 31;
    bool exiting_ = false;
    std::function<bool()> login_;
    std::function<void()> quit_ = [] { QCoreApplication::quit(); };
};

} // namespace almanest
