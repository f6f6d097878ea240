// The main window: its creation, the user's session, the main loop's timer, hiding and showing, the tray
// icon and the commands of a second instance.
#include "ui/main/MainWindow.h"

#include "AlmanestVersion.h"
#include "foundation/calendar/DateArithmetic.h"
#include "foundation/calendar/DateTime.h"
#include "foundation/net/XmlHttpRequest.h"
#include "foundation/reminders/ScheduleInfo.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/settings/AtomicFile.h"
#include "foundation/settings/IniKeys.h"
#include "platform/session/SingleInstance.h"
#include "store/accounts/SessionPaths.h"
#include "store/accounts/UserAccounts.h"
#include "store/diary/DiaryStore.h"
#include "ui/accounts/AccountListDialog.h"
#include "ui/accounts/UserLogin.h"
#include "ui/calendar/CalendarPage.h"
#include "ui/main/IconPosition.h"
#include "ui/main/IniFormStateStore.h"
#include "ui/main/ProgramVersion.h"
#include "ui/main/TodayRemindHint.h"
#include "ui/main/WindowState.h"
#include "ui/numberclock/NumberClockWindow.h"
#include "ui/reminderlist/ReminderListPage.h"
#include "ui/services/MessageBoxService.h"
#include "ui/today/TodayPage.h"
#include "ui/widgets/FlatHint.h"
#include "ui/widgets/ProgramWindow.h"
#include "ui/widgets/WindowClosing.h"
#include "weather/update/WeatherPluginUpdate.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <exception>
#include <string>

namespace almanest {

namespace {

// Holds one user's session at a time in a window that outlives it. LoadUserSettings sets the
// user's paths and reads the settings; OpenUserData opens the database, embeds the list page and
// starts the one-second timer; CloseUserData stops the timer, closes the session's windows and
// pages, then the database. Log-off and exit both pass through EndSession. hiddenState_ says
// whether the window counts as put away and contentLocked_ whether its pages are covered; tray
// icon, hot key and second instance bring it back through one show command, which asks the restore
// password when configured.
constexpr int kMainTimerMs = 1000;
// Tray images: 0..30 show the day of the month, 31 and above the fixed pictures.
constexpr int kFixedTrayImages = 31;

// A dialog waiting for its answer, the login dialog among them, comes forward in the main window's place.
bool BringModalDialogForward()
{
    QWidget* const dialog = QApplication::activeModalWidget();
    // False tells the caller that no dialog is waiting, so that it may act on the main window
    // instead.
    if (dialog == nullptr)
        return false;
    if (dialog->isMinimized())
        dialog->showNormal();
    dialog->raise();
    dialog->activateWindow();
    return true;
}

QString PageTitle(TMainPage page)
{
    switch (page) {
    case mpToday:
        return QStringLiteral("今日提醒");
    case mpCalendar:
        return QStringLiteral("日历");
    case mpRemindList:
        return QStringLiteral("提醒列表");
    case mpDiary:
        return QStringLiteral("日记");
    }
    return {};
}

// The tray picture of an image number: the day of the month on a calendar leaf, or the program's bell.
QIcon TrayImage(int index)
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xCC, 0x33, 0x33));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(1, 1, 30, 30, 5, 5);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(4, 9, 24, 20, 3, 3);
    painter.setPen(QColor(0x33, 0x33, 0x33));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(14);
    painter.setFont(font);
    // Index 0 draws "1" and index 30 draws "31"; from 31 on the letter is drawn whatever the
    // number.
    const QString text = index < kFixedTrayImages ? QString::number(index + 1) : QStringLiteral("A");
    painter.drawText(QRect(4, 9, 24, 20), Qt::AlignCenter, text);
    return QIcon(picture);
}

// The lead that users know, then what the failure was.
QString OpenFailureText(const std::exception& error)
{
    return QStringLiteral("打开数据库失败！\n") + QString::fromUtf8(error.what());
}

