// Opens an address with the desktop's program for it through QDesktopServices.
#include "platform/processes/DesktopUrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace almanest {

bool OpenUrlOnDesktop(const std::string& url)
{
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    return address.isValid() && QDesktopServices::openUrl(address);
}

} // namespace almanest
