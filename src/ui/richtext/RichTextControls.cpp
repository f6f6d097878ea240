// Small routines over controls: button pictures and the rich text of a rich-text edit.
#include "ui/richtext/RichTextControls.h"

#include "ui/richtext/RtfReader.h"
#include "ui/richtext/RtfWriter.h"
#include "ui/widgets/ImageList.h"

#include <QAbstractButton>
#include <QTextEdit>

namespace almanest {

void SetBitBtnGlyph(QAbstractButton* button, const ImageList& list, int index)
{
    if (button == nullptr || !list.Contains(index)) {
        return;
    }
    button->setIcon(list.Icon(index));
    button->setIconSize(QSize(list.width(), list.height()));
}

std::string GetRichText(const QTextEdit& edit)
{
    return WriteRtf(*edit.document());
}

void SetRichText(std::string_view text, QTextEdit& edit)
{
    ReadRtf(text, *edit.document());
}

} // namespace almanest
