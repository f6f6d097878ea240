// The diary editor's document: resources only from trusted folders, an empty answer for everything else.
#include "ui/diary/DiaryTextDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

namespace almanest {

namespace {

// Kept blank between paragraphs as typed, as in the documents the editor writes (their head says so; a page
// file holds only the body).
constexpr char kPageStyleSheet[] = "p, li { white-space: pre-wrap; }";

bool IsInside(const QString& file, const QString& folder)
{
    return QDir::cleanPath(file).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
}

// What an untrusted picture shows: nothing. A null image would make Qt load the file by its name itself.
QImage EmptyPicture()
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

DiaryTextDocument::DiaryTextDocument(QObject* parent) : QTextDocument(parent)
{
    setDefaultStyleSheet(QString::fromLatin1(kPageStyleSheet));
}

bool DiaryTextDocument::IsTrustedPicture(const QUrl& url) const
{
    if (!url.isLocalFile() && !url.scheme().isEmpty())
        return false;
    const QString file = url.isLocalFile() ? url.toLocalFile() : url.path();
    if (QFileInfo(file).isRelative())
        return false;
    // Links are resolved so that a link inside a folder cannot lead out of it.
    const QString real = QFileInfo(file).canonicalFilePath();
    if (real.isEmpty())
        return false;
    for (const QString& folder : trustedFolders_) {
        const QString base = QFileInfo(folder).canonicalFilePath();
        if (!base.isEmpty() && IsInside(real, base))
            return true;
    }
    return false;
}

QVariant DiaryTextDocument::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource)
        return QString();
    if (!IsTrustedPicture(name))
        return EmptyPicture();
    const QImage image(name.isLocalFile() ? name.toLocalFile() : name.path());
    return image.isNull() ? EmptyPicture() : image;
}

} // namespace almanest
