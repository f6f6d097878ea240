// The preferences dialog: builds the six pages, shows a settings record and writes it back on OK.
#include "ui/preferences/PreferencesDialog.h"

#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/text/CommonTexts.h"
#include "store/accounts/SessionPaths.h"
#include "ui/editor/ActionChoiceCombo.h"
#include "ui/numberclock/NumberClockDialog.h"
#include "ui/services/DialogOwner.h"
#include "ui/services/MessageBoxService.h"
#include "ui/widgets/ChooserDialogs.h"
#include "ui/widgets/Graphics.h"
#include "ui/widgets/ImageList.h"
#include "ui/widgets/ToolBarImages.h"
#include "weather/plugins/WeatherPlugin.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStringListModel>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

namespace almanest {
namespace {

// Shows a TPreferences record in six pages of widgets and collects it again from them. The
// constructor builds the pages, loads the record and hands it to ShowPreferencesOf; Preferences()
// does the reverse for OK and for the defaults button. Most values live in their widgets
// meanwhile, but the default action, the swatch colours and the city code type are kept in
// actions_, colours_ and codeType_, with the widgets merely displaying them. The record's settings
// reach the files in accept(), which closes the dialog when everything was stored. Page texts,
// stacked pages and PreferencePage share one numbering.
const std::array<const char*, kPreferencePageCount> kPageTexts = {"普通设置",   "显示设置", "提醒设置",
                                                                  "万年历设置", "安全设置", "天气预报设置"};
// The position here is the swatch number, shared with swatches_ and colours_: Saturday, Sunday,
// lunar, solar, reminder. The today colour has no swatch.
const std::array<const char*, 5> kSwatchLabels = {"星期六：", "星期天：", "农历节日：", "公历节日：",
                                                  "提醒："};

// Installs the layout on the page. AddBox and AddRadioGroup add to page->layout(), so a page that
// uses them must call this first.
QVBoxLayout* PageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setAlignment(Qt::AlignTop);
    return layout;
}

// A group of radio buttons in `columns` columns; the button ids are the item numbers.
QButtonGroup* AddRadioGroup(QWidget* page, const char* caption, const std::vector<const char*>& items,
                            int columns)
{
    auto* box = new QGroupBox(QString::fromUtf8(caption), page);
    auto* grid = new QGridLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(items[static_cast<std::size_t>(i)]), box);
        group->addButton(button, i);
        // Fills row by row: with four items in two columns, item 2 lands in row 1, column 0.
        grid->addWidget(button, i / columns, i % columns);
    }
    page->layout()->addWidget(box);
    return group;
}

// An id without a button leaves the selection as it was, since button() then returns null.
void Check(QButtonGroup* group, int id)
{
    if (auto* button = group->button(id); button != nullptr) {
        button->setChecked(true);
    }
}

// The pages' pictures, by page, from Res/TB_Preference24.png (drawn on a transparent ground, so no colour is
// a mask); none when the strip is missing or cannot be read.
ImageList PagePictures()
{
    ImageList pictures(24, 24);
    // A missing strip must not keep the dialog from opening, so the failure is logged and the list
    // is returned as it stands.
    try {
        LoadPngToImageList(
            QString::fromStdString((std::filesystem::path(g_ResPath) / "TB_Preference24.png").string()),
            pictures, Qt::magenta);
    } catch (const ImageLoadError& error) {
        WriteLog(std::string("Preferences: ") + error.what(), llWarning);
    }
    return pictures;
}

} // namespace