QString ReadOnlyWarningText(const std::string& reason)
{
    return QStringLiteral("数据库以只读方式打开：") + QString::fromStdString(reason) +
           QStringLiteral("。\n提醒照常进行，但所做的修改都无法保存。");
}

} // namespace

// The members are initialised in the order the class declares them, and later ones hold on to
// earlier ones: the follower and today_ use db_, runner_ uses callQueue_ and manager_, mainLoop_
// uses today_ and runner_. Moving a declaration in the header can therefore break this
// constructor. The follower's callback tests todayPage_ because the pages are built only in the
// body.
TFrmAlmanest3::TFrmAlmanest3(TMainWindowServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)), db_(std::make_unique<TRemindDB>(services_.Schema)),
      manager_(services_.Actions),
      runner_(callQueue_, {manager_, services_.ReminderPassword, services_.Messages, services_.Log}),
      today_(*db_), todayPageFollower_(*db_,
                                       [this] {
                                           if (todayPage_ != nullptr)
                                               todayPage_->FollowReminderChanges();
                                       }),
      mainLoop_(today_, runner_, *this, services_.Log),
      activeHotKey_(
          services_.HotKey, [this] { actTray_ShowMainFormExecute(); },
          [this](const std::string& text) { services_.Messages.MsnMsgError(text); })
{
    services_.Log.Info("Start program");
    // Minute and hour reminders without a time of day count from the window's creation.
    g_ProgramStartTime = Now() - EncodeTime(0, 0, 1, 0);
    setWindowTitle(QStringLiteral("Almanest"));
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
    resize(866, 528);
    setMinimumSize(430, 319);
    SetProgramDataPaths();
    LoadImageStrip("Res/TB_RLsts.png", listImages_);
    LoadImageStrip("Res/TB_Types.png", groupImages_);

    lkFlatHint1_ = new TlkFlatHint(this);
    lkFlatHint1_->setColor(TlkFlatHint::ColorArrowBackground, QColor(66, 174, 231));
    trayIcon_ = new QSystemTrayIcon(TrayImage(trayImageIndex_), this);
    trayIcon_->setToolTip(QStringLiteral("Almanest"));
    setWindowIcon(TrayImage(kFixedTrayImages));
    // Queued: the restore password's prompt must not run inside the tray window's mouse handler.
    connect(
        trayIcon_, &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                TrayIconClicked();
            else if (reason == QSystemTrayIcon::Context)
                TrayIconContextMenu();
        },
        Qt::QueuedConnection);

    // The request object that weather plug-ins fetch pages with (SendURL22).
    InitXmlHttp();
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateTrayMenu();
    CreatePages();
    CreateStatusBar();
    // Brings the show and hide commands in line with a window that counts as shown. Both are
    // looked up by name, so the actions must exist by now.
    SetHiddenState(false);

    tmrMain_.setInterval(kMainTimerMs);
    connect(&tmrMain_, &QTimer::timeout, this, &TFrmAlmanest3::MainTimerTick);
    CreateWeatherPluginUpdate();
    // On a database opened read-only the opening warning has said that nothing is saved.
    db_->Today().SetWriteFailureHandler([this](const std::string& text) {
        if (!db_->IsReadOnly())
            services_.Messages.MsnMsgError("提醒数据保存失败，程序会稍后再试：" + text);
    });
    // The zero-delay shot moves the storing out of the call that reported the waiting rows and
    // into the next turn of the event loop. With the window as its context, the shot is dropped if
    // the window is destroyed first.
    db_->Today().SetPendingStoreHandler(
        [this] { QTimer::singleShot(0, this, &TFrmAlmanest3::StorePendingSlice); });
    // A fired reminder is stored as fired once its actions have run.
    runner_.SetActionsRun([this](int32_t id) {
        // A run that ends after the data was closed stores nothing.
        if (db_->IsOpen())
            db_->Today().ActionsRun(id);
    });
}

