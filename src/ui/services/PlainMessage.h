// A plain message with only an OK button and the program's name as title, window-modal to its owner.
#pragma once

#include <QString>

class QWidget;

namespace almanest {

void ShowPlainMessage(QWidget* owner, const QString& text);

} // namespace almanest
