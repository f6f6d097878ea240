// Where a file that an action starts or opens is: a program to start, a document to open with its desktop
// program, or nowhere.
#include "platform/processes/FileToOpen.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace almanest {

FileToOpen LocateFileToOpen(const std::string& fileName)
{
    if (fileName.empty())
        return {FileToOpen::Kind::Missing, fileName};
    const QFileInfo file(QString::fromStdString(fileName));
    if (file.isFile() && file.isExecutable())
        return {FileToOpen::Kind::Program, file.absoluteFilePath().toStdString()};
    if (file.exists())
        return {FileToOpen::Kind::Document, file.absoluteFilePath().toStdString()};
    if (fileName.find('/') == std::string::npos) {
        const QString onPath = QStandardPaths::findExecutable(QString::fromStdString(fileName));
        if (!onPath.isEmpty())
            return {FileToOpen::Kind::Program, onPath.toStdString()};
    }
    return {FileToOpen::Kind::Missing, fileName};
}

} // namespace almanest