void TFrmAlmanest3::StorePendingSlice()
{
    // One slice is stored per turn, so that input and painting get their share between slices. If
    // the data is closed while a shot is waiting, the chain ends here.
    if (db_->IsOpen() && db_->Today().StorePendingSlice())
        QTimer::singleShot(0, this, &TFrmAlmanest3::StorePendingSlice);
}

TFrmAlmanest3::~TFrmAlmanest3()
{
    // ExitProgram has already ended the session when the flag is set. Otherwise it ends here,
    // while the database and the child widgets still exist.
    if (!exiting_)
        EndSession();
    ClearUserPaths();
    FreeXmlHttp();
}

void TFrmAlmanest3::CreatePages()
{
    auto* frame = new QStackedWidget(this);
    pages_ = new QStackedWidget(frame);
    // The pages must be added in the order of TMainPage, because ShowPage and ActivePage use the
    // enum value as the stack index. The others start as placeholders that are replaced later.
    for (const TMainPage page : {mpToday, mpCalendar, mpRemindList, mpDiary})
        pages_->addWidget(page == mpToday ? NewTodayPage() : NewPagePlaceholder(page));
    // What a locked window shows instead of its pages.
    lockedCover_ = new QWidget(frame);
    // A stacked widget makes the first widget added the current one, so the window starts with its
    // pages uncovered.
    frame->addWidget(pages_);
    frame->addWidget(lockedCover_);
    setCentralWidget(frame);
}

QWidget* TFrmAlmanest3::NewPagePlaceholder(TMainPage page)
{
    auto* placeholder = new QLabel(PageTitle(page), pages_);
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder->setObjectName(QStringLiteral("page%1").arg(page));
    return placeholder;
}

void TFrmAlmanest3::CreateStatusBar()
{
    statusBar()->addWidget(new QLabel(QStringLiteral("记录数："), this));
    statRecordCount_ = new QLabel(this);
    statusBar()->addWidget(statRecordCount_);
    statusBar()->addWidget(new QLabel(this), 1);
}

void TFrmAlmanest3::ShowPage(TMainPage page)
{
    // The number may be a plain cast from the settings (StartShowGroup), so one out of range is
    // dropped. The diary's question comes last, so that it is not asked for a page that does not
    // exist.
    if (page < mpToday || page > mpDiary || !CanLeaveDiaryPage(page))
        return;
    pages_->setCurrentIndex(page);
    for (QAction* action : pageActions_->actions()) {
        if (action->data().toInt() == page)
            action->setChecked(true);
    }
    RefreshActivePage();
}

TMainPage TFrmAlmanest3::ActivePage() const
{
    return static_cast<TMainPage>(pages_->currentIndex());
}

void TFrmAlmanest3::RefreshActivePage()
{
    switch (ActivePage()) {
    case mpToday:
        RefreshTodayPage();
        break;
    case mpRemindList:
        RefreshRemindList();
        break;
    case mpCalendar:
        RefreshCalendarPage();
        break;
    case mpDiary:
        RefreshDiaryPage();
        break;
    }
}

void TFrmAlmanest3::SetRemindListPage(QWidget* page, std::function<void()> refresh)
{
    // The old page may be the sender of the signal that led here.
    ReplaceRemindListPage(page, std::move(refresh)).release()->deleteLater();
}

std::unique_ptr<QWidget> TFrmAlmanest3::ReplaceRemindListPage(QWidget* page, std::function<void()> refresh)
{
    std::unique_ptr<QWidget> old(pages_->widget(mpRemindList));
    // Only the session's own list page is linked to the window's commands; a placeholder or a page
    // set from outside needs no unlinking.
    if (listPage_ != nullptr && old.get() == listPage_) {
        UnlinkListPageActions(*listPage_);
        listPage_ = nullptr;
    }
    const bool active = ActivePage() == mpRemindList;
    // The new page goes in at the old one's index before the old one leaves, so the diary page
    // behind it ends up at its former index. If the list was the active page, taking the old one
    // out would make a neighbour current, which is why the index is set again below.
    pages_->insertWidget(mpRemindList, page);
    pages_->removeWidget(old.get());
    // Removing a page from a stacked widget leaves the stack as its parent. Without this line both
    // the parent and the returned pointer would delete it.
    old->setParent(nullptr);
    remindListRefresh_ = std::move(refresh);
    if (active)
        pages_->setCurrentIndex(mpRemindList);
    return old;
}