TFrmPreference::TFrmPreference(const PreferencesContext& context, QWidget* parent)
    : QDialog(parent), context_(context)
{
    setWindowTitle(QString::fromUtf8("系统设置"));
    setWindowModality(Qt::WindowModal);
    resize(517, 352);

    lvOption_ = new QListWidget(this);
    lvOption_->setFixedWidth(120);
    lblTitle_ = new QLabel(this);
    QFont titleFont = lblTitle_->font();
    titleFont.setBold(true);
    lblTitle_->setFont(titleFont);
    lblTitle_->setStyleSheet(QStringLiteral("color: #526D8C;"));
    pgc_ = new QStackedWidget(this);
    // The order of these calls sets each page's index in the stack and must follow PreferencePage.
    // They also create the widgets that ShowPreferencesOf fills, so they have to run before the
    // record is shown.
    pgc_->addWidget(MakeGeneralPage());
    pgc_->addWidget(MakeDisplayPage());
    pgc_->addWidget(MakeRemindPage());
    pgc_->addWidget(MakeCalendarPage());
    pgc_->addWidget(MakeSecurityPage());
    pgc_->addWidget(MakeWeatherPage());
    const ImageList pictures = PagePictures();
    lvOption_->setIconSize(QSize(pictures.width(), pictures.height()));
    for (std::size_t page = 0; page < kPageTexts.size(); ++page) {
        lvOption_->addItem(
            new QListWidgetItem(pictures.Icon(static_cast<int>(page)), QString::fromUtf8(kPageTexts[page])));
    }
    // SelectPage itself sets the current row, which can bring it back here. The second round finds
    // the row unchanged, so no further signal is sent and the loop ends.
    connect(lvOption_, &QListWidget::currentRowChanged, this, &TFrmPreference::SelectPage);

    btnSetDefault_ = new QPushButton(QString::fromUtf8("默认设置(&D)"), this);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* btnOK = buttons->addButton(QString::fromUtf8("确定"), QDialogButtonBox::AcceptRole);
    btnOK->setDefault(true);
    SetOkCancelGlyphs(btnOK, buttons->addButton(QString::fromUtf8("取消"), QDialogButtonBox::RejectRole));
    connect(buttons, &QDialogButtonBox::accepted, this, &TFrmPreference::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFrmPreference::reject);
    connect(btnSetDefault_, &QPushButton::clicked, this, &TFrmPreference::ResetAsked);

    auto* right = new QVBoxLayout;
    right->addWidget(lblTitle_);
    right->addWidget(pgc_, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(lvOption_);
    top->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnSetDefault_);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    // A user without a stored city starts with the forecast's city. It is put into the record
    // before it is shown, so that ShowPreferencesOf can look up suggestions and, if the code is
    // empty too, a code for it. It reaches the file when the user confirms with OK.
    TPreferences preferences = LoadPreferences(context_.files);
    if (preferences.Weather.CityName.empty())
        preferences.Weather.CityName = context_.forecastCity;
    ShowPreferencesOf(preferences);
    // Page 0 is chosen first because SelectPage ignores a number out of range. A context asking
    // for page 9 thus opens on the general page with its title set.
    lvOption_->setCurrentRow(0);
    SelectPage(context_.page);
}

// The page must already have a layout, because the box is appended to it; boxes appear in the
// order of the calls.
QCheckBox* TFrmPreference::AddBox(QWidget* page, const char* caption)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), page);
    page->layout()->addWidget(box);
    return box;
}

