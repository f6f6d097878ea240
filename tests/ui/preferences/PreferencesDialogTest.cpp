// The preferences dialog and its settings record: every page written and read back, bad stored values
// falling back to their defaults, the defaults button, the default actions set up in a kind's dialog, a
// settings file that cannot be written, a refused hot key and the autostart entry.
#include "ui/preferences/PreferencesDialog.h"

#include "actions/ActionChoices.h"
#include "foundation/settings/IniKeys.h"
#include "platform/hotkey/FakeGlobalHotKey.h"
#include "support/TestData.h"
#include "ui/preferences/ActiveHotKey.h"
#include "ui/services/ScriptedMessageBoxService.h"

#include <QComboBox>
#include <QKeySequenceEdit>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// Runs the preferences record and its dialog against real files in a scratch folder, with a fake
// hot key system and scripted message boxes. Values travel from the record through the dialog's
// controls to two INI files and the autostart folder, and are then loaded again for comparison.
// Most tests start from Changed(), so a value that gets lost on the way shows up as its default.
// Answers to message boxes must be queued before the click or signal that opens the box.
class PreferenceTest : public ::testing::Test {
protected:
    PreferenceTest()
    {
        // Only the paths are set here. Neither INI file exists yet, so a test starts with the
        // defaults and can check that nothing was written.
        files_ = {(scratch_ / "Setting.ini").string(),
                  (scratch_ / "Almanest.ini").string(),
                  {scratch_ / "autostart", "/opt/almanest/almanest"}};
        std::filesystem::create_directories(scratch_ / "Weather");
        for (const char* plugin : {"Weathercomcn", "QQWeather"}) {
            std::ofstream(scratch_ / "Weather" / (std::string(plugin) + ".dsf")) << "script";
        }
        // Only QQWeather gets a description file; the other plug-in consists of its script alone.
        std::ofstream(scratch_ / "Weather" / "QQWeather.ini")
            << "[system]\nCaption=QQ weather\nCodeType=weathercomcn\n";
    }

    PreferencesContext Context(int page = 0)
    {
        PreferencesContext context;
        context.files = files_;
        context.hotKey = &hotKey_;
        QPixmap picture(16, 16);
        picture.fill(Qt::blue);
        // Three icons, so that the index 2 used in Changed() points to an existing one.
        context.trayIcons = {QIcon(picture), QIcon(picture), QIcon(picture)};
        context.weatherPluginFolder = QString::fromStdString((scratch_ / "Weather").string());
        context.page = page;
        return context;
    }

    // Every value differs from its default.
    static TPreferences Changed()
    {
        // A new field belongs here too, with a value other than its default; otherwise the
        // round-trip tests pass even if it is never saved.
        TPreferences p;
        p.AutoStartup = false;
        p.ShowAllRecInRoot = false;
        p.AutoSaveFormState = false;
        p.CloseMinimize = false;
        p.StartShowNumberClock = false;
        p.StartShowGroup = mpRemindList;
        p.StartShowTodayRemind = false;
        p.StartMinimize = true;
        p.AutoCheckUpgrade = false;
        p.ShowSplashForm = false;
        p.UseActiveHotKey = true;
        p.ActiveAppHotKey = scCtrl | scShift | 'R';
        p.ShowCalRemind = false;
        p.ShowCalDaybook = false;
        p.IconPosition = 2;
        p.TrayIconType = 1;
        p.TrayIconIndex = 2;
        p.DefaultActions = "ActionName=Action_Win_MSN";
        // Colour names and $ hex values are mixed so that both notations go through saving and
        // loading.
        p.Colours = {"clTeal", "clBlue", "$00112233", "clYellow", "clNavy", "$00445566"};
        p.NeedPwdOnRestore = true;
        p.NeedPwdOnExit = true;
        p.DeleteToRecyleOnFinished = false;
        p.Weather = {"杭州", "101210101", "weathercomcn", "QQWeather", true, false};
        return p;
    }