void TFrmAlmanest3::LoadImageStrip(const char* file, ImageList& images)
{
    try {
        LoadPngToImageList(QString::fromStdString(g_AppPath + file), images, Qt::white);
    } catch (const ImageLoadError& error) {
        // The program goes on without these pictures.
        services_.Log.Error(error.what());
        services_.Messages.MsnMsgError(std::string("图片文件已损坏，程序将不显示其中的图片：") +
                                       error.what());
    }
}

void TFrmAlmanest3::LoadUserSettings(const std::filesystem::path& dataFolder, const std::string& userName)
{
    // The paths come first: every step below that reads or registers something works from
    // g_SettingFile.
    SetUserPaths(dataFolder, userName);
    ReadSessionSettings(true);
    LoadFormState(*this, IniFormStateStore(g_SettingFile), !settings_.StartMinimize);
    ShowPage(static_cast<TMainPage>(settings_.StartShowGroup));
    activeHotKey_.Register(ReadHotKeySettings(g_SettingFile));
    ApplyViewSettings();
    if (settings_.StartMinimize) {
        setVisible(false);
        ApplyIconPosition();
        // Marks the window as hidden, so that the next click on the tray icon shows it, and covers
        // the pages when the restore password is on.
        actTray_HideMainFormExecute();
    } else {
        ApplyIconPosition();
    }
}

void TFrmAlmanest3::ReadSessionSettings(bool readView)
{
    // Kept from before settings_ is replaced, to tell further down whether the open list has to be
    // refilled.
    const bool showedAllInRoot = settings_.ShowAllRecInRoot;
    TUserSettings stored = ReadUserSettings(g_SettingFile);
    if (!readView)
        stored.View = settings_.View;
    settings_ = std::move(stored);
    g_DefaultActions = settings_.DefaultActions;
    db_->Reminders().SetDeleteToRecycleOnFinished(settings_.DeleteToRecyleOnFinished);
    // Type 0 is a fixed picture, counted from 31: a stored index of 2 becomes image 33. Type 1 is
    // today's day counted from 0: on the 5th it is image 4, drawn as "5". Other types leave the
    // picture as it is.
    if (settings_.TrayIconType == 0) {
        SetTrayImageIndex(settings_.TrayIconIndex + kFixedTrayImages);
    } else if (settings_.TrayIconType == 1) {
        int year = 0, month = 0, day = 0;
        DecodeDate(Today(), year, month, day);
        SetTrayImageIndex(day - 1);
    }
    if (listPage_ != nullptr) {
        ApplyListPageSettings(*listPage_);
        if (settings_.ShowAllRecInRoot != showedAllInRoot)
            RefreshRemindList();
    }
    if (calendarPage_ != nullptr)
        ApplyCalendarSettings(*calendarPage_);
}

void TFrmAlmanest3::ApplyIconPosition()
{
    // The qualification is needed: inside the class the plain name finds the member function,
    // which takes no arguments, and not the free function.
    almanest::ApplyIconPosition(settings_.IconPosition, ShowableTrayIcon(), *this,
                                services_.Tray.IsAvailable());
}

QSystemTrayIcon* TFrmAlmanest3::ShowableTrayIcon() const
{
    return services_.Tray.IsAvailable() || services_.Tray.CanAppearLater() ? trayIcon_ : nullptr;
}