QWidget* TFrmPreference::MakeGeneralPage()
{
    auto* page = new QWidget(this);
    PageLayout(page);
    chkAutoStartup_ = AddBox(page, "系统启动后运行此程序");
    chkShowAllRecInRoot_ = AddBox(page, "在根群组中显示所有提醒记录");
    chkAutoSaveFormState_ = AddBox(page, "自动保存主窗口状态");
    chkCloseMinimize_ = AddBox(page, "关闭程序时最小化窗口");
    auto* heading = new QLabel(QString::fromUtf8("启动程序后..."), page);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    page->layout()->addWidget(heading);
    auto* clockRow = new QWidget(page);
    auto* clockLayout = new QHBoxLayout(clockRow);
    clockLayout->setContentsMargins(0, 0, 0, 0);
    chkStartShowNumberClock_ = new QCheckBox(QString::fromUtf8("启动程序后显示数字时钟"), clockRow);
    btnNumberClockConfig_ = new QPushButton(QString::fromUtf8("数字时钟设置..."), clockRow);
    // The clock's settings are its own file's, written by its dialog whatever this dialog's outcome.
    connect(btnNumberClockConfig_, &QPushButton::clicked, this,
            [this] { ShowNumberClockConfig(g_NumberClockPath, this); });
    clockLayout->addWidget(chkStartShowNumberClock_);
    clockLayout->addWidget(btnNumberClockConfig_);
    clockLayout->addStretch();
    page->layout()->addWidget(clockRow);
    // The button ids become StartShowGroup values 0 to 2. Reordering the texts would change the
    // meaning of stored settings, and a new one needs a higher count in LoadPreferences.
    rgStartShowGroup_ = AddRadioGroup(page, "启动后显示：", {"今日", "万年历", "提醒列表"}, 3);
    chkStartShowTodayRemind_ = AddBox(page, "启动程序后显示今日提醒");
    chkStartMinimize_ = AddBox(page, "启动程序后最小化主窗口");
    chkAutoCheckUpgrade_ = AddBox(page, "允许自动检测新版本（*需要访问网络）");
    return page;
}

QWidget* TFrmPreference::MakeDisplayPage()
{
    auto* page = new QWidget(this);
    PageLayout(page);
    chkShowSplashForm_ = AddBox(page, "启动时显示版本窗口");
    auto* hotKeyRow = new QWidget(page);
    auto* hotKeyLayout = new QHBoxLayout(hotKeyRow);
    hotKeyLayout->setContentsMargins(0, 0, 0, 0);
    chkUseActiveHotKey_ = new QCheckBox(QString::fromUtf8("激活主界面热键"), hotKeyRow);
    hkActiveApp_ = new QKeySequenceEdit(hotKeyRow);
    hotKeyLayout->addWidget(chkUseActiveHotKey_);
    hotKeyLayout->addWidget(hkActiveApp_, 1);
    page->layout()->addWidget(hotKeyRow);
    // The signal is sent when the tick changes, by the user or by code. It does not cover the
    // first display, which ShowPreferencesOf handles itself.
    connect(chkUseActiveHotKey_, &QCheckBox::toggled, hkActiveApp_, &QWidget::setEnabled);
    chkShowCalRemind_ = AddBox(page, "万年历中显示提醒名称");
    chkShowCalDaybook_ = AddBox(page, "万年历中显示日记标题");
    // The position of each text is the stored IconPosition, so the order has to stay tray,
    // taskbar, both, neither.
    rgIconPosition_ =
        AddRadioGroup(page, "Almanest 显示位置：", {"仅系统托盘", "仅任务栏", "任务栏/系统托盘", "无"}, 2);
    rgTrayIcon_ = AddRadioGroup(page, "系统托盘图标：", {"自定义图标", "显示日期"}, 2);
    cbbTrayIcon_ = new QComboBox(page);
    // The pictures have no text; a row's number is the stored TrayIconIndex.
    for (const QIcon& icon : context_.trayIcons) {
        cbbTrayIcon_->addItem(icon, QString());
    }
    page->layout()->addWidget(cbbTrayIcon_);
    return page;
}

QWidget* TFrmPreference::MakeRemindPage()
{
    auto* page = new QWidget(this);
    PageLayout(page);
    page->layout()->addWidget(new QLabel(QString::fromUtf8("默认提醒动作："), page));
    cbbActions_ = new QComboBox(page);
    cbbActions_->setMaxVisibleItems(15);
    // The images are loaded before the combo is filled with them. Rows of the combo and entries of
    // actionItems_ go by the same index, which ActionChosen relies on.
    LoadActionImages(actionImages_);
    FillActionCombo(*cbbActions_, actionImages_, actionItems_);
    page->layout()->addWidget(cbbActions_);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so
    // ShowActions can move the row without starting ActionChosen. It also comes when the current
    // row is picked again, which lets the user reopen the settings of the action already shown.
    connect(cbbActions_, &QComboBox::activated, this, &TFrmPreference::ActionChosen);
    return page;
}

