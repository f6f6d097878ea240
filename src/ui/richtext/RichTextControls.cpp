// The rich text of a rich-text edit.
#include "ui/richtext/RichTextControls.h"

#include "ui/richtext/RtfReader.h"
#include "ui/richtext/RtfWriter.h"

#include <QTextEdit>

namespace almanest {

std::string GetRichText(const QTextEdit& edit)
{
    return WriteRtf(*edit.document());
}

void SetRichText(std::string_view text, QTextEdit& edit)
{
    ReadRtf(text, *edit.document());
}

} // namespace almanest
