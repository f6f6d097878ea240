// Starts programs detached through QProcess, with an argument list and no shell.
#include "platform/processes/QtProcessLauncher.h"

#include <QProcess>
#include <QStringList>

namespace almanest {

bool QtProcessLauncher::startDetached(const ProcessStart& start)
{
    if (start.program.empty())
        return false;
    QStringList arguments;
    arguments.reserve(static_cast<qsizetype>(start.arguments.size()));
    for (const std::string& argument : start.arguments)
        arguments << QString::fromStdString(argument);
    return QProcess::startDetached(QString::fromStdString(start.program), arguments,
                                   QString::fromStdString(start.workingFolder));
}

} // namespace almanest
