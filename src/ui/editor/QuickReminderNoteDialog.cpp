// The quick-reminder note dialog "快速提醒".
#include "ui/editor/QuickReminderNoteDialog.h"

#include "ui/richtext/RichTextControls.h"
#include "ui/widgets/ImageList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace almanest {

namespace {

inline constexpr int kOkImage = 38;
inline constexpr int kCancelImage = 37;

} // namespace

TFrmQuickRemindInputNote::TFrmQuickRemindInputNote(QWidget* parent, const ImageList* toolBarImages)
    : QDialog(parent), mmoNote_(new QPlainTextEdit(this)),
      btnOK_(new QPushButton(QStringLiteral("确定"), this)),
      btnCancel_(new QPushButton(QStringLiteral("取消"), this))
{
    setWindowTitle(QStringLiteral("快速提醒"));
    setWindowModality(Qt::WindowModal);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    btnOK_->setDefault(true);
    if (toolBarImages != nullptr) {
        SetBitBtnGlyph(btnOK_, *toolBarImages, kOkImage);
        SetBitBtnGlyph(btnCancel_, *toolBarImages, kCancelImage);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请输入提醒内容："), this));
    layout->addWidget(mmoNote_);
    layout->addLayout(buttons);
    resize(360, 240);
    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

bool InputQuickRemindNote(QWidget* parent, QString& text, const ImageList* toolBarImages)
{
    TFrmQuickRemindInputNote dialog(parent, toolBarImages);
    dialog.mmoNote()->setPlainText(text);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    text = dialog.mmoNote()->toPlainText();
    return true;
}

std::optional<QString> QuickRemindNote(QWidget* parent, const ImageList* toolBarImages)
{
    QString text;
    if (!InputQuickRemindNote(parent, text, toolBarImages)) {
        return std::nullopt;
    }
    return text;
}

} // namespace almanest
