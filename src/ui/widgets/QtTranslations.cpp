// Qt's own texts in Chinese.
#include "ui/widgets/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace almanest {

// Loads the catalogue, installs it only if that worked, and leaves ownership with the caller,
// since a QTranslator takes itself out of the application when destroyed.
std::unique_ptr<QTranslator> InstallQtTranslations()
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}

} // namespace almanest
