// The action choice combo box and the action pictures.
#include "ui/editor/ActionChoiceCombo.h"

#include "foundation/settings/AppPaths.h"

#include <QComboBox>

namespace almanest {

// Supplies action combo boxes with their pictures and texts; LoadActionImages has to fill the list
// before FillActionCombo takes icons from it.
void LoadActionImages(ImageList& images)
{
    try {
        LoadPngToImageList(QString::fromStdString(g_AppPath + "Res/TB_Actions.png"), images, Qt::white);
    } catch (const ImageLoadError& error) {
        WriteLog(error.what(), llError);
    }
}

void FillActionCombo(QComboBox& combo, const ImageList& images, const std::vector<TActionComboItem>& items)
{
    for (const TActionComboItem& item : items)
        combo.addItem(images.Icon(item.ImageIndex),
                      QString(item.Indent * 2, QLatin1Char(' ')) + QString::fromStdString(item.Text));
    combo.setCurrentIndex(0);
}

} // namespace almanest
