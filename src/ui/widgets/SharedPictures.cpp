// Pictures and fonts that many windows show at once, made once and shared.
#include "ui/widgets/SharedPictures.h"

#include <QApplication>
#include <map>
#include <string>
#include <system_error>
#include <utility>

namespace almanest {

namespace {

// Skins and pictures a user picks are few; past this many the cache starts again, so that it stays small.
constexpr std::size_t kMaxPictures = 48;

// Caches decoded pictures, style icons and a font in function-local statics made on first use.
// SharedPicture looks a picture up by decoder kind, path and modification time, so a rewritten
// file misses its old entry and is decoded again. The old entry stays until the whole map is
// emptied.
struct PictureKey {
    std::string kind;
    std::filesystem::path file;
    std::filesystem::file_time_type changed;

    auto operator<=>(const PictureKey&) const = default;
};

std::map<PictureKey, QImage>& Pictures()
{
    static std::map<PictureKey, QImage> pictures;
    return pictures;
}

} // namespace

QImage SharedPicture(const std::filesystem::path& file, const char* kind, const PictureDecoder& decode)
{
    std::error_code error;
    const std::filesystem::file_time_type changed = std::filesystem::last_write_time(file, error);
    // Without a modification time there is no key to store under, so the picture is decoded on
    // each call.
    if (error)
        return decode(file);
    PictureKey key{kind, file, changed};
    std::map<PictureKey, QImage>& pictures = Pictures();
    if (const auto found = pictures.find(key); found != pictures.end())
        return found->second;
    // With 48 pictures held, the next new one empties the map and becomes its only entry.
    if (pictures.size() >= kMaxPictures)
        pictures.clear();
    QImage picture = decode(file);
    // A null image is stored too, so a file that failed to decode is not tried again until its
    // time changes.
    pictures.emplace(std::move(key), picture);
    return picture;
}

QImage SharedPicture(const std::filesystem::path& file)
{
    return SharedPicture(file, "image", [](const std::filesystem::path& path) {
        return QImage(QString::fromStdString(path.string()));
    });
}

const QIcon& SharedStandardIcon(QStyle::StandardPixmap kind)
{
    static std::map<QStyle::StandardPixmap, QIcon> icons;
    auto found = icons.find(kind);
    if (found == icons.end())
        found = icons.emplace(kind, QApplication::style()->standardIcon(kind)).first;
    // The reference stays valid: map nodes do not move and no icon is erased.
    return found->second;
}

const QFont& PopupSongTiFont()
{
    static const QFont font = [] {
        QFont songTi(QStringLiteral("宋体"));
        songTi.setPixelSize(12);
        return songTi;
    }();
    return font;
}

} // namespace almanest
