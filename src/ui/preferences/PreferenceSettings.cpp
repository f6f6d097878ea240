// The preferences dialog's settings record: reading, checking, resetting and writing.
#include "ui/preferences/PreferenceSettings.h"

#include "foundation/settings/IniKeys.h"
#include "ui/preferences/ActiveHotKey.h"
#include "ui/widgets/Graphics.h"

#include <algorithm>
#include <vector>

namespace almanest {
namespace {

// Moves the preferences record between memory and its three homes: the user's file, the
// program-wide file and the autostart entry. LoadPreferences replaces unusable numbers and colours
// on the way in, so the dialog can show the record without checking most of it again.
// SavePreferences writes through two SettingsFileWriter objects, one per file, which carry on
// after a failure and are asked at the end whether something was lost. The reset functions change
// the record in memory and touch no file. The last two functions translate between the stored
// shortcut number and Qt's key sequence.
constexpr char kSystem[] = "system";
constexpr char kCalendar[] = "Calendar";

// An item number, or the default when no item has it.
int ReadChoice(const std::string& file, const char* key, int itemCount, int defaultValue)
{
    // A missing key yields defaultValue, which passes through the same range test. With itemCount
    // 3, a stored 2 is kept, while 3 or -1 gives the default.
    const int value = IniReadInteger(kSystem, key, defaultValue, file);
    return value >= 0 && value < itemCount ? value : defaultValue;
}

// A stored shortcut, or none when it is no shortcut with a key.
int CheckedShortCut(int value)
{
    // The range test keeps the later cast to a 16-bit shortcut from losing bits. The mask test
    // drops a value that holds modifiers alone, such as scCtrl | scAlt with no key.
    if (value < 0 || value > 0xFFFF || (value & scKeyMask) == 0) {
        return 0;
    }
    return value;
}

// A colour text as the settings store it; a text that names no colour gives the default.
std::string ReadColour(const std::string& file, const char* key, const std::string& defaultText)
{
    // An invalid QColor serves as the fallback so that isValid() can tell an unreadable text from
    // a real colour. A readable one is written out again by ColorToString, which gives the record
    // one spelling per colour.
    const QColor invalid;
    const QColor colour = StringToColorDef(IniReadString(kCalendar, key, defaultText, file), invalid);
    return colour.isValid() ? ColorToString(colour) : defaultText;
}

// Writes the keys of one settings file and remembers whether any of them was not stored.
class SettingsFileWriter {
public:
    // The name is held by reference, so the string passed in must outlive the writer.
    // SavePreferences passes members of its files argument, which stay alive for the whole call.
    explicit SettingsFileWriter(const std::string& fileName) : fileName_(fileName) {}

    void Bool(const char* section, const char* key, bool value)
    {
        Note(IniWriteBool(section, key, value, fileName_));
    }
    void Integer(const char* section, const char* key, int value)
    {
        Note(IniWriteInteger(section, key, value, fileName_));
    }
    void String(const char* section, const char* key, const std::string& value)
    {
        Note(IniWriteString(section, key, value, fileName_));
    }
    // The flag stays set once a write has failed: a later success does not clear it.
    void Note(bool stored) { failed_ = failed_ || !stored; }