bool TFrmAlmanest3::OpenUserData()
{
    // Data still open from an earlier session is taken down first, so that the steps below start
    // from the closed state.
    CloseUserData();
    // Saves cut short by an earlier end of the program left their temporary files in the user's folder.
    RemoveAbandonedTemporaryFiles(g_UserPath);
    // The list is built for this moment, and the main loop fires every alert from its second on.
    const TDateTime opened = Now();
    try {
        // Reading the account can throw just as opening can, so both stand in one try and end in
        // the same error message.
        db_->SetPassword(GetCurrentUserPassword(g_UserPath));
        db_->Open(g_UserPath, opened);
    } catch (const std::exception& error) {
        services_.Log.Error(std::string("Open user data failed: ") + error.what());
        MessageBoxes().show(
            {this, QStringLiteral("Almanest"), OpenFailureText(error), QMessageBox::Critical});
        // Opening may have failed half-way; this brings the window back to its state without a
        // session before the caller hears of the failure.
        CloseUserData();
        return false;
    }
    db_->SetPassword({});
    services_.Log.Info("Today Reminds:" + std::to_string(db_->TodayList().Count()));
    if (db_->IsReadOnly()) {
        services_.Log.Error("The database is open read-only: " + db_->ReadOnlyReason());
        MessageBoxes().show({this, QStringLiteral("Almanest"), ReadOnlyWarningText(db_->ReadOnlyReason()),
                             QMessageBox::Warning});
    }
    try {
        // The reminders do not depend on these folders, so a failure is only logged and the
        // session goes on.
        TDiaryStore(g_UserPath).EnsureFolders();
    } catch (const std::exception& error) {
        services_.Log.Error(std::string("Create the diary folders failed: ") + error.what());
    }
    EmbedRemindListPage();
    LoadUserHolidays();
    // The calendar and diary pages are made when first shown or needed.
    EnableSessionCommands(true);
    // A user name made of blanks counts as none and leaves the plain title.
    const QString user = QString::fromStdString(g_UserName).trimmed();
    setWindowTitle(user.isEmpty() ? QStringLiteral("Almanest") : QStringLiteral("Almanest - ") + user);
    RefreshActivePage();
    // (Here rather than with the other settings: opening the data closes every window of a session.)
    ShowNumberClockAtLogOn();
    if (settings_.StartShowTodayRemind)
        actEdit_ShowTodayRemindHintExecute();
    // Started from the moment of opening and not from a fresh Now(): alerts that fell due while
    // the steps above ran, a warning box among them, are not skipped.
    mainLoop_.Start(opened);
    // A new session starts with a clean record, so its first failing tick is shown to the user
    // again.
    tickFailing_ = false;
    tmrMain_.start();
    return true;
}

void TFrmAlmanest3::SaveUserSettings()
{
    // Released ahead of the test below, so that the hot key is freed even when nothing gets saved.
    activeHotKey_.Unregister();
    // Without a user there is nowhere to save, and a settings file that no longer exists is not
    // created anew.
    if (g_UserPath.empty() || g_UserName.empty() || !std::filesystem::exists(g_SettingFile))
        return;
    StoreViewSettings();
    WriteViewSettings(settings_.View, g_SettingFile);
    IniFormStateStore store(g_SettingFile);
    SaveFormState(*this, store);
}

void TFrmAlmanest3::CloseUserData()
{
    // The timer goes first: a tick during the steps below would work on a session that is being
    // taken down.
    tmrMain_.stop();
    // Alerts whose actions have not run are left to the next session, as if missed while it was off.
    runner_.DropWaitingRuns();
    EnableSessionCommands(false);
    // What the windows store as they close (each pop-up's remind-later) goes with the close of the data, in
    // one transaction.
    db_->Today().KeepChangesUntilClose();
    CloseSessionWindows();
    CloseNumberClock(); // its "新提醒" belongs to the session
    RemoveRemindListPage();
    RemoveCalendarPage();
    RemoveDiaryPage();
    db_->Close();
    // The today page shows no reminders of a closed session.
    RefreshTodayPage();
}

