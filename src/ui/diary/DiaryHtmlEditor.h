// The diary's rich-text editor: a text edit that holds one HTML page and offers the formatting and
// insertion commands of the diary page. Pictures are shown only from the folders it is told to trust.
#pragma once

#include <QColor>
#include <QStringList>
#include <QTextEdit>

class QPrinter;

namespace almanest {

class DiaryTextDocument;

class DiaryHtmlEditor : public QTextEdit {
    Q_OBJECT

public:
    explicit DiaryHtmlEditor(QWidget* parent = nullptr);

    // The page as the outer HTML of its body element; setting it (a body or a whole document) replaces the
    // document and clears the modified mark.
    QString Html() const;
    void SetHtml(const QString& html);
    // The page without markup.
    QString Text() const { return toPlainText(); }
    // "新 建": the blank page; nothing is saved.
    void New();

    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
    bool IsModified() const;
    void SetModified(bool modified);

    // The folders whose pictures the page may show (the diary's picture folder, the program's picture
    // folders). A picture anywhere else, or on the network, is not loaded.
    void SetTrustedFolders(const QStringList& folders);
    bool IsTrustedPicture(const QUrl& url) const;

    // Formatting of the selection (or of what is typed next).
    void ToggleBold();
    void ToggleItalic();
    void ToggleUnderline();
    void SetForeColor(const QColor& color);
    void SetBackColor(const QColor& color);
    void SetFontName(const QString& name);
    // The size item 1..7 ("七号".."一号"); any other item counts as 3.
    void SetFontSize(int item);
    static int FontSizePoints(int item);
    void SetAlignment(Qt::Alignment alignment);
    void ToggleOrderedList();
    void Indent(int steps);
    void RemoveFormat();
    void Unselect();
    void DeleteSelection();

    // Insertion at the selection, which it replaces.
    void InsertHtmlAtSelection(const QString& html);
    // Inserts the picture when the file exists in a trusted folder; false otherwise (nothing inserted).
    bool InsertImageFile(const QString& path);
    // A table with a border and empty cells; nothing for zero rows or columns.
    void InsertTable(int columns, int rows);
    void InsertHorizontalRule();
    void InsertText(const QString& text);
    // A link around the selection (the address itself shown when nothing is selected); only http, https and
    // mailto addresses are linked, false for any other (nothing inserted).
    bool InsertLink(const QString& address);
    static bool IsAllowedLink(const QUrl& url);
    // Selects the first occurrence of the text in the page; false when there is none.
    bool FindInPage(const QString& text);
    // Selects the next occurrence after the selection, going on from the start after the last one; false
    // when the page holds none.
    bool FindNext(const QString& text);

    // Prints the page on the printer (a print or a preview).
    void PrintPage(QPrinter& printer) const;

private:
    void MergeFormat(const QTextCharFormat& format);

    DiaryTextDocument* document_;
};

} // namespace almanest
