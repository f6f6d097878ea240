// Message boxes for tests: answered from a prepared list of buttons, every request recorded, nothing shown.
#include "ui/services/ScriptedMessageBoxService.h"

namespace almanest {

QMessageBox::StandardButton ScriptedMessageBoxService::show(const MessageRequest& request)
{
    requests_.push_back(request);
    if (answers_.empty())
        return QMessageBox::NoButton;
    const QMessageBox::StandardButton button = answers_.front();
    answers_.pop_front();
    return button;
}

} // namespace almanest
