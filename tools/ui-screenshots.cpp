// Renders the message window and the password prompt with Chinese text on the display it runs on (Xvfb, see
// scripts/screenshots.sh) and saves them as PNG pictures in the folder given as its argument.
#include "ui/FontSetup.h"
#include "ui/FormInputPwd.h"
#include "ui/lkMsnMsgForm.h"
#include "ui/lkSafeEdit.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QScreen>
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

    const bool saved = SaveWindow(*message, folder + QStringLiteral("/message-window.png")) &&
                       SaveWindow(prompt, folder + QStringLiteral("/password-prompt.png"));
    message->close();
    return saved ? 0 : 1;
}
