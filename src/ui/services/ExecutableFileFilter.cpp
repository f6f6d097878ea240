// What the program chooser lists of the file system: folders and the files that may be run.
#include "ui/services/ExecutableFileFilter.h"

#include <QFileInfo>
#include <QFileSystemModel>

namespace almanest {

bool ExecutableFileFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files == nullptr)
        return true;
    // The model's own file details arrive later from its worker thread; the file itself answers at once.
    const QFileInfo entry(files->filePath(files->index(sourceRow, 0, sourceParent)));
    return entry.isDir() || entry.isExecutable();
}

} // namespace almanest
