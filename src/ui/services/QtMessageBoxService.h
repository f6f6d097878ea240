// Message boxes shown with QMessageBox: window-modal to their owner, plain text only.
#pragma once

#include "ui/services/MessageBoxService.h"

namespace almanest {

class QtMessageBoxService : public MessageBoxService {
public:
    QMessageBox::StandardButton show(const MessageRequest& request) override;
};

} // namespace almanest
