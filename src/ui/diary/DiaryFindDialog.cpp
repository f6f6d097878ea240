// The find window of the diary page.
#include "ui/diary/DiaryFindDialog.h"

#include "ui/diary/DiaryHtmlEditor.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace almanest {

// A thin window over the editor's own search: the button, also the default for Enter, runs
// FindNext, which moves the selection in the page and reports in the label here. The window keeps
// no search position; each search goes on from the page's current selection. It holds the editor
// by reference, so the editor must outlive it.
DiaryFindDialog::DiaryFindDialog(DiaryHtmlEditor& editor, QWidget* parent)
    : QDialog(parent), editor_(editor), text_(new QLineEdit(this)), result_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("查找"));
    text_->setObjectName(QStringLiteral("FindText"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("查找内容："), text_);
    form->addRow(result_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* next = buttons->addButton(QStringLiteral("查找下一个"), QDialogButtonBox::ActionRole);
    next->setObjectName(QStringLiteral("FindNext"));
    next->setDefault(true);
    buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    connect(next, &QPushButton::clicked, this, &DiaryFindDialog::FindNext);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

bool DiaryFindDialog::FindNext()
{
    const bool found = editor_.FindNext(text_->text());
    // A hit clears the message of an earlier miss. Empty search text counts as a miss, because the
    // editor returns false for it.
    result_->setText(found ? QString() : QStringLiteral("找不到“%1”。").arg(text_->text()));
    return found;
}

QString DiaryFindDialog::Result() const
{
    return result_->text();
}

} // namespace almanest
