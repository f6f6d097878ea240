// The program's entry point: one instance per user, the program paths and fonts, the main window and the
// login, then the message loop.
#include "foundation/crypto/CipherPassPhrases.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/threads/MessagePump.h"
#include "platform/clock/TimedateClockSetter.h"
#include "platform/hotkey/X11GlobalHotKey.h"
#include "platform/power/LogindPowerControl.h"
#include "platform/processes/QtProcessLauncher.h"
#include "platform/session/QtSystemTray.h"
#include "platform/session/SingleInstance.h"
#include "store/reminders/SchemaFile.h"
#include "ui/main/AlmanestApplication.h"
#include "ui/main/AlmanestProgram.h"
#include "ui/widgets/FontSetup.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv)
{
    using namespace almanest;
    // The computer's clock is set through systemd's time service.
    InstallSystemClockSetter(std::make_shared<TimedateClockSetter>());

    TAlmanestApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Almanest"));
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
    InitAppPaths();
    SetCipherPassPhrases(ReadCipherPassPhrases(
        [](std::string_view section, std::string_view key, std::string_view defaultValue) {
            return IniReadString(section, key, defaultValue);
        }));
    // Waiting code on this thread (a melody played to its end) keeps the windows responsive.
    const ScopedMessagePump messagePump([] { QCoreApplication::processEvents(); });

    TAlmanestProgram program({std::make_unique<LogindPowerControl>(), std::make_unique<QtProcessLauncher>(),
                              std::make_unique<X11GlobalHotKey>(), ProgramSchemaLoader(),
                              std::make_unique<QtSystemTray>()});
    program.ListenTo(instance);
    if (!program.Login())
        return 0;
    return QApplication::exec();
}
