// The common frame of the action kinds' settings dialogs.
#include "ui/actionsettings/ActionConfigDialog.h"

#include "ui/services/MessageBoxService.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace almanest {

ActionConfigDialog::ActionConfigDialog(const QString& caption, QWidget* owner)
    : QDialog(owner), body_(new QVBoxLayout), buttonRow_(new QHBoxLayout),
      btnOK_(new QPushButton(QStringLiteral("确定"), this)),
      btnCancel_(new QPushButton(QStringLiteral("取消"), this))
{
    setWindowTitle(caption);
    setWindowModality(Qt::WindowModal);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnOK_->setDefault(true);
    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(body_);
    buttonRow_->addStretch();
    buttonRow_->addWidget(btnOK_);
    buttonRow_->addWidget(btnCancel_);
    outer->addLayout(buttonRow_);
}

bool ActionConfigDialog::Run(std::string& params)
{
    if (exec() != QDialog::Accepted)
        return false;
    params = Params();
    return true;
}

void ActionConfigDialog::AddLeftButton(QPushButton* button)
{
    buttonRow_->insertWidget(0, button);
}

void ActionConfigDialog::FinishLayout()
{
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

bool ActionConfigDialog::Refuse(QWidget* field, const QString& message)
{
    ShowInformation(this, message);
    field->setFocus();
    return false;
}

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

bool IsBlankText(const QString& text)
{
    return text.trimmed().isEmpty();
}

void ShowInformation(QWidget* owner, const QString& text)
{
    MessageRequest request;
    request.owner = owner;
    request.title = QStringLiteral("提示");
    request.text = text;
    request.icon = QMessageBox::Information;
    MessageBoxes().show(request);
}

} // namespace almanest
