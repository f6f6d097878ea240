// The diary's rich-text editor: formatting and insertion commands on a text document, pictures only from
// trusted folders.
#include "ui/diary/DiaryHtmlEditor.h"

#include "store/diary/DiaryPageHtml.h"
#include "ui/diary/DiaryTextDocument.h"

#include <QFileInfo>
#include <QPrinter>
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

// Edits one diary page held in a DiaryTextDocument, which also decides which pictures may be
// shown. Formatting commands build a format with a single property and pass it to MergeFormat,
// while insertions work on a copy of the text cursor and then hand it back to the editor. Loading
// a page through SetHtml resets the modified mark, so the mark tells whether the page has changed
// since. Links and picture files are checked before anything in the page is touched.
constexpr char kBlankPage[] = "<html><head><title>MyDocument</title></head><body><p>&nbsp;</p></body></html>";

} // namespace

DiaryHtmlEditor::DiaryHtmlEditor(QWidget* parent) : QTextEdit(parent), document_(new DiaryTextDocument(this))
{
    // The document has to be in place before New, which writes the blank page into whichever
    // document the editor holds.
    setDocument(document_);
    setAcceptRichText(true);
    New();
}

QString DiaryHtmlEditor::Html() const
{
    return QString::fromStdString(PageBodyHtml(toHtml().toStdString()));
}

void DiaryHtmlEditor::SetHtml(const QString& html)
{
    setHtml(html);
    // Replacing the content is loading, not editing, so the mark is cleared after the new text is
    // in.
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

void DiaryHtmlEditor::SetTrustedFolders(const QStringList& folders)
{
    document_->SetTrustedFolders(folders);
}

bool DiaryHtmlEditor::IsTrustedPicture(const QUrl& url) const
{
    return document_->IsTrustedPicture(url);
}

void DiaryHtmlEditor::MergeFormat(const QTextCharFormat& format)
{
    QTextCursor cursor = textCursor();
    // Merging changes only the properties set in format: making a selection bold keeps its
    // differing fonts and colours.
    cursor.mergeCharFormat(format);
    mergeCurrentCharFormat(format);
}

void DiaryHtmlEditor::ToggleBold()
{
    QTextCharFormat format;
    // Any weight above normal counts as bold, so semi-bold text is turned back to normal first.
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
    // Item 5 gives kPoints[4], 18 points; 0 or 8 falls back to kPoints[2], 12 points.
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
    // A paragraph in any kind of list, bulleted ones included, is taken out instead of being
    // numbered. Only the block at the cursor leaves the list, and its indent is set to 0 so that
    // it returns to the margin.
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
    // Negative steps move left but stop at the margin: indent 1 with -3 steps gives 0.
    block.setIndent(std::max(0, block.indent() + steps));
    cursor.setBlockFormat(block);
}

void DiaryHtmlEditor::RemoveFormat()
{
    QTextCursor cursor = textCursor();
    cursor.setCharFormat(QTextCharFormat());
    // The selection is already plain; this makes the text typed next plain too.
    setCurrentCharFormat(QTextCharFormat());
}

void DiaryHtmlEditor::Unselect()
{
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    // textCursor returns a copy, so the cleared selection shows only after the cursor is set back.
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
    // Both checks come before the selection is removed, so a refused picture costs no text. The
    // page then stores the file's address, not the picture's data, and depends on the file staying
    // there.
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
    // insertTable takes the rows first, the reverse of this method's own parameters.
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
    // insertText replaces a selection by itself, so no separate removal is needed.
    cursor.insertText(text);
    setTextCursor(cursor);
    setFocus();
}

bool DiaryHtmlEditor::IsAllowedLink(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // A mailto address has no host, so its path is what must not be empty; http and https need a
    // host. An address without a scheme is refused.
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool DiaryHtmlEditor::InsertLink(const QString& address)
{
    setFocus();
    // Strict parsing leaves a malformed address invalid instead of repairing it, and IsAllowedLink
    // then refuses it.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!IsAllowedLink(url))
        return false;
    QTextCursor cursor = textCursor();
    // The shown text and its format are read before the selection is removed below, as both would
    // be lost with it.
    const QString shown = cursor.hasSelection() ? cursor.selectedText() : address.trimmed();
    const QTextCharFormat plain = cursor.charFormat();
    QTextCharFormat link = plain;
    link.setAnchor(true);
    link.setAnchorHref(url.toString(QUrl::FullyEncoded));
    link.setFontUnderline(true);
    link.setForeground(Qt::blue);
    cursor.removeSelectedText();
    cursor.insertText(shown, link);
    setTextCursor(cursor);
    // What is typed after the link is no part of it.
    setCurrentCharFormat(plain);
    return true;
}

bool DiaryHtmlEditor::FindInPage(const QString& text)
{
    setFocus();
    if (text.isEmpty())
        return false;
    // The search starts at the top of the page wherever the cursor is, so repeated calls select
    // the same place.
    const QTextCursor found = document()->find(text);
    if (found.isNull())
        return false;
    setTextCursor(found);
    return true;
}

bool DiaryHtmlEditor::FindNext(const QString& text)
{
    setFocus();
    if (text.isEmpty())
        return false;
    QTextCursor found = document()->find(text, textCursor());
    // Nothing after the selection, so the search wraps to the top. If the page holds a single
    // occurrence and it is already selected, it is found again and the result is still true.
    if (found.isNull())
        found = document()->find(text);
    if (found.isNull())
        return false;
    setTextCursor(found);
    return true;
}

void DiaryHtmlEditor::PrintPage(QPrinter& printer) const
{
    document()->print(&printer);
}

} // namespace almanest