    test::ScratchDir scratch_;
    PreferenceFiles files_;
    FakeGlobalHotKey system_;
    std::vector<std::string> hotKeyErrors_;
    ActiveHotKey hotKey_{system_, [] {}, [this](const std::string& text) { hotKeyErrors_.push_back(text); }};
    ScriptedMessageBoxService boxes_;
    // Routes the message boxes to boxes_ while the fixture lives. It is declared after boxes_ so
    // that the override ends before the object it points to is destroyed.
    MessageBoxServiceOverride boxesOverride_{boxes_};
};

TEST_F(PreferenceTest, EmptyFilesShowTheDefaults)
{
    TPreferences expected;
    expected.AutoStartup = false; // no autostart entry
    EXPECT_EQ(LoadPreferences(files_), expected);

    TFrmPreference dialog(Context());
    EXPECT_EQ(dialog.Preferences(), expected);
    EXPECT_EQ(dialog.ActionsCombo()->currentText().toStdString(), "默认提醒动作");
    // The hot key is switched off by default, and the key box follows that switch.
    EXPECT_FALSE(dialog.HotKeyEdit()->isEnabled());
}

TEST_F(PreferenceTest, EveryPageIsWrittenAndReadBack)
{
    SavePreferences(Changed(), files_);
    EXPECT_EQ(LoadPreferences(files_), Changed());
}

TEST_F(PreferenceTest, TheDialogWritesWhatItShowsOnOk)
{
    TFrmPreference dialog(Context());
    // Fills the controls only; the files are written by accept().
    dialog.ShowPreferencesOf(Changed());
    dialog.accept();
    EXPECT_EQ(LoadPreferences(files_), Changed());
    // This one setting is kept in both files, and the two copies must agree.
    EXPECT_EQ(IniReadString("system", "AutoCheckUpgrade", "", files_.settingFile), "0");
    EXPECT_EQ(IniReadString("system", "AutoCheckUpgrade", "", files_.programIniFile), "0");

    // A second dialog reads the files afresh, which shows that the controls can display what was
    // saved.
    TFrmPreference reopened(Context());
    EXPECT_EQ(reopened.Preferences(), Changed());
}

TEST_F(PreferenceTest, CancelWritesNothing)
{
    TFrmPreference dialog(Context());
    dialog.ShowPreferencesOf(Changed());
    dialog.reject();
    // Cancelling must not even create the files.
    EXPECT_FALSE(std::filesystem::exists(files_.settingFile));
    EXPECT_FALSE(std::filesystem::exists(files_.programIniFile));
}

struct BadValue {
    const char* section;
    const char* key;
    const char* value;
};

class PreferenceBadValueTest : public PreferenceTest, public ::testing::WithParamInterface<BadValue> {};

TEST_P(PreferenceBadValueTest, FallsBackToTheDefault)
{
    // One key is written and the rest of the file stays empty, so any difference from the defaults
    // comes from this value.
    IniWriteString(GetParam().section, GetParam().key, GetParam().value, files_.settingFile);
    TPreferences expected;
    // Loading takes this value from the autostart entry, which does not exist here, and not from
    // the record's default.
    expected.AutoStartup = false;
    EXPECT_EQ(LoadPreferences(files_), expected);
}

// 70000 does not fit into the 16 bits of a shortcut. The last row is a valid value: it is the text
// the dialog writes for the default action, and it must load as the record's own default.
INSTANTIATE_TEST_SUITE_P(
    Values, PreferenceBadValueTest,
    ::testing::Values(BadValue{"system", "StartShowGroup", "3"}, BadValue{"system", "StartShowGroup", "x"},
                      BadValue{"system", "IconPosition", "-1"}, BadValue{"system", "TrayIconType", "2"},
                      BadValue{"system", "TrayIconIndex", "-4"},
                      BadValue{"system", "ActiveAppHotKey", "16384"}, // Ctrl without a key
                      BadValue{"system", "ActiveAppHotKey", "70000"},
                      BadValue{"Calendar", "Font_Sunday", "$zz"},
                      BadValue{"Calendar", "Font_Remind", "purple-ish"},
                      BadValue{"remind", "DefaultActions", "ActionName=Action_Win_Default"}));

