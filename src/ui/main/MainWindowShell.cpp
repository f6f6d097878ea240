// The main window's shell: actions, menus, tool bar, tray menu, view options and the tools and help
// commands. The commands of the user's session stay disabled while no user is logged on.
#include "AlmanestVersion.h"
#include "foundation/net/Connectivity.h"
#include "foundation/net/UpdateCheck.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/text/StringRoutines.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/processes/DesktopUrlOpener.h"
#include "platform/session/QtSystemTray.h"
#include "platform/system/DateTimeSettings.h"
#include "store/accounts/SessionPaths.h"
#include "ui/diary/DiaryPage.h"
#include "ui/importexport/ReminderTransferCommands.h"
#include "ui/main/AboutBox.h"
#include "ui/main/MainWindow.h"
#include "ui/main/ProgramVersion.h"
#include "ui/nettime/NetTimeDialog.h"
#include "ui/numberclock/NumberClockWindow.h"
#include "ui/reminderlist/ReminderListPage.h"
#include "ui/services/PlainMessage.h"
#include "ui/widgets/MsnMsgForm.h"
#include "ui/widgets/ToolBarImages.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <filesystem>

namespace almanest {

namespace {

// Builds the window's commands as named QAction children and hangs those same objects into the
// menu bar, tool bar and tray menu, so one enabled, checked or icon state shows everywhere.
// CreateActions has to come first, because the menu, tool bar and tray builders look actions up by
// name and use the result unchecked; SetToolBarMenus in turn needs the finished tool bar. View
// options travel between settings_.View and the checked states of the view actions, with the tool
// bar and status bar following. The remaining methods carry out tools and help commands, reading
// their server, mail and home page settings when they run and telling the user when something is
// missing.
constexpr int kBalloonMs = 15000;

// One row per main page. The strings are UTF-8 literals and are converted with fromUtf8 where they
// are used.
struct PageAction {
    const char* name;
    const char* caption;
    const char* hint;
    TMainPage page;
};

// The row order is also the order of the page entries in the View menu, and a new row gets its
// action and menu entry from the loops over this table. The tool bar has its own table and must be
// extended separately. An empty hint, as for actGrp_Note, makes NewAction use the caption "日记列表"
// as the tool tip and leaves the status tip empty.
constexpr PageAction kPageActions[] = {
    {"actGrp_Today", "今日", "显示今日提醒、节日及过期提醒", mpToday},
    {"actGrp_Calendar", "万年历", "显示万年历", mpCalendar},
    {"actGrp_RemindList", "提醒列表", "以列表的形式显示提醒", mpRemindList},
    {"actGrp_Note", "日记列表", "", mpDiary},
};

// The program's own help, shipped in the program folder.
constexpr char kHelpPage[] = "help/index.html";

} // namespace

// The object name is the key by which Action finds the command later, so it must be unique among
// the window's actions. The window is the parent: it owns the action, and the lookup depends on it
// being a direct child.
QAction* TFrmAlmanest3::NewAction(const QString& name, const QString& caption, const QString& hint)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setStatusTip(hint);
    action->setToolTip(hint.isEmpty() ? caption : hint);
    return action;
}

// For commands that need a logged-on user: the action starts disabled, and whoever opens the
// session has to enable it. EnableSessionCommands does so for four of them.
QAction* TFrmAlmanest3::SessionAction(const QString& name, const QString& caption, const QString& hint)
{
    QAction* action = NewAction(name, caption, hint);
    action->setEnabled(false);
    return action;
}

