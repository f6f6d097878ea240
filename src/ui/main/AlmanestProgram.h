// The running program after the single-instance check: the services of the actions, the main window
// created without a user, the account store, and the login of start-up.
#pragma once

#include "platform/hotkey/GlobalHotKey.h"
#include "platform/power/PowerControl.h"
#include "platform/processes/ProcessLauncher.h"
#include "platform/session/SingleInstance.h"
#include "platform/session/SystemTray.h"
#include "platform/session/TerminationSignals.h"
#include "store/accounts/UserAccounts.h"
#include "store/reminders/RemindDB.h"
#include "ui/accounts/RestorePasswordPrompt.h"
#include "ui/main/MainWindow.h"
#include "ui/main/ProgramActionServices.h"
#include "weather/CityByIPLookup.h"

#include <memory>

namespace almanest {

// The platform parts the program runs with (the real ones, or fakes in tests); every one is needed.
struct TProgramParts {
    std::unique_ptr<PowerControl> Power;
    std::unique_ptr<ProcessLauncher> Launcher;
    std::unique_ptr<IGlobalHotKey> HotKey;
    SchemaLoader Schema;
    std::unique_ptr<ISystemTray> Tray;
    // False where the desktop has no global hot keys (Wayland without an X server): the first login says so.
    bool GlobalHotKeyAvailable = true;
};

class TAlmanestProgram {
public:
    // Needs the program paths (InitAppPaths). The end of the desktop session and the termination signals
    // run the program's own exit. Shows the splash window ([system] ShowSplashForm), reads the
    // last user and the weather plug-ins' version, then creates the main window; no user data is opened.
    // Without a weather city in the settings, the web service is asked for one in the background.
    explicit TAlmanestProgram(TProgramParts parts);
    ~TAlmanestProgram();
    TAlmanestProgram(const TAlmanestProgram&) = delete;
    TAlmanestProgram& operator=(const TAlmanestProgram&) = delete;

    // The login of start-up (automatic login allowed); the window shows unless the user starts it hidden.
    // False when the login was cancelled: the program ends.
    bool Login();

    // The commands of a second instance reach the main window.
    void ListenTo(TSingleInstance& instance);

    TFrmAlmanest3& MainWindow() { return *mainWindow_; }
    TUserAccounts& Accounts() { return accounts_; }
    TProgramActionServices& ActionServices() { return services_; }

private:
    void AskForWeatherCity();
    // The city the web service found becomes the forecast's city, unless one was chosen meanwhile.
    void UseWeatherCity(const std::string& city);

    TProgramParts parts_;
    TProgramActionServices services_;
    TUserAccounts accounts_;
    TRestorePasswordPrompt restorePassword_;
    std::unique_ptr<TFrmAlmanest3> mainWindow_;
    // Asks for the weather city when the settings name none; it goes before the window it reports to.
    std::unique_ptr<TCityByIPLookup> cityLookup_;
    bool loggedIn_ = false;
    // SIGTERM, SIGHUP and SIGINT close the program as its own exit does.
    TerminationSignals endSignals_;
};

} // namespace almanest