TEST_F(PreferenceTest, NoOnTheDefaultsButtonResetsOnlyTheCurrentPage)
{
    // Page 1 is the display page, the one that No resets.
    TFrmPreference dialog(Context(1));
    dialog.ShowPreferencesOf(Changed());
    boxes_.answer(QMessageBox::No);
    dialog.DefaultsButton()->click();

    ASSERT_EQ(boxes_.requests().size(), 1U);
    EXPECT_EQ(boxes_.requests()[0].title.toStdString(), "警告");
    EXPECT_TRUE(boxes_.requests()[0].text.contains(QString::fromUtf8("“显示设置”")));
    // The box preselects No, so pressing Enter resets one page and not all of them.
    EXPECT_EQ(boxes_.requests()[0].defaultButton, QMessageBox::No);
    // The reset puts the default key into the box although it also switches the hot key off, so
    // the key is shown in a disabled box.
    EXPECT_EQ(KeySequenceToShortCut(dialog.HotKeyEdit()->keySequence()), kDefaultActiveAppHotKey);
    EXPECT_FALSE(dialog.HotKeyEdit()->isEnabled());

    TPreferences expected = Changed();
    ResetPreferencePage(expected, PreferencePage::Display);
    EXPECT_EQ(dialog.Preferences(), expected);
    EXPECT_EQ(dialog.Preferences().ShowAllRecInRoot, false); // page 0 untouched
}

TEST_F(PreferenceTest, YesResetsEveryPageButWeatherAndCancelNothing)
{
    TFrmPreference dialog(Context());
    dialog.ShowPreferencesOf(Changed());
    // Cancel is tried first on the same dialog, so the check after it also proves that the later
    // reset starts from unchanged values.
    boxes_.answer(QMessageBox::Cancel);
    dialog.DefaultsButton()->click();
    EXPECT_EQ(dialog.Preferences(), Changed());

    boxes_.answer(QMessageBox::Yes);
    dialog.DefaultsButton()->click();
    // Starts from a fresh record and puts back what the button leaves alone, so a field added to
    // the record is expected to be reset unless it is listed here.
    TPreferences expected;
    expected.ActiveAppHotKey = kDefaultActiveAppHotKey;
    expected.AutoCheckUpgrade = Changed().AutoCheckUpgrade; // not reset by the button
    expected.Colours.Today = Changed().Colours.Today;       // not reset by the button
    expected.Weather = Changed().Weather;
    EXPECT_EQ(dialog.Preferences(), expected);
}

TEST_F(PreferenceTest, MultipleActionsAreRefusedAndTheDefaultIsWrittenOut)
{
    TFrmPreference dialog(Context(2));
    dialog.ShowPreferencesOf(Changed());
    boxes_.answer(QMessageBox::Ok);
    // Index 1 is the entry for multiple actions. The signal is emitted directly because activated
    // reports a user's choice and setCurrentIndex does not send it.
    emit dialog.ActionsCombo()->activated(1);
    ASSERT_EQ(boxes_.requests().size(), 1U);
    EXPECT_EQ(boxes_.requests()[0].text.toStdString(), "默认动作暂时还不支持多个动作！");
    // After the refusal the combo box goes back to the action chosen before. The text is trimmed
    // so that padding around the item does not matter.
    EXPECT_EQ(dialog.ActionsCombo()->currentText().trimmed().toStdString(), "MSN提醒窗口");
    EXPECT_EQ(dialog.Preferences().DefaultActions, Changed().DefaultActions);

    emit dialog.ActionsCombo()->activated(0);
    dialog.accept();
    // The default action is stored under its full name, not as an empty value.
    EXPECT_EQ(IniReadString("remind", "DefaultActions", "", files_.settingFile),
              "ActionName=Action_Win_Default");
}

