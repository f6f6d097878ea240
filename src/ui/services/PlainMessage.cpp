// A plain message through the message box service.
#include "ui/services/PlainMessage.h"

#include "ui/services/MessageBoxService.h"

namespace almanest {

void ShowPlainMessage(QWidget* owner, const QString& text)
{
    MessageBoxes().show({owner, QStringLiteral("Almanest"), text});
}

} // namespace almanest
