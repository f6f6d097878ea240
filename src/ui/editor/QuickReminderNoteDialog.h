// The quick-reminder note dialog "快速提醒": asks for the text of a quick reminder.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace almanest {

class TFrmQuickRemindInputNote : public QDialog {
    Q_OBJECT

public:
    explicit TFrmQuickRemindInputNote(QWidget* parent = nullptr);

    QPlainTextEdit* mmoNote() const { return mmoNote_; }
    QPushButton* btnOK() const { return btnOK_; }
    QPushButton* btnCancel() const { return btnCancel_; }

private:
    QPlainTextEdit* mmoNote_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
};

// Shows the dialog with `text` in the memo. On OK `text` becomes the memo's text and the result is true; on
// Cancel `text` stays as it was and the result is false.
bool InputQuickRemindNote(QWidget* parent, QString& text);

// The note of a quick reminder, starting empty; none when cancelled. Fits the list page's note asker.
std::optional<QString> QuickRemindNote(QWidget* parent);

} // namespace almanest