// Searches the window's direct children, so actions of the same name inside pages or dialogs are
// not picked up. An unknown name gives a null pointer, which callers here do not test; renaming an
// action means changing each place that spells its name.
QAction* TFrmAlmanest3::Action(const QString& name) const
{
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

// Makes the actions and connects those whose work starts in this window. Nothing in here may touch
// the tool bar directly, because CreateToolBar needs these actions and so runs later; the lambdas
// use tlbRemind_ when they are called, not when they are connected.
void TFrmAlmanest3::CreateActions()
{
    // A QActionGroup is exclusive by default, so checking one page's action unchecks the others.
    pageActions_ = new QActionGroup(this);
    for (const PageAction& page : kPageActions) {
        QAction* action = NewAction(QString::fromUtf8(page.name), QString::fromUtf8(page.caption),
                                    QString::fromUtf8(page.hint));
        action->setCheckable(true);
        action->setData(page.page);
        pageActions_->addAction(action);
        // Connected to triggered, which a user's click emits but setChecked does not. Code can
        // therefore mark the current page's action without switching pages again.
        connect(action, &QAction::triggered, this, [this, page = page.page] { ShowPage(page); });
    }
    // Marks the start page's button; no page is shown by this, since setChecked does not emit
    // triggered.
    Action(QStringLiteral("actGrp_Today"))->setChecked(true);

    // File.
    connect(NewAction(QStringLiteral("actFile_UserSetup"), QStringLiteral("帐户设置"),
                      QStringLiteral("帐户设置（添加、删除帐户或修改密码）")),
            &QAction::triggered, this, &TFrmAlmanest3::actFile_UserSetupExecute);
    connect(NewAction(QStringLiteral("actFile_Logoff"), QStringLiteral("注销用户")), &QAction::triggered,
            this, &TFrmAlmanest3::actFile_LogoffExecute);
    connect(NewAction(QStringLiteral("actFile_Exit"), QStringLiteral("退出程序")), &QAction::triggered, this,
            &TFrmAlmanest3::actFile_ExitExecute);
    connect(NewAction(QStringLiteral("actFile_Import"), QStringLiteral("导入提醒记录..."),
                      QStringLiteral("导入文件...")),
            &QAction::triggered, this, [this] {
                // The import and export actions are not session actions and stay enabled without a
                // user, so each handler checks for itself. IsUserDataOpen must stand first: it
                // guards the dereference of db_. The pages are reloaded only when the import
                // reports success.
                if (IsUserDataOpen() && ImportRemindersFromFile(this, *db_, ImportTargetGroup()))
                    AfterImport();
            });
    connect(NewAction(QStringLiteral("actFile_ImportQuillmoss"), QStringLiteral("导入LumenkaiQuillmoss记录")),
            &QAction::triggered, this, [this] {
                // This import returns a number, and zero or less means there is nothing new to
                // show, so the refresh is skipped.
                if (IsUserDataOpen() && ImportQuillmossFromFile(this, *db_) > 0)
                    AfterImport();
            });
    connect(NewAction(QStringLiteral("actFile_Export"), QStringLiteral("导出提醒记录..."),
                      QStringLiteral("导出文件...")),
            &QAction::triggered, this, [this] {
                // The export takes its ids from the selection in the list page, so it needs that
                // page as well as open user data.
                if (IsUserDataOpen() && RemindListPage() != nullptr)
                    ExportReminders(this, *db_, RemindListPage()->SelectedReminderIds());
            });
    connect(NewAction(QStringLiteral("actFile_ConvertOldDaybook"), QStringLiteral("老版本日记列表导入")),
            &QAction::triggered, this, [this] {
                if (DaybookPage() != nullptr)
                    DaybookPage()->ConvertOldDiary();
            });

    // Upload and download sit on the group tree's tool bar of the list page, not in the menu.
    connect(SessionAction(QStringLiteral("actFile_Upload"), QStringLiteral("上传提醒记录"),
                          QStringLiteral("上传数据")),
            &QAction::triggered, this, [this] { UploadReminders(this, *db_); });
    // Upload and download have no check for an open session in their handlers; their disabled
    // state outside a session takes its place. Upload dereferences db_, so enabling it without
    // open user data would break it.
    connect(SessionAction(QStringLiteral("actFile_Download"), QStringLiteral("下载提醒记录"),
                          QStringLiteral("下载数据")),
            &QAction::triggered, this, [this] { DownloadReminders(this); });

    // Reminders and the list's view: they run the commands of the session's reminder list page.
    SessionAction(QStringLiteral("actEdit_New"), QStringLiteral("新提醒"), QStringLiteral("新建提醒"));
    // These list commands are created without a handler here, and EnableSessionCommands does not
    // name them either. This file just fixes their names, captions and places in the menus.
    SessionAction(QStringLiteral("actEdit_Modify"), QStringLiteral("修改提醒"),
                  QStringLiteral("修改当前选择的提醒"));
    SessionAction(QStringLiteral("actEdit_Delete"), QStringLiteral("删除提醒"),
                  QStringLiteral("删除当前选择的提醒"));
    SessionAction(QStringLiteral("actEdit_Copy"), QStringLiteral("复制提醒"));
    SessionAction(QStringLiteral("actEdit_Find"), QStringLiteral("查找..."));
    SessionAction(QStringLiteral("actEdit_SelAll"), QStringLiteral("全选"),
                  QStringLiteral("选择当前列表中的所有提醒"));
    SessionAction(QStringLiteral("actEdit_Test"), QStringLiteral("测试"),
                  QStringLiteral("测试当前选择的提醒动作"));
    SessionAction(QStringLiteral("actEdit_Enabled"), QStringLiteral("提醒有效"),
                  QStringLiteral("设置提醒是否有效"));
    SessionAction(QStringLiteral("actEdit_ShowInCalendar"), QStringLiteral("在万年历中显示"),
                  QStringLiteral("设置提醒是否在万年历中显示"));
    SessionAction(QStringLiteral("actEdit_TaskFinished"), QStringLiteral("完成度"));
    SessionAction(QStringLiteral("actEdit_Filter"), QStringLiteral("提醒过滤"));
    SessionAction(QStringLiteral("actEdit_QuickRemind"), QStringLiteral("快速提醒"));
    connect(NewAction(QStringLiteral("actEdit_ShowTodayRemindHint"), QStringLiteral("今日提醒"),
                      QStringLiteral("在状态栏显示今日提醒")),
            &QAction::triggered, this, &TFrmAlmanest3::actEdit_ShowTodayRemindHintExecute);

    // View.
    QAction* toolbar = NewAction(QStringLiteral("actView_Toolbar"), QStringLiteral("工具栏"),
                                 QStringLiteral("显示/隐藏工具栏"));
    toolbar->setCheckable(true);
    // Set before the toggled handlers are connected further down. The other way round, this call
    // would run the handler while the tool bar does not exist yet.
    toolbar->setChecked(true);
    QAction* caption = NewAction(QStringLiteral("actView_ToolbarCaption"), QStringLiteral("按钮文字"));
    caption->setCheckable(true);
    caption->setChecked(true);
    // Exclusive like the page group, so exactly one of the two sizes is checked once the first has
    // been set.
    auto* iconSizes = new QActionGroup(this);
    QAction* small = NewAction(QStringLiteral("miToolbarIcon_Small"), QStringLiteral("小图标"));
    QAction* big = NewAction(QStringLiteral("miToolbarIcon_Big"), QStringLiteral("大图标"));
    for (QAction* size : {small, big}) {
        size->setCheckable(true);
        iconSizes->addAction(size);
        // Both sizes share one handler that asks the big action. When triggered arrives the group
        // has already moved the check mark: a click on "小图标" leaves big unchecked, so
        // SetToolbarIconSize(false) sets 16 by 16.
        connect(size, &QAction::triggered, this, [this, big] { SetToolbarIconSize(big->isChecked()); });
    }
    big->setChecked(true);
    QAction* statusBarAction = NewAction(QStringLiteral("actView_Statusbar"), QStringLiteral("状态栏"));
    statusBarAction->setCheckable(true);
    statusBarAction->setChecked(true);
    // toggled, unlike triggered, is also emitted when code changes the check mark, so
    // ApplyViewSettings reaches the bar through the same connection as a click.
    connect(toolbar, &QAction::toggled, this, [this](bool on) { tlbRemind_->setVisible(on); });
    connect(statusBarAction, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
    // With the captions gone the icon size is set again from the checked size action, so the bar
    // keeps the size the menu shows.
    connect(caption, &QAction::toggled, this, [this, big](bool on) {
        tlbRemind_->setToolButtonStyle(on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        if (!on)
            SetToolbarIconSize(big->isChecked());
    });
    SessionAction(QStringLiteral("actView_GridLine"), QStringLiteral("网格"));
    SessionAction(QStringLiteral("actView_Legend"), QStringLiteral("图例"));
    SessionAction(QStringLiteral("actView_Columns"), QStringLiteral("栏目..."));
    SessionAction(QStringLiteral("actView_List"), QStringLiteral("列表"));
    SessionAction(QStringLiteral("actView_Report"), QStringLiteral("详细信息"));
    SessionAction(QStringLiteral("actView_SmallIcon"), QStringLiteral("小图标"));

    // Tools.
    connect(NewAction(QStringLiteral("actTools_AdjustNetTime"), QStringLiteral("网络对时")),
            &QAction::triggered, this, [this] { ShowAdjustNetTimeDialog(this); });
    QAction* numberClock = NewAction(QStringLiteral("actTools_NumberClock"), QStringLiteral("数字时钟"));
    numberClock->setCheckable(true);
    // triggered is used because SyncNumberClockCommands calls setChecked on this same action; with
    // toggled, that call could toggle the clock again. The click has already flipped the check
    // mark, and the sync then replaces it with whether a clock really exists.
    connect(numberClock, &QAction::triggered, this, [this] {
        ToggleNumberClock();
        SyncNumberClockCommands();
    });
    // The way back from the clock's "鼠标穿透": a clock that lets every click through cannot open its menu.
    QAction* penetrate =
        NewAction(QStringLiteral("actTools_NumberClockPenetrate"), QStringLiteral("数字时钟鼠标穿透"),
                  QStringLiteral("鼠标点击穿过数字时钟"));
    penetrate->setCheckable(true);
    // Without a clock there is nothing to let clicks through; SyncNumberClockCommands enables the
    // command as soon as a clock is there.
    penetrate->setEnabled(false);
    // The signal's checked value, already the new state after the click, becomes the on argument.
    connect(penetrate, &QAction::triggered, this, &TFrmAlmanest3::SetNumberClockPenetrate);
    // A clock can outlive this window (its hooks stay connected to it), so the hooks hold a guarded pointer.
    const QPointer<TFrmAlmanest3> window(this);
    // The first hook runs the window's new-reminder command, the second brings the clock's
    // commands up to date. Both do nothing once the window is destroyed, because the QPointer is
    // then null; capturing this instead would leave them with a dangling pointer.
    SetNumberClockHooks({[window] {
                             if (window)
                                 window->Action(QStringLiteral("actEdit_New"))->trigger();
                         },
                         [window] {
                             if (window)
                                 window->SyncNumberClockCommands();
                         }});
    connect(NewAction(QStringLiteral("actTools_StopPlayMP3"), QStringLiteral("停止播放MP3")),
            &QAction::triggered, this, [this] { services_.Player.StopSoundFiles(); });
    connect(NewAction(QStringLiteral("actTools_CheckUpgrade"), QStringLiteral("检测新版本")),
            &QAction::triggered, this, &TFrmAlmanest3::actTools_CheckUpgradeExecute);
    // true marks the update as manual, which makes UpdateWeatherPlugin show the progress window
    // while it runs. The delayed start passes false and stays without one.
    connect(NewAction(QStringLiteral("actWeather_UpdatePlugins"), QStringLiteral("更新天气预报插件")),
            &QAction::triggered, this, [this] { UpdateWeatherPlugin(true); });
    connect(NewAction(QStringLiteral("actTools_AdjustDateTime"), QStringLiteral("调整日期/时间")),
            &QAction::triggered, this, &TFrmAlmanest3::OpenDateTimeSettings);
    connect(NewAction(QStringLiteral("actTools_StopPlayPCSpeaker"), QStringLiteral("停止播放PC喇叭")),
            &QAction::triggered, this, [this] { services_.Player.StopMusic(); });
    connect(SessionAction(QStringLiteral("actTools_Holidays"), QStringLiteral("节日管理")),
            &QAction::triggered, this, &TFrmAlmanest3::actTools_HolidaysExecute);
    // The preferences write the user's settings file: without a session they would land in the program's.
    connect(SessionAction(QStringLiteral("actTools_Preferences"), QStringLiteral("系统设置")),
            &QAction::triggered, this, &TFrmAlmanest3::actTools_PreferencesExecute);

    // Help.
    QAction* help = NewAction(QStringLiteral("actHelp_Help"), QStringLiteral("帮助"));
    // Qt activates an action's shortcut once the action has been added to a widget, so F1 depends
    // on CreateMenus placing this action in a menu.
    help->setShortcut(Qt::Key_F1);
    connect(help, &QAction::triggered, this, &TFrmAlmanest3::OpenHelpPage);
    QAction* bugReport = NewAction(QStringLiteral("actHelp_BugReport"), QStringLiteral("错误报告"));
    // The action itself is passed along because its caption is used in the mail and in the
    // messages. The last argument asks for the operating system to be included, which the advice
    // command leaves out.
    connect(bugReport, &QAction::triggered, this,
            [this, bugReport] { SendFeedbackMail(*bugReport, kAlmanestVersion, true); });
    QAction* advice = NewAction(QStringLiteral("actHelp_ImproveAdvise"), QStringLiteral("改进建议"));
    connect(advice, &QAction::triggered, this,
            [this, advice] { SendFeedbackMail(*advice, kAlmanestVersion, false); });
    connect(NewAction(QStringLiteral("actHelp_Homepage"), QStringLiteral("Almanest 主页")),
            &QAction::triggered, this, &TFrmAlmanest3::OpenHomePage);
    connect(NewAction(QStringLiteral("actHelp_About"), QStringLiteral("关于...")), &QAction::triggered, this,
            [this] { ShowAbout(this); });

    // Tray.
    connect(NewAction(QStringLiteral("actTray_ShowMainForm"), QStringLiteral("显示主窗口")),
            &QAction::triggered, this, &TFrmAlmanest3::actTray_ShowMainFormExecute);
    connect(NewAction(QStringLiteral("actTray_HideMainForm"), QStringLiteral("隐藏主窗口")),
            &QAction::triggered, this, &TFrmAlmanest3::actTray_HideMainFormExecute);
}

// Fills the menu bar with the actions made by CreateActions. It adds no commands of its own, so
// enabling and checking remain with the actions.
void TFrmAlmanest3::CreateMenus()
{
    const auto add = [this](QMenu* menu, const char* name) {
        menu->addAction(Action(QString::fromUtf8(name)));
    };

    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    add(file, "actFile_UserSetup");
    add(file, "actFile_Logoff");
    file->addSeparator();
    add(file, "actFile_Import");
    add(file, "actFile_ImportQuillmoss");
    add(file, "actFile_Export");
    add(file, "actFile_ConvertOldDaybook");
    file->addSeparator();
    add(file, "actFile_Exit");

    QMenu* edit = menuBar()->addMenu(QStringLiteral("编辑(&E)"));
    // An empty string stands for a separator, so the fourteen entries give eleven commands in four
    // groups.
    for (const char* name : {"actEdit_New", "actEdit_Modify", "actEdit_Delete", "", "actEdit_Copy",
                             "actEdit_Find", "actEdit_SelAll", "", "actEdit_Test", "actEdit_Enabled",
                             "actEdit_ShowInCalendar", "actEdit_TaskFinished", "", "actEdit_Filter"}) {
        if (*name == '\0')
            edit->addSeparator();
        else
            add(edit, name);
    }

    QMenu* view = menuBar()->addMenu(QStringLiteral("查看(&V)"));
    for (const PageAction& page : kPageActions)
        add(view, page.name);
    add(view, "actEdit_ShowTodayRemindHint");
    view->addSeparator();
    QMenu* toolbar = view->addMenu(QStringLiteral("工具栏"));
    toolbar->setToolTip(QStringLiteral("显示/隐藏工具栏"));
    add(toolbar, "actView_Toolbar");
    add(toolbar, "actView_ToolbarCaption");
    toolbar->addSeparator();
    add(toolbar, "miToolbarIcon_Small");
    add(toolbar, "miToolbarIcon_Big");
    add(view, "actView_Statusbar");
    add(view, "actView_GridLine");
    add(view, "actView_Legend");
    view->addSeparator();
    add(view, "actView_Columns");
    QMenu* listStyle = view->addMenu(QStringLiteral("查看"));
    add(listStyle, "actView_List");
    add(listStyle, "actView_Report");
    add(listStyle, "actView_SmallIcon");

    QMenu* tools = menuBar()->addMenu(QStringLiteral("工具(&T)"));
    // The check marks are read from the clock each time the menu opens, so they are right even if
    // the clock was shown or closed by other means. The tray's tools menu does the same.
    connect(tools, &QMenu::aboutToShow, this, &TFrmAlmanest3::SyncNumberClockCommands);
    add(tools, "actTools_AdjustNetTime");
    add(tools, "actTools_NumberClock");
    add(tools, "actTools_NumberClockPenetrate");
    add(tools, "actTools_StopPlayMP3");
    add(tools, "actTools_CheckUpgrade");
    add(tools, "actWeather_UpdatePlugins");
    QMenu* other = tools->addMenu(QStringLiteral("其它"));
    add(other, "actTools_AdjustDateTime");
    add(other, "actTools_StopPlayPCSpeaker");
    tools->addSeparator();
    add(tools, "actTools_Holidays");
    add(tools, "actTools_Preferences");

    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    add(help, "actHelp_Help");
    QMenu* feedback = help->addMenu(QStringLiteral("反馈"));
    add(feedback, "actHelp_BugReport");
    add(feedback, "actHelp_ImproveAdvise");
    help->addSeparator();
    add(help, "actHelp_Homepage");
    add(help, "actHelp_About");
}

// Builds the bar from a table of action names and pictures. Icons are set on the shared actions,
// so menus holding the same action can show them too.
void TFrmAlmanest3::CreateToolBar()
{
    tlbRemind_ = addToolBar(QStringLiteral("tlbRemind"));
    tlbRemind_->setObjectName(QStringLiteral("tlbRemind"));
    tlbRemind_->setMovable(false);
    tlbRemind_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Each button's picture from the tool-bar strips at both sizes; Qt's own when the strips are missing.
    const auto icon = [this](int image, QStyle::StandardPixmap fallback) {
        // One QIcon collects the picture from both strips, and Qt picks the nearer one when the
        // icon size changes. If just one strip has the picture, that one serves both sizes; the
        // style's icon is used when neither has it.
        QIcon picture;
        for (const ImageList* strip : {&ToolBarImages(), &ToolBarImages24()}) {
            if (strip->Contains(image))
                picture.addPixmap(strip->Pixmap(image));
        }
        return picture.isNull() ? style()->standardIcon(fallback) : picture;
    };
    namespace image = toolbar_image;
    // A row with a null name is a separator, and its image and fallback are not read. The row
    // order is the button order.
    const struct {
        const char* name;
        int image;
        QStyle::StandardPixmap fallback;
    } buttons[] = {
        {"actGrp_Today", image::kToday, QStyle::SP_DesktopIcon},
        {"actGrp_Calendar", image::kCalendar, QStyle::SP_FileDialogDetailedView},
        {"actGrp_RemindList", image::kRemindList, QStyle::SP_FileDialogListView},
        {"actGrp_Note", image::kNote, QStyle::SP_FileIcon},
        {nullptr, 0, QStyle::SP_CustomBase},
        {"actEdit_New", image::kNewReminder, QStyle::SP_FileDialogNewFolder},
        {"actEdit_Modify", image::kModifyReminder, QStyle::SP_FileDialogContentsView},
        {"actEdit_Delete", image::kDeleteReminder, QStyle::SP_TrashIcon},
        {"actEdit_Test", image::kTest, QStyle::SP_MediaPlay},
        {"actEdit_Filter", image::kFilter, QStyle::SP_FileDialogInfoView},
        {nullptr, 0, QStyle::SP_CustomBase},
        {"actTools_Preferences", image::kPreferences, QStyle::SP_ComputerIcon},
        {"actHelp_Help", image::kHelp, QStyle::SP_DialogHelpButton},
        {"actFile_Exit", image::kExit, QStyle::SP_DialogCloseButton},
    };
    for (const auto& button : buttons) {
        if (button.name == nullptr) {
            tlbRemind_->addSeparator();
            continue;
        }
        QAction* action = Action(QString::fromUtf8(button.name));
        action->setIcon(icon(button.image, button.fallback));
        tlbRemind_->addAction(action);
    }
    // Matches the big size that CreateActions checked, so bar and menu agree before any settings
    // are applied.
    SetToolbarIconSize(true);
}

// Switches the four commands that depend on an open session and are handled by this window. A new
// session command with a handler here has to be added to this list, or it stays disabled from
// SessionAction on.
void TFrmAlmanest3::EnableSessionCommands(bool enabled)
{
    for (const char* name :
         {"actFile_Upload", "actFile_Download", "actTools_Preferences", "actTools_Holidays"})
        Action(QString::fromLatin1(name))->setEnabled(enabled);
}

// Has to run after CreateToolBar: widgetForAction finds a button only for an action that is on the
// bar. If actEdit_New or actEdit_Filter were taken out of the button table, the lookup would give
// null and the calls below would dereference it.
void TFrmAlmanest3::SetToolBarMenus(QMenu* quickRemind)
{
    const auto button = [this](const char* name) {
        return qobject_cast<QToolButton*>(tlbRemind_->widgetForAction(Action(QString::fromLatin1(name))));
    };
    // A click on "新提醒" makes a new reminder, a click on its arrow drops down the quick reminders at once;
    // "提醒过滤" has no command of its own, so a click opens its menu.
    QToolButton* newButton = button("actEdit_New");
    newButton->setMenu(quickRemind);
    newButton->setPopupMode(QToolButton::MenuButtonPopup);
    // (Set after the commands got their menus: a button that gets a menu takes the arrow mode.)
    button("actEdit_Filter")->setPopupMode(QToolButton::InstantPopup);
}

// The tray menu reuses the window's actions, so disabling a command for the session disables it
// here as well. The window owns the menu as its parent.
void TFrmAlmanest3::CreateTrayMenu()
{
    pmTray_ = new QMenu(this);
    const auto add = [this](QMenu* menu, const char* name) {
        menu->addAction(Action(QString::fromUtf8(name)));
    };
    add(pmTray_, "actTray_ShowMainForm");
    add(pmTray_, "actTray_HideMainForm");
    pmTray_->addSeparator();
    add(pmTray_, "actEdit_New");
    add(pmTray_, "actEdit_QuickRemind"); // the session's quick reminders as a sub-menu
    add(pmTray_, "actEdit_ShowTodayRemindHint");
    pmTray_->addSeparator();
    QMenu* tools = pmTray_->addMenu(QStringLiteral("工具"));
    connect(tools, &QMenu::aboutToShow, this, &TFrmAlmanest3::SyncNumberClockCommands);
    add(tools, "actTools_AdjustNetTime");
    add(tools, "actTools_NumberClock");
    add(tools, "actTools_NumberClockPenetrate");
    add(tools, "actTools_StopPlayMP3");
    QMenu* other = tools->addMenu(QStringLiteral("其它"));
    add(other, "actTools_AdjustDateTime");
    add(other, "actTools_StopPlayPCSpeaker");
    add(pmTray_, "actTools_Preferences");
    pmTray_->addSeparator();
    add(pmTray_, "actHelp_Help");
    QMenu* feedback = pmTray_->addMenu(QStringLiteral("反馈"));
    add(feedback, "actHelp_BugReport");
    add(feedback, "actHelp_ImproveAdvise");
    pmTray_->addSeparator();
    add(pmTray_, "actHelp_Homepage");
    add(pmTray_, "actHelp_About");
    pmTray_->addSeparator();
    add(pmTray_, "actFile_Exit");
}

// Sets the check mark as well as the size, so callers that pass a stored value keep the menu in
// step. The group unchecks the other size, and because the size actions are connected to
// triggered, this setChecked does not call back into here.
void TFrmAlmanest3::SetToolbarIconSize(bool big)
{
    Action(big ? QStringLiteral("miToolbarIcon_Big") : QStringLiteral("miToolbarIcon_Small"))
        ->setChecked(true);
    tlbRemind_->setIconSize(big ? QSize(24, 24) : QSize(16, 16));
}

// Puts the stored view options into the actions and the bars. It needs both the actions and the
// tool bar to exist.
void TFrmAlmanest3::ApplyViewSettings()
{
    const TViewSettings& view = settings_.View;
    Action(QStringLiteral("actView_Toolbar"))->setChecked(view.ToolBar);
    Action(QStringLiteral("actView_Statusbar"))->setChecked(view.StatusBar);
    Action(QStringLiteral("actView_ToolbarCaption"))->setChecked(view.ToolbarCaption);
    SetToolbarIconSize(view.ToolbarBigIcon);
    // setChecked emits toggled only when the state changes, so the bars are also set directly. For
    // example, the tool bar action starts checked; with view.ToolBar true no signal comes, and
    // this line is what makes the bar visible.
    tlbRemind_->setVisible(view.ToolBar);
    statusBar()->setVisible(view.StatusBar);
    tlbRemind_->setToolButtonStyle(view.ToolbarCaption ? Qt::ToolButtonTextUnderIcon
                                                       : Qt::ToolButtonIconOnly);
}

// The counterpart of ApplyViewSettings, copying the current choices back into settings_.View. The
// list page's part is skipped when there is no such page, and its stored values then stay as they
// were.
void TFrmAlmanest3::StoreViewSettings()
{
    if (listPage_ != nullptr)
        StoreListViewSettings(*listPage_);
    TViewSettings& view = settings_.View;
    // The actions are asked, not the widgets: Qt's isVisible is false for a bar whose window is
    // hidden, so storing while the program sits in the tray would record the bars as switched off.
    view.ToolBar = Action(QStringLiteral("actView_Toolbar"))->isChecked();
    view.StatusBar = Action(QStringLiteral("actView_Statusbar"))->isChecked();
    view.ToolbarCaption = Action(QStringLiteral("actView_ToolbarCaption"))->isChecked();
    view.ToolbarBigIcon = Action(QStringLiteral("miToolbarIcon_Big"))->isChecked();
}

// A failure is logged and not passed on, so the check itself still goes ahead.
void TFrmAlmanest3::RecordVersionForUpdateCheck() const
{
    if (!RecordInstalledVersion())
        services_.Log.Error("Record the installed version for the update check failed: " + g_RegistryFile);
}

// Works in three steps: record the installed version, make sure an update server is set, then ask
// CheckForUpdate. Its result is compared with two known texts for being offline and for a missing
// update program; any other result leads to starting the update program.
void TFrmAlmanest3::actTools_CheckUpgradeExecute()
{
    RecordVersionForUpdateCheck();
    // The setting is read on each run, so a changed server takes effect without a restart. A blank
    // value ends the command with a message that names the setting and the current version.
    if (IsBlank(IniReadString(kUpdateServerSection, kUpdateServerKey, ""))) {
        ShowPlainMessage(
            this, QStringLiteral("没有设置更新服务器（程序设置文件 [System] UpdateServer），无法检测新版本。"
                                 "\n当前版本：") +
                      QString::fromLatin1(kAlmanestVersion));
        return;
    }
    const std::string result = CheckForUpdate("Almanest", kAlmanestVersion);
    const QString title = QStringLiteral("LumenkaiAlmanest");
    if (result == kUpdateOffline) {
        ShowBalloon(title, QStringLiteral("网络没有连接"));
    } else if (result == kUpdateProgramMissing) {
        ShowBalloon(title, QStringLiteral("没有找到检测新版本软件(CheckUpdate.exe)，请检查！"));
    } else {
        // The update program shows the result itself.
        TOpenFileRequest request;
        request.FileName = g_CheckUpdateFile;
        services_.Actions.System.OpenFile(request);
    }
}

// Chooses the program from XDG_CURRENT_DESKTOP; an unset variable reaches the search as an empty
// string. Finding no program and failing to start the one found give different messages, so the
// user can tell the cases apart.
void TFrmAlmanest3::OpenDateTimeSettings()
{
    const std::optional<SettingsProgram> settings =
        FindDateTimeSettingsProgram(qEnvironmentVariable("XDG_CURRENT_DESKTOP").toStdString());
    if (!settings) {
        ShowPlainMessage(this,
                         QStringLiteral("没有找到桌面的日期和时间设置程序（GNOME 的 gnome-control-center，"
                                        "KDE 的 systemsettings、kcmshell6 或 kcmshell5），"
                                        "请在桌面的系统设置中调整日期和时间。"));
        return;
    }
    TOpenFileRequest request;
    request.FileName = settings->program;
    request.Arguments = settings->arguments;
    if (!services_.Actions.System.OpenFile(request))
        ShowPlainMessage(this, QStringLiteral("无法启动日期和时间设置程序：") +
                                   QString::fromStdString(settings->program));
}

void TFrmAlmanest3::OpenHelpPage()
{
    // The two parts are joined without a separator, so g_AppPath has to end with one:
    // "/opt/almanest/" gives "/opt/almanest/help/index.html".
    const std::string file = g_AppPath + kHelpPage;
    const QString page = QString::fromStdString(file);
    std::error_code error;
    // The overload with an error code does not throw; a missing file or an unreadable folder gives
    // false and ends in the message.
    if (!std::filesystem::is_regular_file(file, error)) {
        ShowPlainMessage(this, QStringLiteral("没有找到帮助文件：") + page);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(page)))
        ShowPlainMessage(this, QStringLiteral("无法用浏览器打开帮助文件：") + page);
}

void TFrmAlmanest3::OpenHomePage()
{
    // The home page is a program setting, read when the command runs.
    const QUrl homePage(QString::fromStdString(IniReadString("System", "HomePage", "")));
    if (homePage.scheme() != QLatin1String("https") && homePage.scheme() != QLatin1String("http")) {
        ShowPlainMessage(this,
                         QStringLiteral("没有设置 Almanest 主页的地址（程序设置文件 [System] HomePage）。"));
        return;
    }
    QDesktopServices::openUrl(homePage);
}

void TFrmAlmanest3::ShowBalloon(const QString& title, const QString& text)
{
    // Where the balloon would not appear beside the icon, the slide-in message, placed in the screen's work
    // area, says it instead.
    if (trayIcon_->isVisible() && QSystemTrayIcon::isSystemTrayAvailable() &&
        QSystemTrayIcon::supportsMessages() && BalloonFindsTrayIcon(*trayIcon_)) {
        // The time is in milliseconds, 15 seconds here. Qt treats it as a hint, and the desktop
        // may show the balloon for a different time.
        trayIcon_->showMessage(title, text, QSystemTrayIcon::Information, kBalloonMs);
        return;
    }
    // This function takes the text first and the title second, the reverse of showMessage.
    MsnMsgInfoTitled(text, title);
}

// Builds the mail from the command's caption, so changing the caption of a feedback action also
// changes what is sent. Without a configured recipient nothing is opened and the user is told
// which setting is empty.
void TFrmAlmanest3::SendFeedbackMail(const QAction& command, const char* version, bool includeOs)
{
    const std::string recipient = IniReadString(kSupportMailSection, kSupportMailKey, "");
    if (recipient.empty()) {
        ShowPlainMessage(
            this, QStringLiteral("没有设置反馈邮件地址（程序设置文件 [Network] SupportMail），无法发送") +
                      command.text() + QStringLiteral("。"));
        return;
    }
    // OpenUrlOnDesktop is handed in as the way to open the mail. If that fails, the message gives
    // the recipient's address so that the user can write by hand.
    if (!SendFeedback(OpenUrlOnDesktop, command.text().toStdString(), "Almanest", version, includeOs,
                      recipient))
        ShowPlainMessage(this, QStringLiteral("没有找到发送邮件的程序，请把") + command.text() +
                                   QStringLiteral("发到 ") + QString::fromStdString(recipient) +
                                   QStringLiteral("。"));
}

// Called after an import that brought something in. The group tree is loaded before the active
// page is refreshed, so a refreshed list page already has the new groups.
void TFrmAlmanest3::AfterImport()
{
    if (RemindListPage() != nullptr)
        RemindListPage()->LoadTree(); // an import may add groups
    RefreshActivePage();
}

} // namespace almanest
