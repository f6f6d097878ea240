// File dialogs shown with QFileDialog, window-modal to their owner.
#include "ui/services/QtFileDialogService.h"

#include "ui/services/ExecutableFileFilter.h"

#include <QFileDialog>

namespace almanest {

// The kind of the request sets up one QFileDialog, which blocks until the user closes it; the
// first selected path is the answer, or the empty text after a cancel.
QString QtFileDialogService::choose(const FileDialogRequest& request)
{
    QFileDialog dialog(request.owner, request.title, request.folder, request.filter);
    dialog.setWindowModality(Qt::WindowModal);
    switch (request.kind) {
    case FileDialogKind::OpenFile:
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        break;
    case FileDialogKind::Program:
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // The desktop's own dialog cannot filter by permission.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // setProxyModel does nothing while a native dialog is in use, so the option above must
        // come first. As a child of the dialog the filter is deleted with it.
        dialog.setProxyModel(new ExecutableFileFilter(&dialog));
        break;
    case FileDialogKind::SaveFile:
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Added when the typed name has no suffix: "plan" with "txt" comes back as "plan.txt".
        dialog.setDefaultSuffix(request.defaultSuffix);
        break;
    case FileDialogKind::ExistingFolder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace almanest
