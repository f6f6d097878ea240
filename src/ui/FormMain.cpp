// The main window: its creation, the user's session and the main loop's timer.
#include "ui/FormMain.h"

#include "foundation/DateTime.h"
#include "foundation/LunarCalendar.h"
#include "foundation/lkApplication.h"
#include "foundation/lkDateUtils.h"
#include "foundation/lkIniFiles.h"
#include "store/SessionPaths.h"
#include "store/unt_User.h"
#include "ui/IconPosition.h"
#include "ui/IniFormStateStore.h"
#include "ui/MessageBoxService.h"
#include "ui/lkWindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <exception>
#include <string>

namespace almanest {

namespace {

// Carries a user's session in the main window, from loading the settings to closing the database.
// LoadUserSettings comes before OpenUserData, because it sets the user's paths and OpenUserData
// reads g_UserPath. OpenUserData starts the timer, and each timeout hands the current moment to
// mainLoop_. Logging off and exiting both go through EndSession, which saves the settings while
// the paths are still set and then stops the timer and closes the database.
constexpr int kMainTimerMs = 1000;
// Tray images: 0..30 show the day of the month, 31 and above the fixed pictures.
constexpr int kFixedTrayImages = 31;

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
    // Reached only by a value outside the enumerators, for instance one cast from a number; the
    // title is then empty.
    return {};
}

// The tray picture of an image number: the day of the month on a calendar leaf, or the program's bell.
QIcon TrayImage(int index)
{
    QPixmap picture(32, 32);
    // A new pixmap has undefined content, so it is cleared before the rounded shapes leave its
    // corners uncovered.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xCC, 0x33, 0x33));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(1, 1, 30, 30, 5, 5);
    painter.setBrush(Qt::white);
    // The white leaf starts at y 9 while the red shape starts at y 1, which leaves the red band at
    // the top of the calendar leaf.
    painter.drawRoundedRect(4, 9, 24, 20, 3, 3);
    painter.setPen(QColor(0x33, 0x33, 0x33));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(14);
    painter.setFont(font);
    // Day images count from 0: index 0 draws 1 and index 30 draws 31. Every index from 31 up draws
    // the same letter A.
    const QString text = index < kFixedTrayImages ? QString::number(index + 1) : QStringLiteral("A");
    painter.drawText(QRect(4, 9, 24, 20), Qt::AlignCenter, text);
    return QIcon(picture);
}

} // namespace

QString TodayPageTitle(TDateTime date)
{
    // Monday comes first, matching DayOfTheWeek, whose 1 for Monday becomes index 0 below.
    static const char* const kWeekdays[] = {"星期一", "星期二", "星期三", "星期四",
                                            "星期五", "星期六", "星期日"};
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    const QString animal = QString::fromStdString(GetZodiacAnimal(date)).right(1);
    // Each single arg call fills the lowest marker left, so year, month and day take %1 to %3. The
    // last call fills %4 to %8 in one pass, so a percent sign within one of its texts is not taken
    // for a marker.
    return QStringLiteral("%1年%2月%3日 %4    农历 %5年(%6) %7%8")
        .arg(year)
        .arg(month)
        .arg(day)
        .arg(QString::fromUtf8(kWeekdays[DayOfTheWeek(date) - 1]),
             QString::fromStdString(GetGanZhiYearName(date)), animal,
             QString::fromStdString(GetLunarMonthName(date)),
             QString::fromStdString(GetLunarDayName(date, false)));
}

// The initializers read services_, not the parameter, which has been moved from. The main loop
// works on today_, which wraps the database object, so db_ is one object for the window's whole
// life and is opened and closed per session rather than replaced.
TFrmAlmanest3::TFrmAlmanest3(TMainWindowServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)), db_(std::make_unique<TRemindDB>(services_.Schema)),
      manager_(services_.Actions),
      runner_(callQueue_, {manager_, services_.ReminderPassword, services_.Messages, services_.Log}),
      today_(*db_), mainLoop_(today_, runner_, *this, services_.Log),
      activeHotKey_(
          services_.HotKey,
          [this] {
              // The window may be hidden, and only a visible window can be activated, so show
              // comes first.
              show();
              raise();
              activateWindow();
          },
          [this](const std::string& text) { services_.Messages.MsnMsgError(text); })
{
    services_.Log.Info("Start program");
    setWindowTitle(QStringLiteral("Almanest"));
    resize(800, 600);
    SetProgramDataPaths();

    // A tray icon starts out invisible; creating it here does not show it yet.
    trayIcon_ = new QSystemTrayIcon(TrayImage(trayImageIndex_), this);
    trayIcon_->setToolTip(QStringLiteral("Almanest"));
    setWindowIcon(TrayImage(kFixedTrayImages));

    CreatePages();
    CreateMenus();
    statusBar();

    tmrMain_.setInterval(kMainTimerMs);
    connect(&tmrMain_, &QTimer::timeout, this, &TFrmAlmanest3::MainTimerTick);
}