QWidget* TFrmPreference::MakeCalendarPage()
{
    auto* page = new QWidget(this);
    PageLayout(page);
    auto* box = new QGroupBox(QString::fromUtf8("日历颜色设置"), page);
    auto* form = new QFormLayout(box);
    for (std::size_t i = 0; i < swatches_.size(); ++i) {
        swatches_[i] = new QPushButton(box);
        swatches_[i]->setFixedSize(60, 20);
        form->addRow(QString::fromUtf8(kSwatchLabels[i]), swatches_[i]);
        // The index is captured by value because the loop variable is gone by the time the button
        // is clicked.
        connect(swatches_[i], &QPushButton::clicked, this, [this, i] { ChooseColour(static_cast<int>(i)); });
    }
    page->layout()->addWidget(box);
    return page;
}

QWidget* TFrmPreference::MakeSecurityPage()
{
    auto* page = new QWidget(this);
    PageLayout(page);
    chkNeedPwdOnRestore_ = AddBox(page, "恢复主窗口时需要输入密码");
    chkNeedPwdOnExit_ = AddBox(page, "退出程序时需要输入密码");
    chkDeleteToRecyleOnFinished_ = AddBox(page, "提醒完成后自动删除到垃圾箱");
    return page;
}

QWidget* TFrmPreference::MakeWeatherPage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    cbbNetWeatherServer_ = new QComboBox(page);
    edtNetWeatherCity_ = new QLineEdit(page);
    // The completer reads this model directly, so CityChanged updates the suggestions by replacing
    // the model's strings. Matching ignores case and accepts the typed text anywhere in a name.
    citySuggestions_ = new QStringListModel(page);
    cityCompleter_ = new QCompleter(citySuggestions_, page);
    cityCompleter_->setCaseSensitivity(Qt::CaseInsensitive);
    cityCompleter_->setFilterMode(Qt::MatchContains);
    edtNetWeatherCity_->setCompleter(cityCompleter_);
    lblCityCode_ = new QLabel(QString::fromUtf8("城市编号："), page);
    edtCityCode_ = new QLineEdit(page);
    form->addRow(QString::fromUtf8("天气服务器"), cbbNetWeatherServer_);
    form->addRow(QString::fromUtf8("输入城市名称"), edtNetWeatherCity_);
    form->addRow(lblCityCode_, edtCityCode_);
    ckAutoUpdate_ = new QCheckBox(QString::fromUtf8("系统启动后自动更新天气插件"), page);
    ckOnlyOne_ = new QCheckBox(QString::fromUtf8("只显示今天气象信息"), page);
    form->addRow(ckAutoUpdate_);
    form->addRow(ckOnlyOne_);
    lblInfo_ = new QLabel(page);
    lblInfo_->setWordWrap(true);
    lblInfo_->setFrameShape(QFrame::StyledPanel);
    form->addRow(lblInfo_);
    // The list must be filled before the constructor shows the record, because ShowPreferencesOf
    // searches it for the stored plugin.
    FillWeatherPlugins();
    connect(cbbNetWeatherServer_, &QComboBox::activated, this, &TFrmPreference::PluginChosen);
    // The textEdited signal is sent for typing but not for setText, so showing a stored city does
    // not overwrite its stored code. Once the user types, a code found for the new name replaces
    // the old one.
    connect(edtNetWeatherCity_, &QLineEdit::textEdited, this, [this] { CityChanged(true); });
    return page;
}

