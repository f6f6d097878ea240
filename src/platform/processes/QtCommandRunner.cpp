// Runs programs to their end through QProcess, with an argument list and no shell.
#include "platform/processes/QtCommandRunner.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace almanest {

// Looks programs up in PATH and runs them synchronously, blocking the calling thread through
// start, input and end. A failed start, a timeout and a crash all give the default outcome: not
// finished, exit code -1.
std::string QtCommandRunner::FindProgram(const std::string& name) const
{
    return QStandardPaths::findExecutable(QString::fromStdString(name)).toStdString();
}

CommandOutcome QtCommandRunner::Run(const CommandRun& run)
{
    QStringList arguments;
    for (const std::string& argument : run.arguments) {
        arguments << QString::fromStdString(argument);
    }
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QString::fromStdString(run.program), arguments);
    const int limit = static_cast<int>(run.timeLimit.count());
    if (!process.waitForStarted(limit)) {
        return {};
    }
    process.write(run.standardInput.data(), static_cast<qint64>(run.standardInput.size()));
    // The channel closes once the pending input is written; a program reading to the end of its
    // input would otherwise wait until the time limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(limit)) {
        process.kill();
        // Waits for the killed process to end before the QProcess is destroyed.
        process.waitForFinished();
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        return {};
    }
    return {true, process.exitCode()};
}

} // namespace almanest
