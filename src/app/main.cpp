// The program's entry point: one instance per user, the program paths and fonts, the main window and the
// login, then the message loop.
#include "foundation/CipherPassPhrases.h"
#include "foundation/MessagePump.h"
#include "foundation/lkApplication.h"
#include "foundation/lkIniFiles.h"
#include "platform/LogindPowerControl.h"
#include "platform/QtProcessLauncher.h"
#include "platform/SingleInstance.h"
#include "platform/TimedateClockSetter.h"
#include "platform/X11GlobalHotKey.h"
#include "store/SchemaFile.h"
#include "ui/AlmanestApplication.h"
#include "ui/AlmanestProgram.h"
#include "ui/FontSetup.h"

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

    // A second instance of the same user ends at once, without a message.
    TSingleInstance instance(InstanceRuntimeFolder());
    if (!instance.Acquire())
        return 0;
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
                              std::make_unique<X11GlobalHotKey>(), ProgramSchemaLoader()});
    program.ListenTo(instance);
    if (!program.Login())
        return 0;
    return QApplication::exec();
}
