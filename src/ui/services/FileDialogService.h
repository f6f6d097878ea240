// File dialogs as an interface: windows ask through it, so that tests can answer them in advance.
#pragma once

#include <QString>

class QWidget;

namespace almanest {

enum class FileDialogKind {
    OpenFile,
    SaveFile,
    ExistingFolder,
    Program, // an existing file that may be run: only folders and files with execute permission are listed
};

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::OpenFile;
    QWidget* owner = nullptr; // the dialog is window-modal to it
    QString title;
    QString folder;        // starting folder, or a suggested file path
    QString filter;        // e.g. "文本文件 (*.txt);;所有文件 (*)"
    QString defaultSuffix; // added to a saved name typed without one
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;

    // The chosen path, or the empty text when the user cancelled.
    virtual QString choose(const FileDialogRequest& request) = 0;
};

// The service every window uses: the Qt file dialogs unless replaced.
FileDialogService& FileDialogs();

// Replaces the service for as long as the object lives (tests), then restores the previous one.
class FileDialogServiceOverride {
public:
    explicit FileDialogServiceOverride(FileDialogService& service);
    ~FileDialogServiceOverride();
    FileDialogServiceOverride(const FileDialogServiceOverride&) = delete;
    FileDialogServiceOverride& operator=(const FileDialogServiceOverride&) = delete;

private:
    FileDialogService* previous_;
};

} // namespace almanest