void TFrmAlmanest3::CloseSessionWindows()
{
    // They close while the session's data is still open, so that what they write on closing reaches it.
    for (QWidget* widget : OldestWindowsFirst(QApplication::topLevelWidgets())) {
        // The main window, menus and the program's own windows are passed over, since they outlast
        // the session.
        if (widget == this || qobject_cast<QMenu*>(widget) != nullptr || IsProgramWindow(*widget))
            continue;
        if (exiting_)
            CloseWindowForProgramEnd(*widget);
        else
            CloseWindow(*widget);
    }
}

void TFrmAlmanest3::ShowAfterLogin()
{
    // LoadUserSettings has already put a window that starts minimised into its hidden state.
    if (settings_.StartMinimize)
        return;
    SetHiddenState(false);
    show();
}

void TFrmAlmanest3::CheckForUpdateAtStart(const UpdateCheckOptions& options)
{
    if (!IniReadBool("system", "AutoCheckUpgrade", true) ||
        IniReadString(kUpdateServerSection, kUpdateServerKey, "").empty())
        return;
    // The outcome is reported by balloon, so the icon is shown here even if the icon position
    // keeps it hidden.
    if (QSystemTrayIcon* icon = ShowableTrayIcon())
        icon->setVisible(true);
    RecordVersionForUpdateCheck();
    const std::string result = CheckForUpdate("Almanest", kAlmanestVersion, options);
    const QString title = QStringLiteral("LumenkaiAlmanest");
    // A result other than these three shows nothing, and only an available update starts a
    // program.
    if (result == kUpdateOffline) {
        ShowBalloon(title, QStringLiteral("网络没有连接"));
    } else if (result == kUpdateProgramMissing) {
        ShowBalloon(title, QStringLiteral("没有找到检测新版本软件(CheckUpdate.exe),请检查!"));
    } else if (result == kUpdateAvailable) {
        TOpenFileRequest request;
        request.FileName = g_CheckUpdateFile;
        services_.Actions.System.OpenFile(request);
    }
}

void TFrmAlmanest3::EndSession()
{
    if (settings_.AutoSaveFormState)
        SaveUserSettings();
    // SaveUserSettings releases the hot key as well; this call covers a session whose settings are
    // not saved at its end.
    activeHotKey_.Unregister();
    CloseUserData();
}

std::string TFrmAlmanest3::CurrentUserPassword() const
{
    try {
        return GetCurrentUserPassword(g_UserPath);
    } catch (const std::exception& error) {
        services_.Log.Error(std::string("Read the user's account failed: ") + error.what());
    }
    return {};
}

void TFrmAlmanest3::actFile_LogoffExecute()
{
    actTray_HideMainFormExecute();
    // The command above hides the window only with a tray and ipTrayOnly. During the login it has
    // to be gone in every case.
    hide();
    EndSession();
    // The data is closed by now, so the cover that the hide command may have put up can go.
    SetContentLocked(false);
    // Only after EndSession, which still writes to the user's files through these paths.
    ClearUserPaths();
    trayIcon_->hide();
    if (login_ && login_()) {
        ShowAfterLogin();
        return;
    }
    // Reached when the login was cancelled or none was set. EndSession runs a second time from
    // here, but with the user's paths cleared it has no settings file to write.
    ExitProgram();
}

void TFrmAlmanest3::actFile_ExitExecute()
{
    // With no data open there is no user to ask for, so the program ends without a question even
    // if the setting is on.
    if (settings_.NeedPwdOnExit && db_->IsOpen() &&
        !services_.UserPassword.CheckPassword(CurrentUserPassword(), {}, {}))
        return;
    ExitProgram();
}