    bool Failed() const { return failed_; }
    const std::string& FileName() const { return fileName_; }

private:
    const std::string& fileName_;
    bool failed_ = false;
};

void ResetGeneral(TPreferences& p)
{
    const TPreferences d;
    p.AutoStartup = true;
    p.ShowAllRecInRoot = d.ShowAllRecInRoot;
    p.AutoSaveFormState = d.AutoSaveFormState;
    p.CloseMinimize = d.CloseMinimize;
    p.StartShowNumberClock = d.StartShowNumberClock;
    p.StartShowGroup = d.StartShowGroup;
    p.StartShowTodayRemind = d.StartShowTodayRemind;
    p.StartMinimize = d.StartMinimize;
}

void ResetDisplay(TPreferences& p)
{
    const TPreferences d;
    p.ShowSplashForm = d.ShowSplashForm;
    // The key is offered but switched off, so applying the reset record registers nothing until
    // the user ticks the box. The key set here differs from the 0 that a fresh TPreferences holds.
    p.UseActiveHotKey = false;
    p.ActiveAppHotKey = kDefaultActiveAppHotKey;
    p.ShowCalRemind = d.ShowCalRemind;
    p.ShowCalDaybook = d.ShowCalDaybook;
    p.IconPosition = d.IconPosition;
    p.TrayIconType = d.TrayIconType;
    p.TrayIconIndex = d.TrayIconIndex;
}

void ResetCalendar(TPreferences& p)
{
    // The whole colour record is replaced below, so the today colour has to be put aside first and
    // restored afterwards.
    const std::string today = p.Colours.Today;
    p.Colours = TCalendarColours{};
    p.Colours.Today = today;
}

void ResetSecurity(TPreferences& p)
{
    const TPreferences d;
    p.NeedPwdOnRestore = d.NeedPwdOnRestore;
    p.NeedPwdOnExit = d.NeedPwdOnExit;
    p.DeleteToRecyleOnFinished = d.DeleteToRecyleOnFinished;
}

} // namespace

// TPreferences compares itself with a defaulted operator that relies on this function for its
// Colours member. A field added to TCalendarColours must be added here too, or two records
// differing in it would count as equal.
bool operator==(const TCalendarColours& a, const TCalendarColours& b)
{
    return a.Today == b.Today && a.Saturday == b.Saturday && a.Sunday == b.Sunday && a.Solar == b.Solar &&
           a.Lunar == b.Lunar && a.Remind == b.Remind;
}

// Plays the same part for the Weather member, with the same duty to follow new fields.
bool operator==(const TWeatherSettings& a, const TWeatherSettings& b)
{
    return a.CityName == b.CityName && a.CityCode == b.CityCode && a.CodeType == b.CodeType &&
           a.PluginName == b.PluginName && a.OnlyShowOneDay == b.OnlyShowOneDay &&
           a.AutoUpdate == b.AutoUpdate;
}

TPreferences LoadPreferences(const PreferenceFiles& files)
{
    const std::string& s = files.settingFile;
    const std::string& p = files.programIniFile;
    const TPreferences d;
    TPreferences r;
    // The inner read supplies the fallback for the outer one: the user's file wins, then the
    // program-wide file, then the built-in default. With false in the program-wide file and no
    // entry in the user's, the result is false. SavePreferences writes this value to both files.
    r.AutoCheckUpgrade = IniReadBool(kSystem, "AutoCheckUpgrade",
                                     IniReadBool(kSystem, "AutoCheckUpgrade", d.AutoCheckUpgrade, p), s);
    // This setting has no key in either file; the autostart entry itself is the stored state.
    r.AutoStartup = IsAutoRunEnabled(kAutoRunName, files.autoRun);
    r.ShowAllRecInRoot = IniReadBool(kSystem, "ShowAllRecInRoot", d.ShowAllRecInRoot, s);
    r.AutoSaveFormState = IniReadBool(kSystem, "AutoSaveFormState", d.AutoSaveFormState, s);
    r.CloseMinimize = IniReadBool(kSystem, "CloseMinimize", d.CloseMinimize, s);
    r.StartShowNumberClock = IniReadBool("View", "StartShowNumberClock", d.StartShowNumberClock, s);
    // The count must match the number of radio buttons the dialog builds for this setting; the
    // same holds for IconPosition and TrayIconType below.
    r.StartShowGroup = ReadChoice(s, "StartShowGroup", 3, d.StartShowGroup);
    r.StartShowTodayRemind = IniReadBool(kSystem, "StartShowTodayRemind", d.StartShowTodayRemind, s);
    r.StartMinimize = IniReadBool(kSystem, "StartMinimize", d.StartMinimize, s);

    r.ShowSplashForm = IniReadBool(kSystem, "ShowSplashForm", d.ShowSplashForm, p);
    r.UseActiveHotKey = IniReadBool(kSystem, "UseActiveHotKey", d.UseActiveHotKey, s);
    r.ActiveAppHotKey = CheckedShortCut(IniReadInteger(kSystem, "ActiveAppHotKey", 0, s));
    r.ShowCalRemind = IniReadBool(kSystem, "ShowCalRemind", d.ShowCalRemind, p);
    r.ShowCalDaybook = IniReadBool(kSystem, "ShowCalDaybook", d.ShowCalDaybook, p);
    r.IconPosition = ReadChoice(s, "IconPosition", 4, d.IconPosition);
    r.TrayIconType = ReadChoice(s, "TrayIconType", 2, d.TrayIconType);
    // Just the lower bound is checked here, because the number of tray pictures is unknown at this
    // point. The dialog compares the index with its picture list.
    r.TrayIconIndex = std::max(0, IniReadInteger(kSystem, "TrayIconIndex", d.TrayIconIndex, s));

    r.DefaultActions = IniReadString("remind", "DefaultActions", "", s);
    // In the record an empty text stands for the default window, so the stored spelling of that
    // default is turned back into it. SavePreferences does the reverse, and a record with the
    // default action survives a round trip unchanged.
    if (r.DefaultActions == kDefaultActionsValue) {
        r.DefaultActions.clear();
    }

    const TCalendarColours c;
    r.Colours.Today = ReadColour(s, "Font_Today", c.Today);
    r.Colours.Saturday = ReadColour(s, "Font_Saturday", c.Saturday);
    r.Colours.Sunday = ReadColour(s, "Font_Sunday", c.Sunday);
    r.Colours.Solar = ReadColour(s, "Font_Solar", c.Solar);
    r.Colours.Lunar = ReadColour(s, "Font_Lunar", c.Lunar);
    r.Colours.Remind = ReadColour(s, "Font_Remind", c.Remind);

    r.NeedPwdOnRestore = IniReadBool(kSystem, "NeedPwdOnRestore", d.NeedPwdOnRestore, s);
    r.NeedPwdOnExit = IniReadBool(kSystem, "NeedPwdOnExit", d.NeedPwdOnExit, s);
    r.DeleteToRecyleOnFinished =
        IniReadBool(kSystem, "DeleteToRecyleOnFinished", d.DeleteToRecyleOnFinished, s);

    r.Weather = ReadWeatherSettings(p);
    return r;
}

std::vector<std::string> SavePreferences(const TPreferences& r, const PreferenceFiles& files)
{
    // The two writers separate failures by file. No write is skipped because an earlier one
    // failed, so as much as possible is stored even when a file is reported.
    SettingsFileWriter s(files.settingFile);
    SettingsFileWriter p(files.programIniFile);
    p.Bool(kSystem, "AutoCheckUpgrade", r.AutoCheckUpgrade);
    SetAutoRun(kAutoRunName, r.AutoStartup, files.autoRun);
    s.Bool(kSystem, "ShowAllRecInRoot", r.ShowAllRecInRoot);
    s.Bool(kSystem, "AutoSaveFormState", r.AutoSaveFormState);
    s.Bool(kSystem, "CloseMinimize", r.CloseMinimize);
    s.Bool("View", "StartShowNumberClock", r.StartShowNumberClock);
    s.Integer(kSystem, "StartShowGroup", r.StartShowGroup);
    s.Bool(kSystem, "StartShowTodayRemind", r.StartShowTodayRemind);
    s.Bool(kSystem, "StartMinimize", r.StartMinimize);
    s.Bool(kSystem, "AutoCheckUpgrade", r.AutoCheckUpgrade);

    p.Bool(kSystem, "ShowSplashForm", r.ShowSplashForm);
    p.Bool(kSystem, "ShowCalRemind", r.ShowCalRemind);
    p.Bool(kSystem, "ShowCalDaybook", r.ShowCalDaybook);
    s.Bool(kSystem, "UseActiveHotKey", r.UseActiveHotKey);
    s.Integer(kSystem, "ActiveAppHotKey", r.ActiveAppHotKey);
    s.Integer(kSystem, "IconPosition", r.IconPosition);
    s.Integer(kSystem, "TrayIconType", r.TrayIconType);
    s.Integer(kSystem, "TrayIconIndex", r.TrayIconIndex);

    s.String("remind", "DefaultActions", r.DefaultActions.empty() ? kDefaultActionsValue : r.DefaultActions);

    s.String(kCalendar, "Font_Today", r.Colours.Today);
    s.String(kCalendar, "Font_Saturday", r.Colours.Saturday);
    s.String(kCalendar, "Font_Sunday", r.Colours.Sunday);
    s.String(kCalendar, "Font_Solar", r.Colours.Solar);
    s.String(kCalendar, "Font_Lunar", r.Colours.Lunar);
    s.String(kCalendar, "Font_Remind", r.Colours.Remind);

    s.Bool(kSystem, "NeedPwdOnRestore", r.NeedPwdOnRestore);
    s.Bool(kSystem, "NeedPwdOnExit", r.NeedPwdOnExit);
    s.Bool(kSystem, "DeleteToRecyleOnFinished", r.DeleteToRecyleOnFinished);

    // The weather settings are written by their own function, so its result is fed into the
    // program-wide writer. A failure there then names that file once, together with its other
    // keys.
    p.Note(WriteWeatherSettings(r.Weather, files.programIniFile));

    std::vector<std::string> unwritten;
    // Pointers are used so that the loop looks at the writers that did the work. The user's file
    // comes first in the result when both failed.
    for (const SettingsFileWriter* writer : {&s, &p}) {
        if (writer->Failed()) {
            unwritten.push_back(writer->FileName());
        }
    }
    return unwritten;
}

void ResetPreferencePage(TPreferences& preferences, PreferencePage page)
{
    switch (page) {
    case PreferencePage::General:
        ResetGeneral(preferences);
        break;
    case PreferencePage::Display:
        ResetDisplay(preferences);
        break;
    case PreferencePage::Remind:
        preferences.DefaultActions.clear();
        break;
    case PreferencePage::Calendar:
        ResetCalendar(preferences);
        break;
    case PreferencePage::Security:
        ResetSecurity(preferences);
        break;
    case PreferencePage::Weather:
        break;
    }
}

void ResetAllPreferences(TPreferences& preferences)
{
    // Counting from 0 works because the PreferencePage values run without gaps from General to
    // Weather. A new page needs its enumerator, the count and a case in ResetPreferencePage.
    for (int page = 0; page < kPreferencePageCount; ++page) {
        ResetPreferencePage(preferences, static_cast<PreferencePage>(page));
    }
}

void ApplyHotKey(ActiveHotKey& hotKey, const TPreferences& preferences)
{
    // Register returns at once when the hot key is switched off and leaves the former key in
    // place. Releasing it here first is what makes switching off take effect.
    hotKey.Unregister();
    hotKey.Register({preferences.UseActiveHotKey, preferences.ActiveAppHotKey});
}

QKeySequence ShortCutToKeySequence(int shortCut)
{
    // The key code and the modifier bits are split: the masked part is looked up as a virtual key,
    // and the three modifier flags are carried over one by one.
    const auto qtKey = VirtualKeyToQtKey(shortCut & scKeyMask);
    if (shortCut == 0 || !qtKey) {
        return {};
    }
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, (shortCut & scShift) != 0);
    modifiers.setFlag(Qt::ControlModifier, (shortCut & scCtrl) != 0);
    modifiers.setFlag(Qt::AltModifier, (shortCut & scAlt) != 0);
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(*qtKey)));
}

int KeySequenceToShortCut(const QKeySequence& sequence)
{
    if (sequence.isEmpty()) {
        return 0;
    }
    // A QKeySequence can hold several key combinations, and the first alone is taken: Ctrl+K,
    // Ctrl+C becomes the shortcut Ctrl+K.
    const QKeyCombination combination = sequence[0];
    const auto virtualKey = QtKeyToVirtualKey(combination.key());
    if (!virtualKey) {
        return 0;
    }
    const auto modifiers = combination.keyboardModifiers();
    // The result is the key code with modifier bits added. Ctrl+Alt+A gives 'A' | scCtrl | scAlt,
    // the same number as kDefaultActiveAppHotKey.
    int shortCut = *virtualKey;
    shortCut |= modifiers.testFlag(Qt::ShiftModifier) ? scShift : 0;
    shortCut |= modifiers.testFlag(Qt::ControlModifier) ? scCtrl : 0;
    shortCut |= modifiers.testFlag(Qt::AltModifier) ? scAlt : 0;
    return shortCut;
}

} // namespace almanest
