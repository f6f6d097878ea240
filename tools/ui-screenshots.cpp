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
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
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
