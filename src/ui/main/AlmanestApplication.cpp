// The program's application object.
#include "ui/main/AlmanestApplication.h"

#include "foundation/settings/AppPaths.h"
#include "ui/widgets/MsnMsgForm.h"

#include <string>

namespace almanest {

// Logs and shows exceptions that escape Qt's event delivery, so that the event loop can carry on
// after a failing handler.
void ShowUnhandledException(const std::exception& error)
{
    WriteLog(std::string("Unhandled exception: ") + error.what(), llError);
    ShowMsnMsg(QString::fromUtf8(error.what()), MsnMsgKindError, QStringLiteral("警告"));
}

TAlmanestApplication::TAlmanestApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TAlmanestApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowUnhandledException(error);
    }
    // Reached only after a caught exception: the event then counts as not handled.
    return false;
}

} // namespace almanest
