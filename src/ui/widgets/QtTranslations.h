// Qt's own texts in Chinese: the standard buttons of message boxes and button boxes, and Qt's file, colour
// and font dialogs speak the program's language (Debian package qt6-translations-l10n).
#pragma once

#include <QTranslator>
#include <memory>

namespace almanest {

// Installs Qt's Chinese catalogue into the application; the texts stay Chinese while the returned translator
// lives. Null, with nothing installed, when the catalogue is not on the machine.
std::unique_ptr<QTranslator> InstallQtTranslations();

} // namespace almanest