struct KindChoice {
    const char* what;
    std::string_view kind; // the kind of the item chosen; empty for the first group heading
    bool confirmed;        // the kind's dialog closed with OK
    bool setUp;            // the default actions become what the kind's dialog returned
};

TEST_F(PreferenceTest, AChosenKindIsSetUpInItsOwnDialogAndKeptOnlyOnOk)
{
    const KindChoice cases[] = {
        {"confirmed", "Action_Win_Msg", true, true},
        {"cancelled", "Action_Win_Msg", false, false},
        {"a heading", "", true, false},
    };
    const std::vector<TActionComboItem> items = ActionComboItems();
    for (const KindChoice& choice : cases) {
        // The first two items, the default and the multiple actions, are skipped because they are
        // handled without a kind's dialog. With an empty kind the search stops at the first item
        // without a kind name, which is a heading.
        const auto item = std::find_if(items.begin() + 2, items.end(), [&choice](const TActionComboItem& i) {
            return i.KindName == choice.kind;
        });
        ASSERT_NE(item, items.end()) << choice.what;
        std::vector<std::pair<std::string, std::string>> asked; // kind, params given
        PreferencesContext context = Context(2);
        // The params are overwritten even when the answer is cancel, so the test fails if the
        // dialog keeps the edited copy without looking at the result.
        context.configureAction = [&](std::string_view kind, std::string& params) {
            asked.emplace_back(kind, params);
            params = "ActionName=Action_Win_Msg";
            return choice.confirmed;
        };
        TFrmPreference dialog(context);
        dialog.ShowPreferencesOf(Changed());
        // The distance from begin() is the index in the combo box, which lists the items in the
        // same order.
        emit dialog.ActionsCombo()->activated(static_cast<int>(item - items.begin()));

        const std::string expected = choice.setUp ? "ActionName=Action_Win_Msg" : Changed().DefaultActions;
        EXPECT_EQ(dialog.Preferences().DefaultActions, expected) << choice.what;
        // The combo box must show the action that is in force, so after a cancel or a click on a
        // heading it returns to the former item.
        EXPECT_EQ(dialog.ActionsCombo()->currentIndex(), ActionComboIndexFor(items, expected, -1))
            << choice.what;
        // A heading is not an action, so no dialog may be opened for it.
        if (choice.kind.empty()) {
            EXPECT_TRUE(asked.empty()) << choice.what;
        } else {
            ASSERT_EQ(asked.size(), 1U) << choice.what;
            EXPECT_EQ(asked[0].first, choice.kind);
            EXPECT_EQ(asked[0].second, Changed().DefaultActions) << "the dialog starts from the copy";
        }
    }
}

TEST_F(PreferenceTest, AFileThatCannotBeWrittenIsReportedAndTheDialogStaysOpen)
{
    // Each file is blocked in turn, because a failure in either one has to stop the whole save.
    for (const std::string* file : {&files_.settingFile, &files_.programIniFile}) {
        // A folder in the file's place: no write can succeed, not even for the superuser.
        std::filesystem::remove(*file);
        std::filesystem::create_directory(*file);
        // The boxes of both rounds collect in one list, so each round compares with the count at
        // its own start.
        const std::size_t shownBefore = boxes_.requests().size();
        bool weatherApplied = false;
        PreferencesContext context = Context();
        context.weatherChosen = [&weatherApplied](const TWeatherSettings&) { weatherApplied = true; };
        TFrmPreference dialog(context);
        TPreferences p = Changed();
        p.UseActiveHotKey = true;
        // A valid key is switched on, so it would be registered if the dialog carried on after the
        // failed write.
        p.ActiveAppHotKey = kDefaultActiveAppHotKey;
        dialog.ShowPreferencesOf(p);
        // The dialog has to be shown first; one that was never shown is invisible anyway and would
        // prove nothing about staying open.
        dialog.show();
        dialog.accept();

        EXPECT_TRUE(dialog.isVisible()) << *file;
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(boxes_.requests().size(), shownBefore + 1) << *file;
        EXPECT_EQ(boxes_.requests().back().title.toStdString(), "警告");
        EXPECT_TRUE(boxes_.requests().back().text.contains(QString::fromStdString(*file))) << *file;
        EXPECT_FALSE(system_.IsRegistered()) << "nothing is put to use";
        // The weather callback, like the hot key, may run only after both files have been written.
        EXPECT_FALSE(weatherApplied);
        // Removes the folder so that the next round has a single blocked file.
        std::filesystem::remove(*file);
    }
}

