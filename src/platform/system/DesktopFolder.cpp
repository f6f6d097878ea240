// The user's desktop folder.
#include "platform/system/DesktopFolder.h"

#include <QStandardPaths>

namespace almanest {

std::string GetDesktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
}

} // namespace almanest
