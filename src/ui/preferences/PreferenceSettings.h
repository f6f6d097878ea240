// The settings the preferences dialog edits, as a plain record: read from the user's Setting.ini, the
// program-wide settings file and the autostart entry, checked, reset to their defaults page by page, and
// written back on OK.
#pragma once

#include "platform/hotkey/ShortCut.h"
#include "platform/session/AutostartAndProxy.h"
#include "store/accounts/UserSettings.h"
#include "weather/WeatherSettings.h"

#include <QKeySequence>
#include <string>
#include <vector>

namespace almanest {

class ActiveHotKey;

// The name of the autostart entry.
inline constexpr char kAutoRunName[] = "AlmanestV3";
// Ctrl+Alt+A: the hot key the defaults button offers.
inline constexpr int kDefaultActiveAppHotKey = scCtrl | scAlt | 'A';
// The default reminder action stored when the dialog's copy is empty.
inline constexpr char kDefaultActionsValue[] = "ActionName=Action_Win_Default";

// The dialog's pages in the order of its option list.
enum class PreferencePage : int { General = 0, Display, Remind, Calendar, Security, Weather };
inline constexpr int kPreferencePageCount = 6;

// Where the settings live.
struct PreferenceFiles {
    std::string settingFile;    // the user's Setting.ini
    std::string programIniFile; // the program-wide settings file
    AutoRunPlace autoRun;       // the autostart folder and the program it starts
};

// Field-by-field equality of the stored records the dialog holds.
bool operator==(const TCalendarColours& a, const TCalendarColours& b);
bool operator==(const TWeatherSettings& a, const TWeatherSettings& b);

struct TPreferences {
    // General
    bool AutoStartup = true;
    bool ShowAllRecInRoot = true;
    bool AutoSaveFormState = true;
    bool CloseMinimize = true;
    bool StartShowNumberClock = true;
    int StartShowGroup = mpToday; // 0 today, 1 calendar, 2 reminder list
    bool StartShowTodayRemind = true;
    bool StartMinimize = false;
    bool AutoCheckUpgrade = true;
    // Display
    bool ShowSplashForm = true;
    bool UseActiveHotKey = false;
    int ActiveAppHotKey = 0;
    bool ShowCalRemind = true;
    bool ShowCalDaybook = true;
    int IconPosition = 0; // 0 tray, 1 taskbar, 2 both, 3 neither
    int TrayIconType = 0; // 0 a chosen picture, 1 the date
    int TrayIconIndex = 0;
    // Reminders: the default actions; empty for the built-in default window
    std::string DefaultActions;
    // Calendar
    TCalendarColours Colours;
    // Security
    bool NeedPwdOnRestore = false;
    bool NeedPwdOnExit = false;
    bool DeleteToRecyleOnFinished = true;
    // Weather
    TWeatherSettings Weather;

    bool operator==(const TPreferences&) const = default;
};

// Reads every page. Missing keys give the defaults; values out of range (an item number no choice has, a
// hot key without a key, a colour text that names no colour) give the defaults too.
TPreferences LoadPreferences(const PreferenceFiles& files);

// Writes every page and sets or removes the autostart entry. The default actions are written as
// "ActionName=Action_Win_Default" when empty. Returns the settings files that could not be written, each
// once; empty when everything was stored.
std::vector<std::string> SavePreferences(const TPreferences& preferences, const PreferenceFiles& files);

// What the defaults button does: one page (nothing for the weather page) or all pages. The update check
// and the today colour are kept.
void ResetPreferencePage(TPreferences& preferences, PreferencePage page);
void ResetAllPreferences(TPreferences& preferences);

// Releases the main window's hot key and registers the chosen one when switched on; a refused key is
// reported through the hot key's error window.
void ApplyHotKey(ActiveHotKey& hotKey, const TPreferences& preferences);

// The key field's value and back: nothing (0) for an empty sequence or a key without a virtual key code.
QKeySequence ShortCutToKeySequence(int shortCut);
int KeySequenceToShortCut(const QKeySequence& sequence);

} // namespace almanest
