// Writing a skin's files: pictures and GB18030 INI files.
#include "SkinFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <iconv.h>
#include <string>

namespace {

// Creates the target folder, writes the file and reports failures on stderr, returning false so
// that callers can stop. Text takes one more step, the conversion to GB18030, where an empty
// result stands for failure. The blank canvas for soft-edged pictures is also made here.
bool MakeFolderOf(const QString& path)
{
    if (QDir().mkpath(QFileInfo(path).absolutePath()))
        return true;
    std::fprintf(stderr, "cannot make the folder of %s\n", qPrintable(path));
    return false;
}

// The UTF-8 text in GB18030; empty when a character cannot be converted.
std::string ToGb18030(const QString& text)
{
    std::string in = text.toStdString();
    // A GB18030 character takes at most 4 bytes and a UTF-8 one at least 1, so four times the
    // input is enough.
    std::string out(in.size() * 4 + 4, '\0');
    iconv_t cd = iconv_open("GB18030", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    char* inPointer = in.data();
    std::size_t inLeft = in.size();
    char* outPointer = out.data();
    std::size_t outLeft = out.size();
    const std::size_t done = iconv(cd, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1))
        return {};
    // iconv lowers outLeft as it writes, so the difference is the number of bytes produced.
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace

bool SavePicture(const QImage& picture, const QString& path, const char* format)
{
    if (!MakeFolderOf(path))
        return false;
    if (picture.save(path, format))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

bool SaveIniFile(const QString& path, const QStringList& lines)
{
    if (!MakeFolderOf(path))
        return false;
    const std::string bytes = ToGb18030(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    QFile file(path);
    // The conversion is checked before opening, so a failed one does not truncate an existing
    // file.
    if (!bytes.empty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

QImage TransparentPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before painting.
    picture.fill(Qt::transparent);
    return picture;
}
