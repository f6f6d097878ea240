// Reading and writing the user's Setting.ini.
#include "store/accounts/UserSettings.h"

#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniFile.h"

namespace almanest {

// Loads a user's settings file into a TUserSettings and writes the view part back. Reading starts
// from a freshly built TUserSettings and overwrites it field by field, section by section.
// CreateUserSettingsFile gives a new account an empty file to start from, and WriteViewSettings
// stores the same view keys that are read here, so the two lists have to change together.
TUserSettings ReadUserSettings(const std::string& settingFile)
{
    const IniFile file{std::filesystem::path(settingFile)};
    TUserSettings s;
    // `value` is both the fallback handed to the reader and the place for the result, so the
    // initial values in TUserSettings act as the defaults. The three helpers differ only in the
    // type they read.
    const auto integer = [&file](const char* section, const char* key, int& value) {
        value = file.ReadInteger(section, key, value);
    };
    const auto boolean = [&file](const char* section, const char* key, bool& value) {
        value = file.ReadBool(section, key, value);
    };
    const auto text = [&file](const char* section, const char* key, std::string& value) {
        value = file.ReadString(section, key, value);
    };
    integer("system", "IconPosition", s.IconPosition);
    integer("system", "StartShowGroup", s.StartShowGroup);
    boolean("system", "CloseMinimize", s.CloseMinimize);
    boolean("system", "ShowAllRecInRoot", s.ShowAllRecInRoot);
    boolean("system", "AutoSaveFormState", s.AutoSaveFormState);
    // The key is spelled as the stored files have it; a corrected spelling here would no longer
    // find the saved choice.
    boolean("system", "DeleteToRecyleOnFinished", s.DeleteToRecyleOnFinished);
    boolean("system", "NeedPwdOnRestore", s.NeedPwdOnRestore);
    boolean("system", "NeedPwdOnExit", s.NeedPwdOnExit);
    integer("system", "TrayIconType", s.TrayIconType);
    integer("system", "TrayIconIndex", s.TrayIconIndex);
    boolean("system", "StartMinimize", s.StartMinimize);
    boolean("system", "StartShowTodayRemind", s.StartShowTodayRemind);

    // Shares the "View" section but belongs to TUserSettings itself, so WriteViewSettings does not
    // store it.
    boolean("View", "StartShowNumberClock", s.StartShowNumberClock);
    // A reference, so the reads below fill the result itself; a copy would be lost on return.
    TViewSettings& v = s.View;
    text("View", "ListTitles", v.ListTitles);
    text("View", "SortTitle", v.SortTitle);
    text("View", "SortType", v.SortType);
    boolean("View", "ToolBar", v.ToolBar);
    boolean("View", "StatusBar", v.StatusBar);
    boolean("View", "GridLine", v.GridLine);
    boolean("View", "Legend", v.Legend);
    boolean("View", "ToolbarBigIcon", v.ToolbarBigIcon);
    boolean("View", "ToolbarCaption", v.ToolbarCaption);
    integer("View", "GroupTree_Width", v.GroupTree_Width);
    integer("View", "View", v.View);

    text("remind", "DefaultActions", s.DefaultActions);
    text("remind", "Filter", s.Filter);

    TCalendarColours& c = s.Colours;
    // The colour keys carry a "Font_" prefix that the field names lack.
    text("Calendar", "Font_Today", c.Today);
    text("Calendar", "Font_Saturday", c.Saturday);
    text("Calendar", "Font_Sunday", c.Sunday);
    text("Calendar", "Font_Solar", c.Solar);
    text("Calendar", "Font_Lunar", c.Lunar);
    text("Calendar", "Font_Remind", c.Remind);
    return s;
}

void CreateUserSettingsFile(const std::filesystem::path& userFolder)
{
    const std::filesystem::path file = userFolder / kUserSettingFileName;
    std::error_code error;
    // A file already there is kept, so creating an account over an existing folder leaves its
    // settings alone. When the check itself fails, exists returns false and creation is tried.
    if (!std::filesystem::exists(file, error))
        CreateEmptyFile(file.string());
}

// Takes only the view part, so a caller can store it without holding the other settings.
void WriteViewSettings(const TViewSettings& view, const std::string& settingFile)
{
    IniFile file{std::filesystem::path(settingFile)};
    // Section, key and value type must match the reads in ReadUserSettings, or a stored choice is
    // not found at the next load.
    file.WriteString("View", "ListTitles", view.ListTitles);
    file.WriteString("View", "SortTitle", view.SortTitle);
    file.WriteString("View", "SortType", view.SortType);
    file.WriteBool("View", "ToolBar", view.ToolBar);
    file.WriteBool("View", "StatusBar", view.StatusBar);
    file.WriteBool("View", "GridLine", view.GridLine);
    file.WriteBool("View", "Legend", view.Legend);
    file.WriteBool("View", "ToolbarBigIcon", view.ToolbarBigIcon);
    file.WriteBool("View", "ToolbarCaption", view.ToolbarCaption);
    file.WriteInteger("View", "GroupTree_Width", view.GroupTree_Width);
    file.WriteInteger("View", "View", view.View);
    // Comes after the last write, so a new key has to be added above it.
    file.Save();
}

} // namespace almanest
