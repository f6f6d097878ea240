// The quick-reminder note dialog "快速提醒".
#include "ui/editor/QuickReminderNoteDialog.h"

#include "ui/widgets/OkCancelRow.h"
#include "ui/widgets/ToolBarImages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace almanest {

// A small dialog takes a note of several lines, and two functions wrap it. InputQuickRemindNote
// seeds the memo, runs the dialog and copies the text back on acceptance; QuickRemindNote calls it
// with an empty string and turns a cancel into nullopt, so an accepted empty note still comes back
// as a value.
TFrmQuickRemindInputNote::TFrmQuickRemindInputNote(QWidget* parent)
    : QDialog(parent), mmoNote_(new QPlainTextEdit(this)),
      btnOK_(new QPushButton(QStringLiteral("确定"), this)),
      btnCancel_(new QPushButton(QStringLiteral("取消"), this))
{
    setWindowTitle(QStringLiteral("快速提醒"));
    setWindowModality(Qt::WindowModal);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    btnOK_->setDefault(true);
    SetOkCancelGlyphs(btnOK_, btnCancel_);
    auto* buttons = NewOkCancelRow(btnOK_, btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请输入提醒内容："), this));
    layout->addWidget(mmoNote_);
    layout->addLayout(buttons);
    resize(360, 240);
    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

bool InputQuickRemindNote(QWidget* parent, QString& text)
{
    TFrmQuickRemindInputNote dialog(parent);
    dialog.mmoNote()->setPlainText(text);
    // Escape and the window's close button count as a rejection too, so they leave the caller's
    // text untouched.
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    text = dialog.mmoNote()->toPlainText();
    return true;
}

std::optional<QString> QuickRemindNote(QWidget* parent)
{
    QString text;
    if (!InputQuickRemindNote(parent, text)) {
        return std::nullopt;
    }
    return text;
}

} // namespace almanest