TFrmAlmanest3::~TFrmAlmanest3()
{
    // After ExitProgram the session has already ended. Otherwise it ends here, before the paths
    // are cleared, since SaveUserSettings still needs them.
    if (!exiting_)
        EndSession();
    ClearUserPaths();
}

void TFrmAlmanest3::CreatePages()
{
    pages_ = new QStackedWidget(this);
    // The order must match the values of TMainPage: ShowPage, ActivePage and SetRemindListPage use
    // the enumerator as the index in the stack.
    for (const TMainPage page : {mpToday, mpCalendar, mpRemindList, mpDiary}) {
        const QString title = page == mpToday ? TodayPageTitle(Today()) : PageTitle(page);
        auto* placeholder = new QLabel(title, pages_);
        placeholder->setAlignment(Qt::AlignCenter);
        placeholder->setObjectName(QStringLiteral("page%1").arg(page));
        pages_->addWidget(placeholder);
    }
    setCentralWidget(pages_);
}

void TFrmAlmanest3::CreateMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    QAction* logoff = file->addAction(QStringLiteral("注销用户"));
    logoff->setObjectName(QStringLiteral("actFile_Logoff"));
    connect(logoff, &QAction::triggered, this, &TFrmAlmanest3::actFile_LogoffExecute);
    QAction* exit = file->addAction(QStringLiteral("退出程序"));
    exit->setObjectName(QStringLiteral("actFile_Exit"));
    connect(exit, &QAction::triggered, this, &TFrmAlmanest3::actFile_ExitExecute);
}

void TFrmAlmanest3::ShowPage(TMainPage page)
{
    // The page can come from a number in the settings; one out of range leaves the current page
    // showing.
    if (page >= mpToday && page <= mpDiary)
        pages_->setCurrentIndex(page);
}

TMainPage TFrmAlmanest3::ActivePage() const
{
    return static_cast<TMainPage>(pages_->currentIndex());
}

void TFrmAlmanest3::SetRemindListPage(QWidget* page)
{
    QWidget* old = pages_->widget(mpRemindList);
    // Asked before the swap, because inserting and removing pages shifts the current index.
    const bool active = ActivePage() == mpRemindList;
    // The new page takes the old one's index and pushes the old one and the diary up by one;
    // removing the old page brings the diary back to its own index.
    pages_->insertWidget(mpRemindList, page);
    pages_->removeWidget(old);
    // removeWidget only takes the page out of the stack, so it still has to be deleted.
    old->deleteLater();
    if (active)
        pages_->setCurrentIndex(mpRemindList);
}

void TFrmAlmanest3::LoadUserSettings(const std::filesystem::path& dataFolder, const std::string& userName)
{
    SetUserPaths(dataFolder, userName);
    settings_ = ReadUserSettings(g_SettingFile);
    LoadFormState(*this, IniFormStateStore(g_SettingFile), !settings_.StartMinimize);
    ShowPage(static_cast<TMainPage>(settings_.StartShowGroup));
    g_DefaultActions = settings_.DefaultActions;
    activeHotKey_.Register(ReadHotKeySettings(g_SettingFile));
    // Type 0 counts from the fixed pictures, so TrayIconIndex 0 becomes image 31. Type 1 shows the
    // date: on the 15th it picks image 14, which is drawn as 15. Other types keep the present
    // image.
    if (settings_.TrayIconType == 0) {
        SetTrayImageIndex(settings_.TrayIconIndex + kFixedTrayImages);
    } else if (settings_.TrayIconType == 1) {
        int year = 0, month = 0, day = 0;
        DecodeDate(Today(), year, month, day);
        SetTrayImageIndex(day - 1);
    }
    ApplyViewSettings();
    // For a minimized start the window is hidden again after ApplyIconPosition, so it ends up
    // hidden whatever that call does to it.
    if (settings_.StartMinimize) {
        setVisible(false);
        ApplyIconPosition();
        HideMainForm();
    } else {
        ApplyIconPosition();
    }
}

void TFrmAlmanest3::ApplyViewSettings()
{
    statusBar()->setVisible(settings_.View.StatusBar);
}

void TFrmAlmanest3::ApplyIconPosition()
{
    // The qualification is needed: the member of the same name hides the namespace's function.
    almanest::ApplyIconPosition(settings_.IconPosition, trayIcon_, *this);
}

bool TFrmAlmanest3::OpenUserData()
{
    // Ends a session still open, so that no tick comes while the database is being opened.
    CloseUserData();
    // Reading the password is inside the try as well, so its failure is reported like a failed
    // open.
    try {
        db_->SetPassword(GetCurrentUserPassword(g_UserPath));
        db_->Open(g_UserPath);
    } catch (const std::exception& error) {
        services_.Log.Error(std::string("Open user data failed: ") + error.what());
        MessageBoxes().show({this, QStringLiteral("Almanest"), QStringLiteral("打开数据库失败！")});
        // The open may have failed halfway; closing leaves no partly opened database behind the
        // false result.
        CloseUserData();
        return false;
    }
    db_->SetPassword({});
    services_.Log.Info("Today Reminds:" + std::to_string(db_->TodayList().Count()));
    const QString user = QString::fromStdString(g_UserName).trimmed();
    setWindowTitle(user.isEmpty() ? QStringLiteral("Almanest") : QStringLiteral("Almanest - ") + user);
    RefreshRemindList();
    // The loop is started before the timer, so the first tick finds it running.
    mainLoop_.Start(Now());
    tmrMain_.start();
    return true;
}

