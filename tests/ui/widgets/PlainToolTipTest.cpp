// Tests of plain tool tips: markup in a text shows as the characters typed, line breaks stay line breaks.
#include "ui/widgets/PlainToolTip.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace almanest {
namespace {

QString Shown(const QString& toolTip)
{
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

TEST(PlainToolTipTest, MarkupShowsAsTypedAndLinesStayLines)
{
    EXPECT_EQ(Shown(PlainToolTip(QStringLiteral("<b>粗</b> & <img src=\"/tmp/x.png\">"))),
              QStringLiteral("<b>粗</b> & <img src=\"/tmp/x.png\">"));
    EXPECT_FALSE(PlainToolTip(QStringLiteral("<img src=x>")).contains(QStringLiteral("<img")));
    EXPECT_EQ(Shown(PlainToolTip(QStringLiteral("春节\r\n开会\n日记\r"))),
              QStringLiteral("春节\n开会\n日记\n"));
    EXPECT_TRUE(PlainToolTip({}).isEmpty());
}

} // namespace
} // namespace almanest
