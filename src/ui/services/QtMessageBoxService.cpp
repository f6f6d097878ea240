// Message boxes shown with QMessageBox: window-modal to their owner, plain text only.
#include "ui/services/QtMessageBoxService.h"

namespace almanest {

QMessageBox::StandardButton QtMessageBoxService::show(const MessageRequest& request)
{
    QMessageBox box(request.icon, request.title, request.text, request.buttons, request.owner);
    // Texts can come from files, servers and plug-ins: never let Qt guess rich text from them.
    box.setTextFormat(Qt::PlainText);
    // Window-modal, so that pop-ups and message windows stay usable while the box is open.
    box.setWindowModality(Qt::WindowModal);
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    box.exec();
    return box.standardButton(box.clickedButton());
}

} // namespace almanest