void TFrmAlmanest3::SaveUserSettings()
{
    activeHotKey_.Unregister();
    // Without a user or an existing settings file nothing is written, but the hot key has been
    // released by then.
    if (g_UserPath.empty() || g_UserName.empty() || !std::filesystem::exists(g_SettingFile))
        return;
    settings_.View.StatusBar = statusBar()->isVisible();
    WriteViewSettings(settings_.View, g_SettingFile);
    IniFormStateStore store(g_SettingFile);
    SaveFormState(*this, store);
}

void TFrmAlmanest3::CloseUserData()
{
    // Stopped before the close, so that no tick works on a closed database.
    tmrMain_.stop();
    db_->Close();
}

void TFrmAlmanest3::ShowAfterLogin()
{
    if (!settings_.StartMinimize)
        show();
}

void TFrmAlmanest3::CheckForUpdateAtStart(const UpdateCheckOptions& options)
{
    // The check is on unless switched off in the settings, but without an update server it does
    // not run.
    if (!IniReadBool("system", "AutoCheckUpgrade", true) ||
        IniReadString(kUpdateServerSection, kUpdateServerKey, "").empty())
        return;
    // Balloon messages need a visible tray icon. A result other than the three below shows
    // nothing.
    trayIcon_->setVisible(true);
    const std::string result = CheckForUpdate("Almanest", "\\Software\\Lumenkai\\Almanest", options);
    constexpr int kBalloonMs = 15000;
    const QString title = QStringLiteral("LumenkaiAlmanest");
    if (result == kUpdateOffline) {
        trayIcon_->showMessage(title, QStringLiteral("网络没有连接"), QSystemTrayIcon::Information,
                               kBalloonMs);
    } else if (result == kUpdateProgramMissing) {
        trayIcon_->showMessage(title, QStringLiteral("没有找到检测新版本软件(CheckUpdate.exe),请检查!"),
                               QSystemTrayIcon::Information, kBalloonMs);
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
    // SaveUserSettings releases the hot key too, but it is skipped when AutoSaveFormState is off.
    activeHotKey_.Unregister();
    CloseUserData();
}

void TFrmAlmanest3::actFile_LogoffExecute()
{
    HideMainForm();
    // Before ClearUserPaths, because saving the settings reads the user's paths.
    EndSession();
    ClearUserPaths();
    // With no login handler, or a login that does not succeed, logging off ends the program.
    if (login_ && login_()) {
        ShowAfterLogin();
        return;
    }
    ExitProgram();
}

void TFrmAlmanest3::actFile_ExitExecute()
{
    // The password is asked only while a database is open; a failed check cancels the exit.
    if (settings_.NeedPwdOnExit && db_->IsOpen()) {
        std::string password;
        try {
            password = GetCurrentUserPassword(g_UserPath);
        } catch (const std::exception&) {
        }
        if (!services_.UserPassword.CheckPassword(password, {}, {}))
            return;
    }
    ExitProgram();
}

void TFrmAlmanest3::ExitProgram()
{
    if (!exiting_) {
        // Set before the session ends, so that a repeated call or the destructor does not end it
        // again and a later close event is accepted instead of hiding the window.
        exiting_ = true;
        EndSession();
    }
    trayIcon_->hide();
    hide();
    quit_();
}

void TFrmAlmanest3::closeEvent(QCloseEvent* event)
{
    // With CloseMinimize the window is only hidden and the session goes on, timer included; once
    // exiting_ is set the close goes through.
    if (settings_.CloseMinimize && !exiting_) {
        event->ignore();
        HideMainForm();
        return;
    }
    event->accept();
    ExitProgram();
}

void TFrmAlmanest3::MainTimerTick()
{
    mainLoop_.Tick(Now());
}

void TFrmAlmanest3::ShowWeatherForecast(int)
{
    // The weather section comes with the today page.
}

bool TFrmAlmanest3::IsMainFormHidden() const
{
    // Qt counts a minimized window as visible, so this is true only for one that is really hidden.
    return !isVisible();
}

void TFrmAlmanest3::HideMainForm()
{
    hide();
}

void TFrmAlmanest3::ShowCalendarDateLabels(TDateTime)
{
    // The date labels come with the calendar page.
}

void TFrmAlmanest3::SetTrayImageIndex(int index)
{
    // Spares drawing the picture again when the number has not changed.
    if (index == trayImageIndex_)
        return;
    trayImageIndex_ = index;
    trayIcon_->setIcon(TrayImage(index));
}

void TFrmAlmanest3::RefreshRemindList()
{
    // The reminder list page refreshes itself once it is embedded.
}

void TFrmAlmanest3::GotoCalendarDate(TDateTime)
{
    // The calendar grid comes with the calendar page.
}

} // namespace almanest
