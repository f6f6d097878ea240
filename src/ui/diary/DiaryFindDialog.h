// "当前查找": a small find window beside the diary page that finds a text in the page, one occurrence after
// the other.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace almanest {

class DiaryHtmlEditor;

class DiaryFindDialog : public QDialog {
    Q_OBJECT

public:
    DiaryFindDialog(DiaryHtmlEditor& editor, QWidget* parent);

    QLineEdit& FindText() const { return *text_; }
    // Selects the next occurrence in the page; when there is none, the window says so.
    bool FindNext();
    QString Result() const;

private:
    DiaryHtmlEditor& editor_;
    QLineEdit* text_;
    QLabel* result_;
};

} // namespace almanest
