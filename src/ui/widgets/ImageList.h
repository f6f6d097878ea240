// A list of equally sized pictures addressed by number, as the lists, trees, combo boxes and buttons of
// the windows use them, loading one from a PNG strip of the program's Res folder, and putting one of its
// pictures on a button.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <stdexcept>
#include <vector>

class QAbstractButton;

namespace almanest {

// A picture file that exists but cannot be read.
class ImageLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ImageList {
public:
    ImageList(int width, int height) : width_(width), height_(height) {}

    int width() const { return width_; }
    int height() const { return height_; }
    int count() const { return static_cast<int>(images_.size()); }
    bool Contains(int index) const { return index >= 0 && index < count(); }

    void Clear() { images_.clear(); }
    void Add(const QPixmap& image) { images_.push_back(image); }

    // The picture of that number; a null pixmap or icon when there is none.
    QPixmap Pixmap(int index) const
    {
        return Contains(index) ? images_[static_cast<std::size_t>(index)] : QPixmap();
    }
    QIcon Icon(int index) const { return Contains(index) ? QIcon(Pixmap(index)) : QIcon(); }

private:
    int width_;
    int height_;
    std::vector<QPixmap> images_;
};

// Replaces the list's pictures by the PNG strip cut into pictures of the list's width. Transparent parts
// stay transparent, and so do opaque pixels of the mask colour (strips drawn over a plain background).
// Nothing happens when the file does not exist; a file that cannot be read raises ImageLoadError after
// the list has been emptied.
void LoadPngToImageList(const QString& fileName, ImageList& list, const QColor& maskColor);

// Puts picture `index` of the list on the button (a push or a tool button), at the list's size. Nothing
// happens when the button is missing or the list has no such picture.
void SetBitBtnGlyph(QAbstractButton* button, const ImageList& list, int index);

} // namespace almanest
