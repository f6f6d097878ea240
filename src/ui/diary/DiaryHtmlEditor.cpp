// The diary's rich-text editor: formatting and insertion commands on a text document, pictures only from
// trusted folders.
#include "ui/diary/DiaryHtmlEditor.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <array>

namespace almanest {

namespace {

constexpr char kBlankPage[] = "<html><head><title>MyDocument</title></head><body><p>&nbsp;</p></body></html>";

bool IsInside(const QString& file, const QString& folder)
{
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    return path.startsWith(base + QLatin1Char('/'));
}

} // namespace

DiaryHtmlEditor::DiaryHtmlEditor(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    New();
}

void DiaryHtmlEditor::SetHtml(const QString& html)
{
    setHtml(html);
    SetModified(false);
}

void DiaryHtmlEditor::New()
{
    SetHtml(QString::fromLatin1(kBlankPage));
}

bool DiaryHtmlEditor::IsModified() const
{
    return document()->isModified();
}

void DiaryHtmlEditor::SetModified(bool modified)
{
    document()->setModified(modified);
}

bool DiaryHtmlEditor::IsTrustedPicture(const QUrl& url) const
{
    if (!url.isLocalFile() && !url.scheme().isEmpty())
        return false;
    const QString file = url.isLocalFile() ? url.toLocalFile() : url.path();
    if (QFileInfo(file).isRelative())
        return false;
    // Links are resolved so that a link inside a folder cannot lead out of it.
    const QString real = QFileInfo(file).canonicalFilePath();
    if (real.isEmpty())
        return false;
    for (const QString& folder : trustedFolders_) {
        const QString base = QFileInfo(folder).canonicalFilePath();
        if (!base.isEmpty() && IsInside(real, base))
            return true;
    }
    return false;
}

QVariant DiaryHtmlEditor::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource || !IsTrustedPicture(name))
        return {};
    QImage image(name.isLocalFile() ? name.toLocalFile() : name.path());
    if (image.isNull())
        return {};
    return image;
}

void DiaryHtmlEditor::MergeFormat(const QTextCharFormat& format)
{
    QTextCursor cursor = textCursor();
    cursor.mergeCharFormat(format);
    mergeCurrentCharFormat(format);
}

void DiaryHtmlEditor::ToggleBold()
{
    QTextCharFormat format;
    format.setFontWeight(fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
    MergeFormat(format);
}

void DiaryHtmlEditor::ToggleItalic()
{
    QTextCharFormat format;
    format.setFontItalic(!fontItalic());
    MergeFormat(format);
}

void DiaryHtmlEditor::ToggleUnderline()
{
    QTextCharFormat format;
    format.setFontUnderline(!fontUnderline());
    MergeFormat(format);
}

void DiaryHtmlEditor::SetForeColor(const QColor& color)
{
    QTextCharFormat format;
    format.setForeground(color);
    MergeFormat(format);
}

void DiaryHtmlEditor::SetBackColor(const QColor& color)
{
    QTextCharFormat format;
    format.setBackground(color);
    MergeFormat(format);
}

void DiaryHtmlEditor::SetFontName(const QString& name)
{
    QTextCharFormat format;
    format.setFontFamilies({name});
    MergeFormat(format);
}

int DiaryHtmlEditor::FontSizePoints(int item)
{
    // The seven sizes of an HTML font element, in points.
    static constexpr std::array<int, 7> kPoints{8, 10, 12, 14, 18, 24, 36};
    return item >= 1 && item <= 7 ? kPoints[static_cast<std::size_t>(item - 1)] : kPoints[2];
}

void DiaryHtmlEditor::SetFontSize(int item)
{
    QTextCharFormat format;
    format.setFontPointSize(FontSizePoints(item));
    MergeFormat(format);
}

void DiaryHtmlEditor::SetAlignment(Qt::Alignment alignment)
{
    setAlignment(alignment);
}

void DiaryHtmlEditor::ToggleOrderedList()
{
    QTextCursor cursor = textCursor();
    if (QTextList* list = cursor.currentList()) {
        QTextBlockFormat block = cursor.blockFormat();
        list->remove(cursor.block());
        block.setIndent(0);
        cursor.setBlockFormat(block);
        return;
    }
    cursor.createList(QTextListFormat::ListDecimal);
}

void DiaryHtmlEditor::Indent(int steps)
{
    QTextCursor cursor = textCursor();
    QTextBlockFormat block = cursor.blockFormat();
    block.setIndent(std::max(0, block.indent() + steps));
    cursor.setBlockFormat(block);
}

void DiaryHtmlEditor::RemoveFormat()
{
    QTextCursor cursor = textCursor();
    cursor.setCharFormat(QTextCharFormat());
    setCurrentCharFormat(QTextCharFormat());
}

void DiaryHtmlEditor::Unselect()
{
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    setTextCursor(cursor);
}

void DiaryHtmlEditor::DeleteSelection()
{
    textCursor().removeSelectedText();
}

void DiaryHtmlEditor::InsertHtmlAtSelection(const QString& html)
{
    QTextCursor cursor = textCursor();
    cursor.removeSelectedText();
    cursor.insertHtml(html);
    setTextCursor(cursor);
    setFocus();
}

bool DiaryHtmlEditor::InsertImageFile(const QString& path)
{
    setFocus();
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    if (!QFileInfo(path).isFile() || !IsTrustedPicture(url))
        return false;
    QTextCursor cursor = textCursor();
    cursor.removeSelectedText();
    QTextImageFormat image;
    image.setName(url.toString());
    cursor.insertImage(image);
    setTextCursor(cursor);
    return true;
}

void DiaryHtmlEditor::InsertTable(int columns, int rows)
{
    if (columns <= 0 || rows <= 0)
        return;
    QTextCursor cursor = textCursor();
    cursor.removeSelectedText();
    QTextTableFormat format;
    format.setBorder(1);
    format.setCellPadding(2);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    cursor.insertTable(rows, columns, format);
    setTextCursor(cursor);
    setFocus();
}

void DiaryHtmlEditor::InsertHorizontalRule()
{
    InsertHtmlAtSelection(QStringLiteral("<hr><br>"));
}

void DiaryHtmlEditor::InsertText(const QString& text)
{
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
    setFocus();
}

bool DiaryHtmlEditor::FindInPage(const QString& text)
{
    setFocus();
    if (text.isEmpty())
        return false;
    const QTextCursor found = document()->find(text);
    if (found.isNull())
        return false;
    setTextCursor(found);
    return true;
}

} // namespace almanest
