// The action services of the running program.
#include "ui/ProgramActionServices.h"

#include "foundation/lkApplication.h"
#include "platform/PowerControl.h"
#include "platform/ProcessLauncher.h"
#include "ui/FormInputPwd.h"
#include "ui/MessageBoxService.h"
#include "ui/lkMsnMsgForm.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace almanest {

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

struct ExitText {
    PowerAction action;
    const char* question;
};

ExitText ExitTextOf(TSystemExit exit)
{
    switch (exit) {
    case TSystemExit::Logoff:
        return {PowerAction::LogOff, "确定要注销当前用户吗？"};
    case TSystemExit::Shutdown:
        return {PowerAction::PowerOff, "确定要关闭计算机吗？"};
    case TSystemExit::Reboot:
        return {PowerAction::Reboot, "确定要重新启动计算机吗？"};
    case TSystemExit::PowerState:
        break;
    }
    // PowerState leaves the switch and ends here, as would a value without a case.
    return {PowerAction::Suspend, "确定要让计算机待机吗？"};
}

} // namespace

void TWriteLogSink::Info(std::string_view text)
{
    WriteLog(text, llInfo);
}

void TWriteLogSink::Error(std::string_view text)
{
    WriteLog(text, llError);
}

TProgramActionServices::TProgramActionServices(std::unique_ptr<PowerControl> power,
                                               std::unique_ptr<ProcessLauncher> launcher, QWidget* owner)
    : power_(std::move(power)), launcher_(std::move(launcher)), owner_(owner)
{
}

// Defined here because the header only forward-declares PowerControl and ProcessLauncher, and
// unique_ptr needs the complete types to delete them.
TProgramActionServices::~TProgramActionServices() = default;

void TProgramActionServices::MsnMsgInfo(const std::string& text)
{
    // The qualified name reaches the free function, which the member of the same name would
    // otherwise hide.
    almanest::MsnMsgInfo(Q(text));
}

void TProgramActionServices::MsnMsgInfoTitled(const std::string& text)
{
    almanest::MsnMsgInfoTitled(Q(text), {});
}

void TProgramActionServices::MsnMsgError(const std::string& text)
{
    almanest::MsnMsgError(Q(text));
}

bool TProgramActionServices::ConfirmSystemExit(TSystemExit exit, bool force)
{
    const ExitText text = ExitTextOf(exit);
    MessageRequest question;
    question.owner = owner_;
    question.title = QStringLiteral("警告");
    question.text = QString::fromUtf8(text.question);
    question.icon = QMessageBox::Warning;
    question.buttons = QMessageBox::Yes | QMessageBox::No;
    // Pressing Enter straight away declines the exit.
    question.defaultButton = QMessageBox::No;
    // Any answer but Yes, closing the box included, leaves the computer as it is.
    if (MessageBoxes().show(question) != QMessageBox::Yes)
        return false;
    return power_->request(text.action, force);
}

bool TProgramActionServices::OpenFile(const TOpenFileRequest& request)
{
    const QFileInfo file(Q(request.FileName));
    // isFile keeps folders out of this branch, since they often carry the executable flag as well.
    // A folder is opened by the desktop further down.
    if (file.isFile() && file.isExecutable())
        return launcher_->startDetached({request.FileName, request.Arguments, request.WorkingFolder});
    if (!file.exists()) {
        log_.Error("File to open not found: " + request.FileName);
        return false;
    }
    // Arguments and WorkingFolder play no part here. The path is made absolute because
    // fromLocalFile would turn a relative one into a relative URL.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

bool TProgramActionServices::CheckPassword(const std::string& expected, const std::string& prompt,
                                           const std::string& caption)
{
    return almanest::CheckPassword(Q(expected), Q(prompt), Q(caption), owner_);
}

TActionServices TProgramActionServices::Services(std::string soundsPath)
{
    // The values fill the members in their declared order. Those given as *this and log_ refer to
    // this object, which therefore has to outlive the bundle.
    return {unwired_, *this, unwired_, unwired_, *this, unwired_, log_, std::move(soundsPath)};
}

} // namespace almanest
