// What the program chooser lists of the file system: folders, to move through them, and the files that may be
// run (execute permission); other files are left out.
#pragma once

#include <QSortFilterProxyModel>

namespace almanest {

// Sits on a file dialog's QFileSystemModel.
class ExecutableFileFilter final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};

} // namespace almanest
