// Renders windows with Chinese text on the display it runs on (Xvfb, see scripts/screenshots.sh) and saves
// them as PNG pictures in the folder given as its argument: the message window, the password prompt, and a
// first start in an empty program folder (the new-user wizard, the login dialog and the main window).
#include "foundation/lkApplication.h"
#include "platform/FakeGlobalHotKey.h"
#include "platform/FakePowerControl.h"
#include "platform/FakeProcessLauncher.h"
#include "store/SchemaFile.h"
#include "store/unt_User.h"
#include "ui/AlmanestProgram.h"
#include "ui/FontSetup.h"
#include "ui/FormInputPwd.h"
#include "ui/FormUserLogin.h"
#include "ui/FormWizardNewUser.h"
#include "ui/ScriptedMessageBoxService.h"
#include "ui/lkMsnMsgForm.h"
#include "ui/lkSafeEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <cstdio>

namespace {

// Lets the display draw the windows shown so far.
void Settle()
{
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
}

bool SaveWindow(QWidget& window, const QString& path)
{
    // Grab what the display shows of the window, so the picture is the real rendering.
    const QPixmap picture = window.screen()->grabWindow(window.winId());
    if (picture.isNull() || !picture.save(path)) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Grabs a part of the screen, so that pop-up menus and hints over the window are in the picture.
bool SaveScreenArea(const QRect& area, const QString& path)
{
    const QPixmap picture =
        QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (picture.isNull() || !picture.save(path)) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The main window with its "工具" menu and "其它" sub-menu open, and the tray icon's date hint.
bool SaveMenusAndTrayHint(almanest::TFrmAlmanest3& window, const QString& folder)
{
    QMenu* tools = nullptr;
    for (QAction* action : window.menuBar()->actions()) {
        if (action->text().startsWith(QStringLiteral("工具")))
            tools = action->menu();
    }
    if (tools == nullptr)
        return false;
    const QRect toolsItem = window.menuBar()->actionGeometry(tools->menuAction());
    tools->popup(window.menuBar()->mapToGlobal(toolsItem.bottomLeft()));
    Settle();
    for (QAction* action : tools->actions()) {
        if (action->menu() != nullptr) {
            tools->setActiveAction(action);
            action->menu()->popup(tools->mapToGlobal(tools->actionGeometry(action).topRight()));
        }
    }
    Settle();
    const QRect area = window.frameGeometry().adjusted(0, 0, 0, 0);
    bool saved = SaveScreenArea(area, folder + QStringLiteral("/main-window-menus.png"));
    tools->hide();

    // The hint that the tray icon shows when the mouse rests on it, drawn as the desktop draws tool tips, at
    // the bottom right of the screen where the tray is.
    QLabel hint(window.TrayHint(), nullptr, Qt::ToolTip);
    hint.setPalette(QToolTip::palette());
    hint.setFont(QToolTip::font());
    hint.setMargin(4);
    hint.setFrameStyle(QFrame::Box | QFrame::Plain);
    hint.adjustSize();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    hint.move(screen.right() - hint.width() - 8, screen.bottom() - hint.height() - 32);
    hint.show();
    Settle();
    saved = SaveScreenArea(hint.frameGeometry().adjusted(-8, -8, 8, 8),
                           folder + QStringLiteral("/tray-hint.png")) &&
            saved;
    return saved;
}

// The first start in an empty program folder: the wizard's pages, then the login dialog of the new account,
// then the main window of its session.
bool SaveFirstStart(const QString& folder)
{
    using namespace almanest;
    const QTemporaryDir programFolder;
    InitAppPaths(programFolder.path().toStdString());
    const SchemaLoader schema = SchemaFileLoader(ExecutablePath().parent_path() / kSchemaFileName);
    ScriptedMessageBoxService messages;
    const MessageBoxServiceOverride messageOverride(messages);
    TUserAccounts accounts("", schema);

    TFrmWizardNewUser wizard(accounts);
    wizard.move(150, 120);
    wizard.show();
    wizard.btnNextClick();
    wizard.chkNeedPwd()->setChecked(true);
    Settle();
    bool saved = SaveWindow(wizard, folder + QStringLiteral("/new-user-wizard.png"));
    wizard.btnNextClick();
    wizard.edtPwd()->setText(QStringLiteral("secret"));
    wizard.edtPwdConfirm()->setText(QStringLiteral("secret"));
    wizard.chkAutoLogin()->setChecked(false);
    wizard.cbbPwdPrompt()->setCurrentIndex(0);
    wizard.edtPwdPromptAnswer()->setText(QStringLiteral("猫"));
    Settle();
    saved = SaveWindow(wizard, folder + QStringLiteral("/new-user-wizard-password.png")) && saved;
    wizard.btnNextClick();

    TAlmanestProgram program({std::make_unique<FakePowerControl>(), std::make_unique<FakeProcessLauncher>(),
                              std::make_unique<FakeGlobalHotKey>(), schema});
    TFrmUserLogin login(accounts);
    login.PrepareSelection();
    login.edtPwd()->SetText(QStringLiteral("secret"));
    login.move(200, 200);
    login.show();
    Settle();
    saved = SaveWindow(login, folder + QStringLiteral("/login-dialog.png")) && saved;
    login.btnOKClick();

    TFrmAlmanest3& window = program.MainWindow();
    window.LoadUserSettings(login.FolderText().toStdString(), login.UserText().toStdString());
    window.OpenUserData();
    window.move(60, 40);
    window.resize(800, 560);
    window.ShowAfterLogin();
    Settle();
    saved = SaveWindow(window, folder + QStringLiteral("/main-window.png")) && saved;
    saved = SaveMenusAndTrayHint(window, folder) && saved;
    window.SetQuit([] {});
    window.actFile_ExitExecute();
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    almanest::SetUpProgramFonts();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(folder);

    almanest::TFrmMsnMsg* message = almanest::MsnMsgInfoTitled(
        QStringLiteral("提醒“每周例会”已保存。\n下次提醒：2026-12-21 星期一 09:30"),
        QStringLiteral("保存成功"));
    while (message->phase() == almanest::MsnMsgSlide::Phase::SlidingIn)
        message->slideInStep();

    almanest::TFrmInputPwd prompt;
    prompt.setWindowTitle(QStringLiteral("每周例会"));
    prompt.SetPrompt(QStringLiteral("请输入提醒的密码："));
    prompt.edtPwd()->SetText(QStringLiteral("secret"));
    prompt.move(200, 200);
    prompt.show();
    prompt.edtPwd()->deselect();
    Settle();

    bool saved = SaveWindow(*message, folder + QStringLiteral("/message-window.png")) &&
                 SaveWindow(prompt, folder + QStringLiteral("/password-prompt.png"));
    message->close();
    prompt.hide();
    saved = SaveFirstStart(folder) && saved;
    return saved ? 0 : 1;
}
