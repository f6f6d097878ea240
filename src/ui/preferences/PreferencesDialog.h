// The preferences dialog "系统设置": six pages of options chosen from a list, written on OK to the settings
// files and the autostart entry, with the main window's hot key registered again. The reminders page
// chooses the default action from the action kinds and sets it up in the kind's settings dialog; the
// general page opens the number clock's settings dialog.
#pragma once

#include "actions/ActionChoices.h"
#include "ui/preferences/PreferenceSettings.h"
#include "ui/preferences/WeatherCityChoice.h"
#include "ui/widgets/ImageList.h"

#include <QDialog>
#include <QIcon>
#include <QString>
#include <array>
#include <functional>
#include <string_view>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QCompleter;
class QKeySequenceEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QStringListModel;

namespace almanest {

// What the dialog needs from the main window.
struct PreferencesContext {
    PreferenceFiles files;
    ActiveHotKey* hotKey = nullptr; // registered again on OK; none: the hot key is only written
    std::vector<QIcon> trayIcons;   // the pictures the tray icon may show (the main window's icons 31 on)
    QString weatherPluginFolder;    // the folder of the weather plug-ins (*.dsf with a description *.ini)
    int page = 0;                   // the page shown first
    // The weather city shown when the settings name none: the city of the forecast (at start-up without a
    // city in the settings, the one the maker's service sees, found in the background).
    std::string forecastCity;
    // Called on OK after the settings were written, with the weather settings chosen.
    std::function<void(const TWeatherSettings&)> weatherChosen;
    // Opens the settings dialog of an action kind on the params; true on OK, which leaves the kind's new
    // params. None: choosing a kind keeps the default actions.
    std::function<bool(std::string_view kind, std::string& params)> configureAction;
};

class TFrmPreference : public QDialog {
    Q_OBJECT

public:
    TFrmPreference(const PreferencesContext& context, QWidget* parent = nullptr);

    // Shows the page of that number; numbers no page has change nothing.
    void SelectPage(int page);
    int CurrentPage() const;
    // The settings as the controls show them.
    TPreferences Preferences() const;
    void ShowPreferencesOf(const TPreferences& preferences);

    QPushButton* DefaultsButton() const { return btnSetDefault_; }
    QPushButton* NumberClockConfigButton() const { return btnNumberClockConfig_; }
    QComboBox* ActionsCombo() const { return cbbActions_; }
    QKeySequenceEdit* HotKeyEdit() const { return hkActiveApp_; }
    QCheckBox* UseHotKeyBox() const { return chkUseActiveHotKey_; }
    QLabel* TitleLabel() const { return lblTitle_; }
    QComboBox* WeatherPluginCombo() const { return cbbNetWeatherServer_; }
    QLineEdit* CityEdit() const { return edtNetWeatherCity_; }
    QLineEdit* CityCodeEdit() const { return edtCityCode_; }
    QLabel* PluginInfoLabel() const { return lblInfo_; }
    QLabel* CityCodeLabel() const { return lblCityCode_; }
    // The names the city field suggests for its text.
    QStringList CitySuggestions() const;

    void accept() override;

private:
    QWidget* MakeGeneralPage();
    QWidget* MakeDisplayPage();
    QWidget* MakeRemindPage();
    QWidget* MakeCalendarPage();
    QWidget* MakeSecurityPage();
    QWidget* MakeWeatherPage();
    QCheckBox* AddBox(QWidget* page, const char* caption);
    void FillWeatherPlugins();
    // A plug-in chosen in the list: its description, then the city look-up for its code type.
    void PluginChosen();
    // Shows the chosen plug-in's description and takes its code type; false, changing nothing, when there
    // is no choice or its description cannot be read.
    bool ReadPluginDescription();
    // The suggestions for the city field's text and, with `replaceCode`, its code from the city-code list of
    // the plug-in's code type; a code type without a list leaves the code to the user.
    void CityChanged(bool replaceCode);
    void ShowActions();
    void ActionChosen(int index);
    // OK with settings that could not be written: says which files, and the dialog stays open.
    void ReportUnwritten(const std::vector<std::string>& files);
    void ResetAsked();
    void ChooseColour(int swatch);
    void ShowColour(int swatch);

    PreferencesContext context_;
    TPreferences shown_; // what the controls started from (keeps what they do not show)

    QListWidget* lvOption_ = nullptr;
    QLabel* lblTitle_ = nullptr;
    QStackedWidget* pgc_ = nullptr;
    QPushButton* btnSetDefault_ = nullptr;

    QCheckBox* chkAutoStartup_ = nullptr;
    QCheckBox* chkShowAllRecInRoot_ = nullptr;
    QCheckBox* chkAutoSaveFormState_ = nullptr;
    QCheckBox* chkCloseMinimize_ = nullptr;
    QCheckBox* chkStartShowNumberClock_ = nullptr;
    QPushButton* btnNumberClockConfig_ = nullptr;
    QButtonGroup* rgStartShowGroup_ = nullptr;
    QCheckBox* chkStartShowTodayRemind_ = nullptr;
    QCheckBox* chkStartMinimize_ = nullptr;
    QCheckBox* chkAutoCheckUpgrade_ = nullptr;

    QCheckBox* chkShowSplashForm_ = nullptr;
    QCheckBox* chkUseActiveHotKey_ = nullptr;
    QKeySequenceEdit* hkActiveApp_ = nullptr;
    QCheckBox* chkShowCalRemind_ = nullptr;
    QCheckBox* chkShowCalDaybook_ = nullptr;
    QButtonGroup* rgIconPosition_ = nullptr;
    QButtonGroup* rgTrayIcon_ = nullptr;
    QComboBox* cbbTrayIcon_ = nullptr;

    QComboBox* cbbActions_ = nullptr;
    const std::vector<TActionComboItem> actionItems_ = ActionComboItems();
    ImageList actionImages_{16, 16};
    std::string actions_; // the copy of the default actions

    std::array<QPushButton*, 5> swatches_{};
    std::array<std::string, 5> colours_; // Saturday, Sunday, lunar, solar, reminder

    QCheckBox* chkNeedPwdOnRestore_ = nullptr;
    QCheckBox* chkNeedPwdOnExit_ = nullptr;
    QCheckBox* chkDeleteToRecyleOnFinished_ = nullptr;

    QComboBox* cbbNetWeatherServer_ = nullptr;
    QLineEdit* edtNetWeatherCity_ = nullptr;
    QCompleter* cityCompleter_ = nullptr;
    QStringListModel* citySuggestions_ = nullptr;
    QLabel* lblCityCode_ = nullptr;
    QLineEdit* edtCityCode_ = nullptr;
    QLabel* lblInfo_ = nullptr;
    TWeatherCityChoice cityChoice_;
    std::string codeType_; // the code type of the description read last
    QCheckBox* ckAutoUpdate_ = nullptr;
    QCheckBox* ckOnlyOne_ = nullptr;
};

// Opens the dialog window-modal to `parent` on the context's page; true when the settings were written (OK).
// A settings file that cannot be written is reported and keeps the dialog open.
bool ShowPreferences(QWidget* parent, const PreferencesContext& context);

} // namespace almanest
