// The main window's tool-bar pictures and putting them on buttons.
#include "ui/widgets/ToolBarImages.h"

#include "foundation/settings/AppPaths.h"

#include <QString>
#include <string>

namespace almanest {
namespace {

// The strip of one file, kept with the file it came from so that another program folder reads its own.
class CachedStrip {
public:
    CachedStrip(const char* fileName, int size) : fileName_(fileName), images_(size, size) {}

    const ImageList& Images()
    {
        const std::string file = g_AppPath + "Res/" + fileName_;
        if (file != loadedFrom_) {
            loadedFrom_ = file;
            images_.Clear();
            try {
                // The strips are drawn on a transparent ground: no colour of theirs is a mask.
                LoadPngToImageList(QString::fromStdString(file), images_, Qt::magenta);
            } catch (const ImageLoadError& error) {
                WriteLog(std::string("Tool-bar pictures: ") + error.what(), llWarning);
            }
        }
        return images_;
    }

private:
    const char* fileName_;
    std::string loadedFrom_;
    ImageList images_;
};

} // namespace

const ImageList& ToolBarImages()
{
    static CachedStrip strip("TBs.png", 16);
    return strip.Images();
}

const ImageList& ToolBarImages24()
{
    static CachedStrip strip("TBs24.png", 24);
    return strip.Images();
}

void SetToolBarGlyph(QAbstractButton* button, int index)
{
    SetBitBtnGlyph(button, ToolBarImages(), index);
}

void SetOkCancelGlyphs(QAbstractButton* ok, QAbstractButton* cancel)
{
    SetToolBarGlyph(ok, toolbar_image::kOk);
    SetToolBarGlyph(cancel, toolbar_image::kCancel);
}

} // namespace almanest