void TFrmAlmanest3::actFile_UserSetupExecute()
{
    if (accounts_ == nullptr || g_DataPath.empty())
        return;
    try {
        ShowUserSetup(*accounts_, *this, QString::fromStdString(g_DataPath), this);
    } catch (const std::exception& error) {
        services_.Messages.MsnMsgError(error.what());
    }
}

void TFrmAlmanest3::ExitProgram()
{
    // The flag is set before the session ends because CloseSessionWindows chooses by it how to
    // close each window, and closeEvent and the destructor test it too. A repeated call skips the
    // session and goes straight to the quit.
    if (!exiting_) {
        exiting_ = true;
        EndSession();
    }
    trayIcon_->hide();
    hide();
    quit_();
}

void TFrmAlmanest3::closeEvent(QCloseEvent* event)
{
    if (exiting_ || !settings_.CloseMinimize) {
        event->accept();
        ExitProgram();
        return;
    }
    // An ignored close event leaves the window open, and the lines below put it away. Minimising
    // returns through changeEvent, which queues the hide command, so both ways end in the hidden
    // state.
    event->ignore();
    // With a taskbar button the window goes there; otherwise it hides to the tray.
    if (settings_.IconPosition == ipTaskbarOnly || settings_.IconPosition == ipBoth)
        showMinimized();
    else
        actTray_HideMainFormExecute();
}

void TFrmAlmanest3::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isVisible())
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // The comparison with the old state picks out the step into the minimised state; other state
    // changes of a window already minimised are passed over.
    if (isMinimized() && !change->oldState().testFlag(Qt::WindowMinimized)) {
        // After the minimising has finished, which would show the window again.
        QMetaObject::invokeMethod(this, &TFrmAlmanest3::actTray_HideMainFormExecute, Qt::QueuedConnection);
    } else if (!isMinimized() && change->oldState().testFlag(Qt::WindowMinimized) && hiddenState_) {
        // Restored from the taskbar: the restore password comes first.
        actTray_ShowMainFormExecute();
        // A successful show has cleared the flag. If it is still set, the password was refused or
        // showing was not possible, and the window goes back to the taskbar.
        if (hiddenState_)
            showMinimized();
    }
}

bool TFrmAlmanest3::AskRestorePassword()
{
    // True means go ahead: at once with the setting off, otherwise only after the prompt has
    // accepted the password.
    return !settings_.NeedPwdOnRestore ||
           services_.RestorePassword.CheckPassword(CurrentUserPassword(), {}, {});
}

void TFrmAlmanest3::SetHiddenState(bool hidden)
{
    hiddenState_ = hidden;
    Action(QStringLiteral("actTray_ShowMainForm"))->setVisible(hidden);
    Action(QStringLiteral("actTray_HideMainForm"))->setVisible(!hidden);
}

void TFrmAlmanest3::SetContentLocked(bool locked)
{
    contentLocked_ = locked;
    // The cast relies on CreatePages having made the outer stack, with the pages and the cover in
    // it, the central widget.
    auto* frame = static_cast<QStackedWidget*>(centralWidget());
    frame->setCurrentWidget(locked ? lockedCover_ : pages_);
    // The menus and the tool bar lie outside the cover and would still reach the user's data, so
    // they are disabled along with it.
    menuBar()->setEnabled(!locked);
    tlbRemind_->setEnabled(!locked);
}

void TFrmAlmanest3::actTray_ShowMainFormExecute()
{
    if (LoginRunning() || !db_->IsOpen())
        return;
    if (!AskRestorePassword())
        return;
    // The state changes only once the password was accepted, so a refusal leaves the window hidden
    // and covered. It must also change before showNormal: changeEvent would otherwise see a
    // restored window that still counts as hidden and ask for the password a second time.
    SetHiddenState(false);
    SetContentLocked(false);
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    RefreshActivePage();
}

