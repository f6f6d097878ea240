// File dialogs shown with QFileDialog, window-modal to their owner.
#pragma once

#include "ui/services/FileDialogService.h"

namespace almanest {

class QtFileDialogService : public FileDialogService {
public:
    QString choose(const FileDialogRequest& request) override;
};

} // namespace almanest