TEST_F(PreferenceTest, OkRegistersTheHotKeyAndReportsAConflict)
{
    TPreferences p;
    p.UseActiveHotKey = true;
    p.ActiveAppHotKey = kDefaultActiveAppHotKey;
    {
        // The block destroys the first dialog, and the key must stay registered without it.
        TFrmPreference dialog(Context());
        dialog.ShowPreferencesOf(p);
        dialog.accept();
    }
    EXPECT_EQ(system_.registeredShortCut(), kDefaultActiveAppHotKey);
    EXPECT_TRUE(hotKeyErrors_.empty());

    // The fake now refuses Ctrl+Alt+B as a key held by another program.
    system_.HoldElsewhere(scCtrl | scAlt | 'B');
    p.ActiveAppHotKey = scCtrl | scAlt | 'B';
    TFrmPreference dialog(Context());
    dialog.ShowPreferencesOf(p);
    dialog.accept();
    // The earlier key is gone as well: it is released before the new one is tried, and a refusal
    // does not bring it back.
    EXPECT_FALSE(system_.IsRegistered());
    ASSERT_EQ(hotKeyErrors_.size(), 1U);
    EXPECT_EQ(hotKeyErrors_[0], "热键： 'Ctrl+Alt+B' 冲突！请重新设置热键");

    p.UseActiveHotKey = false;
    ApplyHotKey(hotKey_, p);
    EXPECT_FALSE(system_.IsRegistered());
}

TEST_F(PreferenceTest, TheAutostartEntryIsWrittenAndRemoved)
{
    // The autostart switch is stored as the presence of this file, and loading turns that presence
    // back into the flag.
    const auto entry = files_.autoRun.folder / "AlmanestV3.desktop";
    TPreferences p;
    p.AutoStartup = true;
    SavePreferences(p, files_);
    EXPECT_TRUE(std::filesystem::exists(entry));
    EXPECT_TRUE(LoadPreferences(files_).AutoStartup);

    // Saving with the switch off has to delete the entry written above, not just skip writing it.
    p.AutoStartup = false;
    SavePreferences(p, files_);
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_FALSE(LoadPreferences(files_).AutoStartup);
}

TEST(PreferenceKeySequenceTest, ShortCutsAndKeySequencesConvertBothWays)
{
    // 0 means no key and must survive the round trip through an empty sequence. The others cover
    // two modifiers, a single one and all three together.
    for (const int shortCut : {0, kDefaultActiveAppHotKey, scShift | 0x70, scCtrl | scShift | scAlt | '7'}) {
        EXPECT_EQ(KeySequenceToShortCut(ShortCutToKeySequence(shortCut)), shortCut) << shortCut;
    }
    // A round trip alone would also pass if both directions shared one mistake, so one result is
    // compared with a fixed sequence.
    EXPECT_EQ(ShortCutToKeySequence(kDefaultActiveAppHotKey), QKeySequence(QStringLiteral("Ctrl+Alt+A")));
}

} // namespace
} // namespace almanest
