// Tool tips that show their text literally.
#include "ui/widgets/PlainToolTip.h"

#include <QRegularExpression>
#include <QTextDocument>

namespace almanest {

QString PlainToolTip(const QString& text)
{
    if (text.isEmpty()) {
        return {};
    }
    QString lines = text;
    lines.replace(QRegularExpression(QStringLiteral("\r\n?")), QStringLiteral("\n"));
    return Qt::convertFromPlainText(lines, Qt::WhiteSpacePre);
}

} // namespace almanest
