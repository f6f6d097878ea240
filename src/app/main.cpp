// The program's entry point: the answers to --help and --version, one instance per user, the program paths
// and fonts, the main window and the login, then the message loop.
#include "AlmanestVersion.h"
#include "foundation/crypto/CipherPassPhrases.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/settings/AtomicFile.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/threads/MessagePump.h"
#include "platform/clock/TimedateClockSetter.h"
#include "platform/hotkey/NoGlobalHotKey.h"
#include "platform/hotkey/X11GlobalHotKey.h"
#include "platform/power/LogindPowerControl.h"
#include "platform/processes/QtProcessLauncher.h"
#include "platform/session/DisplayPlatform.h"
#include "platform/session/QtSystemTray.h"
#include "platform/session/SingleInstance.h"
#include "store/reminders/SchemaFile.h"
#include "ui/main/AlmanestApplication.h"
#include "ui/main/AlmanestProgram.h"
#include "ui/widgets/FontSetup.h"
#include "ui/widgets/QtTranslations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Answers --help and --version and ends the program; any other argument is left to Qt (-platform, -style
// ...). Runs before any window system is reached, so it works without a display.
void AnswerInformationOptions(int argc, char** argv)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Almanest 万年历提醒簿：提醒、农历日历、日记与天气。"));
    // Qt's own help option would add --help-all, which before the window system starts lists none of its
    // options; this one lists the program's.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help and exits."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    parser.parse(arguments);
    if (!parser.isSet(help) && !parser.isSet(version))
        return;
    const QCoreApplication application(argc, argv);
    if (parser.isSet(help))
        parser.showHelp();
    parser.showVersion();
}

// The X11 hot key, or none on a desktop without an X server.
std::unique_ptr<almanest::IGlobalHotKey> GlobalHotKeyOf(const almanest::DisplayPlatformChoice& display)
{
    if (display.globalHotKeyAvailable)
        return std::make_unique<almanest::X11GlobalHotKey>();
    return std::make_unique<almanest::NoGlobalHotKey>();
}

} // namespace

int main(int argc, char** argv)
{
    using namespace almanest;
    QApplication::setApplicationName(QStringLiteral("Almanest"));
    QApplication::setApplicationVersion(QString::fromLatin1(kAlmanestVersion));
    // Wayland compositors find the window's icon and name through the desktop entry.
    QApplication::setDesktopFileName(QStringLiteral("example.almanest.Almanest"));
    AnswerInformationOptions(argc, argv);
    // On Wayland the program prefers XWayland: pop-up placement, stay-on-top and the hot key need X11.
    const DisplayPlatformChoice display = ApplyDisplayPlatform();
    // The computer's clock is set through systemd's time service.
    InstallSystemClockSetter(std::make_shared<TimedateClockSetter>());

    TAlmanestApplication application(argc, argv);
    // The window hides to the tray; the program ends only by its own exit.
    QApplication::setQuitOnLastWindowClosed(false);

    // A second start of the same user brings the running instance's window forward and ends: on a desktop
    // without a tray this is the way back to a window that was closed or minimised.
    TSingleInstance instance(InstanceRuntimeFolder());
    if (!instance.Acquire()) {
        ActivateRunningInstance(InstanceRuntimeFolder());
        return 0;
    }
    instance.Listen();

    SetUpProgramFonts();
    const std::unique_ptr<QTranslator> qtTexts = InstallQtTranslations();
    InitAppPaths();
    // Saves cut short by an earlier end of the program left their temporary files; no save is under way yet.
    RemoveAbandonedTemporaryFiles(g_ConfigPath);
    RemoveAbandonedTemporaryFiles(g_CachePath);
    SetCipherPassPhrases(ReadCipherPassPhrases(
        [](std::string_view section, std::string_view key, std::string_view defaultValue) {
            return IniReadString(section, key, defaultValue);
        }));
    // Waiting code on this thread (a melody played to its end) keeps the windows responsive.
    const ScopedMessagePump messagePump([] { QCoreApplication::processEvents(); });

    TAlmanestProgram program({std::make_unique<LogindPowerControl>(), std::make_unique<QtProcessLauncher>(),
                              GlobalHotKeyOf(display), ProgramSchemaLoader(),
                              std::make_unique<QtSystemTray>(), display.globalHotKeyAvailable});
    program.ListenTo(instance);
    // The program's own exit asks to quit only once it has stored the user's data, settings and form state
    // and closed the session's windows; the process then ends at once. Taking down every remaining window's
    // resources one by one, each with a round trip to the display server, would hold the end up for seconds
    // with thousands of pop-ups open; the display server removes the windows, and the system the memory, when
    // the process ends.
    program.MainWindow().SetQuit([] {
        std::fflush(nullptr);
        std::_Exit(0);
    });
    if (!program.Login())
        return 0;
    return QApplication::exec();
}