void TFrmPreference::FillWeatherPlugins()
{
    const QDir folder(context_.weatherPluginFolder);
    // An empty path would make QDir list the current directory, so the search is skipped and the
    // combo stays empty.
    const auto scripts = context_.weatherPluginFolder.isEmpty()
                             ? QFileInfoList()
                             : folder.entryInfoList({QStringLiteral("*.dsf")}, QDir::Files);
    for (const QFileInfo& script : scripts) {
        // Just the last suffix is cut off: "a.b.dsf" gives "a.b", and its description is looked
        // for in "a.b.ini" in the same folder.
        const std::string baseName = script.completeBaseName().toStdString();
        const std::string description = folder.filePath(script.completeBaseName() + ".ini").toStdString();
        // A plugin whose description has no caption is listed under its file name.
        const std::string caption = IniReadString("system", "Caption", baseName, description);
        // The row shows the caption but carries the file's base name as data. That name is what
        // the settings store and what ShowPreferencesOf searches for.
        cbbNetWeatherServer_->addItem(QString::fromStdString(caption), QString::fromStdString(baseName));
    }
    // Rows are sorted by caption and take their data with them, so a plugin must be identified by
    // its data and not by its row number.
    cbbNetWeatherServer_->model()->sort(0);
}

// A newly chosen plugin may use another kind of city code, so the code is looked up again for the
// city already entered. With "CustomCity" the entered code stays, and so it does when the
// description cannot be read.
void TFrmPreference::PluginChosen()
{
    if (ReadPluginDescription() && codeType_ != "CustomCity")
        CityChanged(true);
}

// Takes the code type and the description text from the chosen plugin. Returns false without
// changing anything when no row is selected or the description cannot be loaded, so codeType_ then
// keeps its former value, such as the one from the stored record.
bool TFrmPreference::ReadPluginDescription()
{
    if (cbbNetWeatherServer_->currentIndex() < 0)
        return false;
    QString folder = context_.weatherPluginFolder;
    // Unless it is empty, the folder is handed over with a closing '/'.
    if (!folder.isEmpty() && !folder.endsWith('/'))
        folder += '/';
    TWeatherPlugin plugin;
    if (!LoadWeatherPluginInfo(cbbNetWeatherServer_->currentData().toString().toStdString(), plugin,
                               folder.toStdString()))
        return false;
    lblInfo_->setText(QString::fromStdString(ExpandCRMarkers(plugin.Desc)));
    codeType_ = plugin.CodeType;
    lblCityCode_->setEnabled(codeType_ != "CustomCity");
    return true;
}

// Looks up the entered city for the current code type and renews the suggestions. The code field
// is touched when replaceCode is set; without a selected plugin or a lookup result, both
// suggestions and code stay as they were.
void TFrmPreference::CityChanged(bool replaceCode)
{
    if (cbbNetWeatherServer_->currentIndex() < 0)
        return;
    const auto lookup = cityChoice_.Find(codeType_, edtNetWeatherCity_->text().toStdString());
    if (!lookup)
        return;
    QStringList names;
    for (const std::string& name : lookup->suggestions)
        names.append(QString::fromStdString(name));
    citySuggestions_->setStringList(names);
    if (replaceCode)
        edtCityCode_->setText(QString::fromStdString(lookup->code));
}

QStringList TFrmPreference::CitySuggestions() const
{
    return citySuggestions_->stringList();
}

int TFrmPreference::CurrentPage() const
{
    return pgc_->currentIndex();
}

void TFrmPreference::SelectPage(int page)
{
    // Out of range numbers arrive from the context's page or as -1 from a list without a current
    // row; the present page then stays.
    if (page < 0 || page >= kPreferencePageCount) {
        return;
    }
    pgc_->setCurrentIndex(page);
    lvOption_->setCurrentRow(page);
    lblTitle_->setText(QString::fromUtf8(kPageTexts[static_cast<std::size_t>(page)]));
}

