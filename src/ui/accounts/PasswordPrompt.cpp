// The password prompt: a small window-modal dialog that asks for one password and compares it with the
// expected one; CheckPassword is the one call through which the program asks for a password.
#include "ui/accounts/PasswordPrompt.h"

#include "ui/widgets/MsnMsgForm.h"
#include "ui/widgets/SafeEdit.h"
#include "ui/widgets/ToolBarImages.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace almanest {

namespace {

// Asks for one password in a modal dialog and reports whether it matched. CheckPassword answers at
// once when nothing is expected or a matching prompt is open; otherwise it hands the expected text
// to a new TFrmInputPwd and runs it. The OK button compares through PasswordsMatch, and each way
// of closing goes through done, which clears both texts.
const QString kDefaultCaption = QStringLiteral("密码校验");

// The window title serves as the key, so prompts with different captions can be open side by side;
// a hidden prompt does not count.
TFrmInputPwd* FindOpenPrompt(const QString& caption)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* prompt = qobject_cast<TFrmInputPwd*>(widget);
        if (prompt && prompt->isVisible() && (caption.isEmpty() || prompt->windowTitle() == caption))
            return prompt;
    }
    return nullptr;
}

} // namespace

bool PasswordsMatch(const QString& typed, const QString& expected)
{
    QByteArray left = typed.toUtf8();
    QByteArray right = expected.toUtf8();
    const qsizetype length = std::max(left.size(), right.size());
    // The length is compared separately because the shorter text is padded with zeros below: "a"
    // and "a" plus a zero byte would otherwise pass as equal. For "ab" and "abc" this starts at 1,
    // and the loop runs three times.
    unsigned difference = left.size() == right.size() ? 0u : 1u;
    for (qsizetype i = 0; i < length; ++i) {
        const auto a = static_cast<unsigned char>(i < left.size() ? left[i] : 0);
        const auto b = static_cast<unsigned char>(i < right.size() ? right[i] : 0);
        // Differences are gathered with OR and the loop has no early exit, so the position of the
        // first mismatch does not show in the time taken.
        difference |= static_cast<unsigned>(a ^ b);
    }
    left.fill('\0');
    right.fill('\0');
    return difference == 0;
}

TFrmInputPwd::TFrmInputPwd(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint), lblCaption_(new QLabel(this)),
      edtPwd_(new TlkSafeEdit(this)), btnOK_(new QPushButton(QStringLiteral("确定"), this)),
      btnCancel_(new QPushButton(QStringLiteral("取消"), this))
{
    setWindowTitle(kDefaultCaption);
    SetOkCancelGlyphs(btnOK_, btnCancel_);
    // Window-modal: pop-ups and message windows stay usable while the prompt is open.
    setWindowModality(Qt::WindowModal);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
    setFixedSize(198, 97);

    lblCaption_->setTextFormat(Qt::PlainText);
    lblCaption_->setText(QStringLiteral("请输入密码："));
    lblCaption_->setGeometry(10, 8, 180, 16);
    edtPwd_->setGeometry(10, 28, 178, 22);
    edtPwd_->SetIsSafe(true);
    edtPwd_->SetPasswordMode(true);
    btnOK_->setGeometry(22, 62, 75, 25);
    btnCancel_->setGeometry(104, 62, 75, 25);
    btnOK_->setDefault(true);
    btnOK_->setAutoDefault(true);
    btnCancel_->setAutoDefault(false);
    connect(btnOK_, &QPushButton::clicked, this, &TFrmInputPwd::checkAndAccept);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    edtPwd_->setFocus();
}

TFrmInputPwd::~TFrmInputPwd()
{
    // Covers a dialog destroyed without done having run; the edit is a child widget and still
    // exists here.
    forgetPasswords();
}

void TFrmInputPwd::SetPrompt(const QString& prompt)
{
    lblCaption_->setText(prompt);
}

void TFrmInputPwd::checkAndAccept()
{
    if (PasswordsMatch(edtPwd_->Text(), expected_)) {
        // accept calls the virtual done, so the texts are cleared on success as well.
        accept();
        return;
    }
    MsnMsgError(QStringLiteral("密码错误！"));
    edtPwd_->selectAll();
    edtPwd_->setFocus();
}

void TFrmInputPwd::done(int result)
{
    // The expected text is gone after this, so SetExpected must be called again before the dialog
    // is run another time.
    forgetPasswords();
    QDialog::done(result);
}

void TFrmInputPwd::forgetPasswords()
{
    edtPwd_->ClearText();
    expected_.fill(QChar(u'\0'));
    expected_.clear();
}

bool CheckPassword(const QString& expected, const QString& prompt, const QString& caption, QWidget* owner)
{
    if (expected.isEmpty())
        return true;
    // exec runs a nested event loop, so this function can be entered again while the first prompt
    // waits. The second caller gets false, and the first still receives its own result.
    if (TFrmInputPwd* open = FindOpenPrompt(caption)) {
        open->show();
        open->raise();
        open->activateWindow();
        return false;
    }
    TFrmInputPwd dialog(owner);
    if (!prompt.isEmpty())
        dialog.SetPrompt(prompt);
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    dialog.SetExpected(expected);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace almanest
