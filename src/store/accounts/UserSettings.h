// The user's settings file Setting.ini: what the session reads at login and the view settings it writes
// back when the program ends.
#pragma once

#include <filesystem>
#include <string>

namespace almanest {

inline constexpr char kUserSettingFileName[] = "Setting.ini";

// Pages of the main window, numbered as [system] StartShowGroup.
enum TMainPage : int { mpToday = 0, mpCalendar = 1, mpRemindList = 2, mpDiary = 3 };

// [View]: what the window shows and how; written back by the session.
struct TViewSettings {
    std::string ListTitles = "Caption=120,Trigger=130,Actions=150";
    std::string SortTitle = "Caption";
    std::string SortType = "ASCE";
    bool ToolBar = true;
    bool StatusBar = true;
    bool GridLine = false;
    bool Legend = true;
    bool ToolbarBigIcon = true;
    bool ToolbarCaption = true;
    int GroupTree_Width = 177;
    int View = 1; // 0 list, 1 details, 2 small icons
    bool operator==(const TViewSettings&) const = default;
};

// The calendar's colours as stored: colour names or "$" and eight hexadecimal digits.
struct TCalendarColours {
    std::string Today = "clFuchsia";
    std::string Saturday = "clGreen";
    std::string Sunday = "clRed";
    std::string Solar = "$0032779C";
    std::string Lunar = "clGreen";
    std::string Remind = "$00CC6600";
};

struct TUserSettings {
    // [system]
    int IconPosition = 0; // 0 tray icon, 1 taskbar button, 2 both, 3 neither
    int StartShowGroup = mpToday;
    bool CloseMinimize = true;
    bool ShowAllRecInRoot = true;
    bool AutoSaveFormState = true;
    bool DeleteToRecyleOnFinished = true;
    bool NeedPwdOnRestore = false;
    bool NeedPwdOnExit = false;
    int TrayIconType = 0; // 0 the fixed image TrayIconIndex, 1 the day of the month
    int TrayIconIndex = 0;
    bool StartMinimize = false;
    bool StartShowTodayRemind = true;
    // [View]
    bool StartShowNumberClock = true;
    TViewSettings View;
    // [remind]
    std::string DefaultActions = "ActionName=Action_Win_Default";
    std::string Filter;
    // [Calendar]
    TCalendarColours Colours;
};

// Reads the file; missing keys (or a missing file) keep their defaults.
TUserSettings ReadUserSettings(const std::string& settingFile);
// Gives a new account its settings file, empty (every key at its default), unless it has one: the session
// writes its window and view settings back only into a file that exists.
void CreateUserSettingsFile(const std::filesystem::path& userFolder);
// Writes the [View] keys that the session owns (all but StartShowNumberClock).
void WriteViewSettings(const TViewSettings& view, const std::string& settingFile);

} // namespace almanest