void TFrmAlmanest3::actTray_HideMainFormExecute()
{
    // Without a tray nothing would bring a hidden window back: it goes to the taskbar instead.
    if (!services_.Tray.IsAvailable())
        showMinimized();
    else if (settings_.IconPosition == ipTrayOnly)
        hide();
    // Set for a window that was merely minimised too: the flag means put away, not invisible.
    // Restoring from the taskbar then leads through changeEvent to the password.
    SetHiddenState(true);
    // With the restore password on, nothing of the user's data stays on screen while hidden.
    if (settings_.NeedPwdOnRestore)
        SetContentLocked(true);
    ApplyIconPosition();
}

void TFrmAlmanest3::TrayIconClicked()
{
    if (hiddenState_) {
        actTray_ShowMainFormExecute();
        return;
    }
    // While a modal dialog waits for its answer, the click fetches that dialog and the main window
    // is not hidden.
    if (!BringModalDialogForward())
        actTray_HideMainFormExecute();
}

void TFrmAlmanest3::TrayIconContextMenu()
{
    if (!AskRestorePassword())
        return;
    // The program is made active, and the events of that handled, before the menu opens: on
    // Windows a tray menu of an inactive program stays open when the user clicks elsewhere.
    activateWindow();
    QCoreApplication::processEvents();
    pmTray_->popup(QCursor::pos());
}

QString TFrmAlmanest3::TrayHint() const
{
    return QString::fromStdString(GetDateInfoText(0, Now()));
}

void TFrmAlmanest3::actEdit_ShowTodayRemindHintExecute()
{
    // An empty list gives no balloon, at log-on as well as from the command.
    if (!db_->IsOpen() || db_->TodayList().Count() == 0)
        return;
    ShowBalloon(QStringLiteral("今日提醒"), QString::fromStdString(TodayRemindHintText(db_->TodayList())));
}

void TFrmAlmanest3::HandleInstanceCommand(const QString& text)
{
    if (text == QLatin1String(kActivateMainFormCommand)) {
        if (!db_->IsOpen()) {
            // Before a session only the login dialog is there to come forward.
            BringModalDialogForward();
        } else if (hiddenState_) {
            actTray_ShowMainFormExecute();
        } else if (!contentLocked_) {
            raise();
            activateWindow();
        }
    } else if (text == QLatin1String(kCloseProgramCommand)) {
        // The same command as in the menu, so the exit password is asked here too when configured.
        actFile_ExitExecute();
    }
}

void TFrmAlmanest3::MainTimerTick()
{
    // Qt does not support exceptions that leave a slot, so a failure ends here and the timer goes
    // on. The tray hint is refreshed after a failed tick as well.
    try {
        mainLoop_.Tick(Now());
        tickFailing_ = false;
    } catch (const std::exception& error) {
        ReportTickFailure(error.what());
    }
    trayIcon_->setToolTip(TrayHint());
}

void TFrmAlmanest3::ReportTickFailure(const std::string& text)
{
    services_.Log.Error("Main loop failed: " + text);
    if (!tickFailing_) {
        // Set before the message goes out, so that another failure meanwhile brings no second one.
        // Three failing ticks in a row give three log lines and one message.
        tickFailing_ = true;
        services_.Messages.MsnMsgError("读取提醒数据失败：" + text);
    }
}

bool TFrmAlmanest3::IsMainFormHidden() const
{
    return hiddenState_;
}

void TFrmAlmanest3::HideMainForm()
{
    actTray_HideMainFormExecute();
}

void TFrmAlmanest3::SetTrayImageIndex(int index)
{
    // Repeated calls with the same number return here and do not draw the picture again. The
    // starting value matches the icon that the constructor made.
    if (index == trayImageIndex_)
        return;
    trayImageIndex_ = index;
    trayIcon_->setIcon(TrayImage(index));
}

void TFrmAlmanest3::RefreshRemindList()
{
    // Empty until a list page has been set together with its refresh; until then the call does
    // nothing.
    if (remindListRefresh_)
        remindListRefresh_();
}

} // namespace almanest