void TFrmPreference::ShowPreferencesOf(const TPreferences& p)
{
    // Keeps the whole record as the base for Preferences(). Values without a widget, such as the
    // today colour, come back from here unchanged.
    shown_ = p;
    chkAutoStartup_->setChecked(p.AutoStartup);
    chkShowAllRecInRoot_->setChecked(p.ShowAllRecInRoot);
    chkAutoSaveFormState_->setChecked(p.AutoSaveFormState);
    chkCloseMinimize_->setChecked(p.CloseMinimize);
    chkStartShowNumberClock_->setChecked(p.StartShowNumberClock);
    Check(rgStartShowGroup_, p.StartShowGroup);
    chkStartShowTodayRemind_->setChecked(p.StartShowTodayRemind);
    chkStartMinimize_->setChecked(p.StartMinimize);
    chkAutoCheckUpgrade_->setChecked(p.AutoCheckUpgrade);

    chkShowSplashForm_->setChecked(p.ShowSplashForm);
    chkUseActiveHotKey_->setChecked(p.UseActiveHotKey);
    // Set directly because the toggled signal is not sent when the tick stays the same. The box
    // starts unticked, so for a record with the hot key off the field would otherwise remain
    // enabled.
    hkActiveApp_->setEnabled(p.UseActiveHotKey);
    hkActiveApp_->setKeySequence(ShortCutToKeySequence(p.ActiveAppHotKey));
    chkShowCalRemind_->setChecked(p.ShowCalRemind);
    chkShowCalDaybook_->setChecked(p.ShowCalDaybook);
    Check(rgIconPosition_, p.IconPosition);
    Check(rgTrayIcon_, p.TrayIconType);
    // An index beyond the pictures leaves the combo without a selection. With 8 pictures and a
    // stored 12, nothing is selected and Preferences() keeps the 12 from shown_.
    cbbTrayIcon_->setCurrentIndex(p.TrayIconIndex < cbbTrayIcon_->count() ? p.TrayIconIndex : -1);

    actions_ = p.DefaultActions;
    ShowActions();

    // The order is that of the swatch labels, with lunar before solar. Preferences() unpacks the
    // array by the same positions, so the two places must change together.
    colours_ = {p.Colours.Saturday, p.Colours.Sunday, p.Colours.Lunar, p.Colours.Solar, p.Colours.Remind};
    for (std::size_t i = 0; i < swatches_.size(); ++i) {
        ShowColour(static_cast<int>(i));
    }

    chkNeedPwdOnRestore_->setChecked(p.NeedPwdOnRestore);
    chkNeedPwdOnExit_->setChecked(p.NeedPwdOnExit);
    chkDeleteToRecyleOnFinished_->setChecked(p.DeleteToRecyleOnFinished);

    // The stored code stays unless the list has a code for a city without one.
    codeType_ = p.Weather.CodeType;
    // The city and code fields are filled before the lookup below, which reads the city from its
    // field. The code is set from the record and then replaced just in the case where the record
    // has none.
    edtNetWeatherCity_->setText(QString::fromStdString(p.Weather.CityName));
    edtCityCode_->setText(QString::fromStdString(p.Weather.CityCode));
    // The search goes by the base name in the row's data, with exact case. A plugin that is not
    // listed gives row -1, and the two calls below then return without doing anything.
    cbbNetWeatherServer_->setCurrentIndex(
        cbbNetWeatherServer_->findData(QString::fromStdString(p.Weather.PluginName), Qt::UserRole,
                                       Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Runs before CityChanged because a readable description replaces the stored code type, and
    // the lookup has to use the plugin's own type.
    ReadPluginDescription();
    CityChanged(p.Weather.CityCode.empty());
    ckAutoUpdate_->setChecked(p.Weather.AutoUpdate);
    ckOnlyOne_->setChecked(p.Weather.OnlyShowOneDay);
}

TPreferences TFrmPreference::Preferences() const
{
    // Starts from the record last shown and overwrites what the widgets hold, so the result is
    // complete even for values no widget displays.
    TPreferences p = shown_;
    p.AutoStartup = chkAutoStartup_->isChecked();
    p.ShowAllRecInRoot = chkShowAllRecInRoot_->isChecked();
    p.AutoSaveFormState = chkAutoSaveFormState_->isChecked();
    p.CloseMinimize = chkCloseMinimize_->isChecked();
    p.StartShowNumberClock = chkStartShowNumberClock_->isChecked();
    // checkedId() is -1 while no button is checked; the lower bound turns that into item 0. The
    // two groups on the display page are read the same way.
    p.StartShowGroup = std::max(0, rgStartShowGroup_->checkedId());
    p.StartShowTodayRemind = chkStartShowTodayRemind_->isChecked();
    p.StartMinimize = chkStartMinimize_->isChecked();
    p.AutoCheckUpgrade = chkAutoCheckUpgrade_->isChecked();

    p.ShowSplashForm = chkShowSplashForm_->isChecked();
    p.UseActiveHotKey = chkUseActiveHotKey_->isChecked();
    p.ActiveAppHotKey = KeySequenceToShortCut(hkActiveApp_->keySequence());
    p.ShowCalRemind = chkShowCalRemind_->isChecked();
    p.ShowCalDaybook = chkShowCalDaybook_->isChecked();
    p.IconPosition = std::max(0, rgIconPosition_->checkedId());
    p.TrayIconType = std::max(0, rgTrayIcon_->checkedId());
    // Without a selection the index from shown_ stays, which preserves a stored number that has no
    // picture here.
    if (cbbTrayIcon_->currentIndex() >= 0) {
        p.TrayIconIndex = cbbTrayIcon_->currentIndex();
    }

    p.DefaultActions = actions_;

    // Positions follow the array built in ShowPreferencesOf: 2 is lunar and 3 is solar.
    p.Colours.Saturday = colours_[0];
    p.Colours.Sunday = colours_[1];
    p.Colours.Lunar = colours_[2];
    p.Colours.Solar = colours_[3];
    p.Colours.Remind = colours_[4];

    p.NeedPwdOnRestore = chkNeedPwdOnRestore_->isChecked();
    p.NeedPwdOnExit = chkNeedPwdOnExit_->isChecked();
    p.DeleteToRecyleOnFinished = chkDeleteToRecyleOnFinished_->isChecked();

    p.Weather.PluginName = cbbNetWeatherServer_->currentIndex() >= 0
                               ? cbbNetWeatherServer_->currentData().toString().toStdString()
                               : std::string();
    // This is the type the last readable plugin description gave, or the stored one if none could
    // be read since the record was shown.
    p.Weather.CodeType = codeType_;
    p.Weather.CityName = edtNetWeatherCity_->text().toStdString();
    p.Weather.CityCode = edtCityCode_->text().toStdString();
    p.Weather.AutoUpdate = ckAutoUpdate_->isChecked();
    p.Weather.OnlyShowOneDay = ckOnlyOne_->isChecked();
    return p;
}

// Derives the row from actions_, which holds the real value. ActionChosen ends with this call, so
// a choice that was refused or cancelled does not leave the combo on a row that disagrees with it.
void TFrmPreference::ShowActions()
{
    cbbActions_->setCurrentIndex(ActionComboIndexFor(actionItems_, actions_, cbbActions_->currentIndex()));
}

void TFrmPreference::ActionChosen(int index)
{
    // Row 0 is the built-in default, stored as an empty text. Row 1 stands for several actions,
    // which a default cannot have, so it brings a message and changes nothing. The later rows are
    // single actions that are configured through the context's callback.
    if (index == 0) {
        actions_.clear();
    } else if (index == 1) {
        MessageBoxes().show({this, QString::fromUtf8("提示"),
                             QString::fromUtf8("默认动作暂时还不支持多个动作！"), QMessageBox::Information,
                             QMessageBox::Ok, QMessageBox::Ok});
    } else if (index < static_cast<int>(actionItems_.size()) && context_.configureAction) {
        const std::string_view kind = actionItems_[static_cast<std::size_t>(index)].KindName;
        // The callback edits a copy, and actions_ takes it over when the callback returns true. A
        // cancelled configuration therefore leaves the former action intact.
        std::string params = actions_;
        // The scope object has to live until configureAction returns; it ends with this block.
        const DialogOwnerScope owner(*this);
        if (!kind.empty() && context_.configureAction(kind, params)) {
            actions_ = params;
        }
    }
    ShowActions();
}

void TFrmPreference::ResetAsked()
{
    const QString page = QString::fromUtf8(kPageTexts[static_cast<std::size_t>(CurrentPage())]);
    const QString text =
        QString::fromUtf8("   是否要恢复所有项的默认设置？ \n点击“否”将仅恢复当前项“%1”的默认设置").arg(page);
    const auto answer =
        MessageBoxes().show({this, QString::fromUtf8("警告"), text, QMessageBox::Warning,
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No});
    // The record is taken from the widgets and not from the files, so resetting one page keeps
    // unsaved edits on the other pages. The answer Yes resets all pages and No the current one;
    // with another answer the dialog stays untouched. The defaults are shown but not stored until
    // OK.
    TPreferences p = Preferences();
    if (answer == QMessageBox::Yes) {
        ResetAllPreferences(p);
    } else if (answer == QMessageBox::No) {
        ResetPreferencePage(p, static_cast<PreferencePage>(CurrentPage()));
    } else {
        return;
    }
    ShowPreferencesOf(p);
}

void TFrmPreference::ChooseColour(int swatch)
{
    const auto i = static_cast<std::size_t>(swatch);
    // The chooser starts from the current colour, or from black if its text cannot be read. When
    // it returns no colour, the text and the swatch stay as they are.
    if (const std::optional<QColor> colour = ChooseColor(StringToColorDef(colours_[i], Qt::black), this)) {
        colours_[i] = ColorToString(*colour);
        ShowColour(swatch);
    }
}

void TFrmPreference::ShowColour(int swatch)
{
    const auto i = static_cast<std::size_t>(swatch);
    const QColor colour = StringToColorDef(colours_[i], Qt::black);
    // The style sheet gets the colour in the "#rrggbb" form of QColor::name(), while the tooltip
    // shows the text as it will be stored.
    swatches_[i]->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid gray;").arg(colour.name()));
    swatches_[i]->setToolTip(QString::fromStdString(colours_[i]));
}

// Saving comes first, and the hot key and the weather follow when both files were stored. After a
// failure the dialog stays open with the user's input, though whatever could be written is already
// in the files, and pressing OK again repeats the whole save.
void TFrmPreference::accept()
{
    const TPreferences preferences = Preferences();
    const std::vector<std::string> unwritten = SavePreferences(preferences, context_.files);
    if (!unwritten.empty()) {
        ReportUnwritten(unwritten);
        return;
    }
    // The hot key is optional in the context. A key that is refused is reported by the hot key
    // object itself and does not stop the dialog from closing.
    if (context_.hotKey != nullptr) {
        ApplyHotKey(*context_.hotKey, preferences);
    }
    // Called after a successful save even if the weather settings were not changed, so the
    // receiver has to cope with an unchanged record.
    if (context_.weatherChosen) {
        context_.weatherChosen(preferences.Weather);
    }
    // The base method is called last because it ends exec() with Accepted, and the steps above are
    // to be finished by then.
    QDialog::accept();
}

void TFrmPreference::ReportUnwritten(const std::vector<std::string>& files)
{
    QString text;
    for (const std::string& file : files) {
        text += QString::fromUtf8("无法保存设置文件：") + QString::fromStdString(file) + '\n';
    }
    text += QString::fromUtf8("设置没有全部保存，请检查文件能否写入后再按“确定”。");
    MessageBoxes().show({this, QString::fromUtf8("警告"), text, QMessageBox::Warning});
}

bool ShowPreferences(QWidget* parent, const PreferencesContext& context)
{
    TFrmPreference dialog(context, parent);
    // True means that the settings files were written, since accept() reaches the base class just
    // in that case. False after a failed attempt and a cancel does not mean the files are
    // unchanged.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace almanest
