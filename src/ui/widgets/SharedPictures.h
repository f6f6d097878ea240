// Pictures and fonts that many windows show at once, made once for the program's run and shared: a burst of
// a thousand reminder pop-ups decodes each picture file and each style icon once, not once per window.
// QImage, QIcon and QFont share their data, so every window holds the same pixels.
#pragma once

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QStyle>
#include <filesystem>
#include <functional>

namespace almanest {

// Makes a picture from a file; a null image when the file cannot be read.
using PictureDecoder = std::function<QImage(const std::filesystem::path& file)>;

// The picture `decode` makes of `file`, decoded once while the file stays unchanged. `kind` tells apart the
// pictures that different decoders make of the same file. The cache keeps the last few dozen pictures.
QImage SharedPicture(const std::filesystem::path& file, const char* kind, const PictureDecoder& decode);
// The same for the file as Qt reads it.
QImage SharedPicture(const std::filesystem::path& file);

// The application style's standard icon of that kind.
const QIcon& SharedStandardIcon(QStyle::StandardPixmap kind);

// The pop-ups' text font: 宋体 (or the installed font that stands in for it) of 12 pixels.
const QFont& PopupSongTiFont();

} // namespace almanest
