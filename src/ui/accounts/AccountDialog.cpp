// The add and edit account dialog.
#include "ui/accounts/AccountDialog.h"

#include "foundation/settings/AppPaths.h"
#include "foundation/text/LibraryError.h"
#include "store/accounts/UserAccounts.h"
#include "ui/services/PlainMessage.h"
#include "ui/widgets/OkCancelRow.h"
#include "ui/widgets/SafeEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace almanest {

namespace {

// Creates or edits a user account in one dialog with two modes. The two functions at the end run
// it and return the final user name, or an empty string on cancel. For editing, the user's file is
// read first and copied into the fields. OK checks the input step by step and saves through
// TUserAccounts; the dialog closes as accepted only after the save succeeded.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Shows the message first and moves the focus afterwards, so that the user returns to the field to
// correct. The dialog stays open.
void Complain(QWidget* owner, const QString& text, QWidget* field)
{
    ShowPlainMessage(owner, text);
    field->setFocus();
}

} // namespace

TFrmNewUser::TFrmNewUser(TUserAccounts& accounts, Mode mode, QString dataFolder, QString oldName,
                         QWidget* parent)
    : QDialog(parent), accounts_(accounts), mode_(mode), dataFolder_(std::move(dataFolder)),
      oldName_(std::move(oldName)), edtUser_(new QLineEdit(this)), edtPwd_(new TlkSafeEdit(this)),
      edtPwdConfirm_(new TlkSafeEdit(this)),
      chkAutoLogin_(new QCheckBox(QStringLiteral("保存密码并自动登录"), this)),
      chkPwdPrompt_(new QCheckBox(QStringLiteral("需要密码提示问题"), this)), promptRows_(new QWidget(this)),
      cbbPwdPrompt_(new QComboBox(promptRows_)), edtPwdPromptAnswer_(new QLineEdit(promptRows_)),
      btnOK_(new QPushButton(QStringLiteral("确定"), this))
{
    setWindowTitle(QStringLiteral("Almanest"));
    setWindowModality(Qt::WindowModal);
    const bool editing = mode_ == Mode::Edit;
    auto* header =
        new QLabel(editing ? QStringLiteral("<b>修改用户</b><br>修改用户设置")
                           : QStringLiteral("<b>新建用户</b><br>请选择输入用户名及密码，建议选择密码提示"),
                   this);
    header->setStyleSheet(QStringLiteral("background:white; padding:8px;"));
    // The question may be typed freely; no ready-made ones are added here.
    cbbPwdPrompt_->setEditable(true);
    edtPwd_->SetPasswordMode(true);
    edtPwdConfirm_->SetPasswordMode(true);

    auto* group = new QGroupBox(QStringLiteral("用户信息"), this);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("用户名："), edtUser_);
    form->addRow(QStringLiteral("登录密码："), edtPwd_);
    form->addRow(QStringLiteral("密码确认："), edtPwdConfirm_);
    form->addRow(chkAutoLogin_);
    form->addRow(chkPwdPrompt_);
    // Both prompt rows sit in one widget, so a single setVisible shows or hides them together.
    auto* promptForm = new QFormLayout(promptRows_);
    promptForm->setContentsMargins(0, 0, 0, 0);
    promptForm->addRow(QStringLiteral("提示问题："), cbbPwdPrompt_);
    promptForm->addRow(QStringLiteral("问题答案："), edtPwdPromptAnswer_);
    form->addRow(promptRows_);
    // Matches the unticked box. The toggled signal comes only on a change, so the two have to
    // agree from the start.
    promptRows_->setVisible(false);

    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = NewOkCancelRow(btnOK_, cancel);
    btnOK_->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // Ties the dialog to its size hint: it grows and shrinks with the prompt rows, and the user
    // can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(chkPwdPrompt_, &QCheckBox::toggled, this, &TFrmNewUser::SetPromptShown);
    connect(btnOK_, &QPushButton::clicked, this, &TFrmNewUser::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmNewUser::SetPromptShown(bool shown)
{
    promptRows_->setVisible(shown);
}

// Fills the fields from the lines of the user's file; the name comes from oldName_ instead. A box
// is ticked only by the value "1", so a different value leaves it off. Ticking the prompt box also
// shows its rows through the signal connected in the constructor.
void TFrmNewUser::LoadAccount(const StringList& lines)
{
    edtUser_->setText(oldName_);
    chkAutoLogin_->setChecked(UserFileValue(lines, "isAutoLogin") == "1");
    chkPwdPrompt_->setChecked(UserFileValue(lines, "isPwdPrompt") == "1");
    edtPwd_->SetText(Q(UserFileValue(lines, "Pwd")));
    // The confirmation is filled as well, so that OK passes the comparison when the password is
    // left unchanged.
    edtPwdConfirm_->SetText(Q(UserFileValue(lines, "Pwd")));
    cbbPwdPrompt_->setEditText(Q(UserFileValue(lines, "PwdPrompt")));
    edtPwdPromptAnswer_->setText(Q(UserFileValue(lines, "PwdPromptAnswer")));
}

// Compares exactly, including case: "Anna" does not clash with "anna".
bool TFrmNewUser::NameTaken(const QString& name) const
{
    StringList users;
    ListUsers(dataFolder_.toStdString(), users);
    for (const auto& line : users) {
        if (Q(line.Text) == name)
            return true;
    }
    return false;
}

// The checks run in a fixed order, and the first that fails names its problem and ends the
// attempt. Nothing is stored before all of them have passed.
void TFrmNewUser::btnOKClick()
{
    const QString name = edtUser_->text().trimmed();
    edtUser_->setText(name);
    // The trimmed text goes back into the field, so the comparison, the account and the user's
    // view agree: " ab " becomes "ab".
    edtPwd_->SetText(edtPwd_->Text().trimmed());
    edtPwdConfirm_->SetText(edtPwdConfirm_->Text().trimmed());
    if (name.isEmpty())
        return Complain(this, QStringLiteral("请选择用户！"), edtUser_);
    if (const std::string problem = CheckUserName(name.toStdString()); !problem.empty())
        return Complain(this, Q(problem), edtUser_);
    if (edtPwd_->Text() != edtPwdConfirm_->Text())
        return Complain(this, QStringLiteral("确认密码与新密码不一致，请重新输入！"), edtPwdConfirm_);
    TUserAccount account;
    account.Password = edtPwd_->Text().toStdString();
    account.AutoLogin = chkAutoLogin_->isChecked();
    account.PwdPrompt = chkPwdPrompt_->isChecked();
    // Question and answer are required only with the box ticked. Otherwise the hidden fields are
    // not checked, and Prompt and Answer keep the defaults of TUserAccount.
    if (account.PwdPrompt) {
        cbbPwdPrompt_->setEditText(cbbPwdPrompt_->currentText().trimmed());
        edtPwdPromptAnswer_->setText(edtPwdPromptAnswer_->text().trimmed());
        if (cbbPwdPrompt_->currentText().isEmpty())
            return Complain(this, QStringLiteral("密码提示问题不能为空！"), cbbPwdPrompt_);
        if (edtPwdPromptAnswer_->text().isEmpty())
            return Complain(this, QStringLiteral("密码提示答案不能为空！"), edtPwdPromptAnswer_);
        account.Prompt = cbbPwdPrompt_->currentText().toStdString();
        account.Answer = edtPwdPromptAnswer_->text().toStdString();
    }
    // An edited account that keeps its name would find itself in the list and be refused, so the
    // check runs only for a new or changed name. Changing "Anna" to "Bob" is checked; saving
    // "Anna" as "Anna" is not.
    const bool renaming = mode_ == Mode::Edit && name != oldName_;
    if ((mode_ == Mode::New || renaming) && NameTaken(name))
        return Complain(this, QStringLiteral("该用户名已经存在，请重新输入其它名称！"), edtUser_);
    bool saved = false;
    try {
        // In edit mode RenameUser is called even when the name stays the same, as it also carries
        // the changed password and options.
        saved = mode_ == Mode::New
                    ? accounts_.CreateUser(name.toStdString(), dataFolder_.toStdString(), account)
                    : accounts_.RenameUser(oldName_.toStdString(), name.toStdString(),
                                           dataFolder_.toStdString(), account);
    } catch (const std::exception& error) {
        // The exception ends here: saved is still false, so the user gets the same message as
        // after a plain refusal, and the details go to the log.
        WriteLog(std::string("Save account failed: ") + error.what(), llError);
    }
    if (!saved) {
        ShowPlainMessage(this, mode_ == Mode::New ? QStringLiteral("新建用户失败！")
                                                  : QStringLiteral("修改用户失败！"));
        // The dialog stays open with everything typed, so the user can try again or cancel.
        return;
    }
    accept();
}

QString NewUserAccount(TUserAccounts& accounts, const QString& dataFolder, QWidget* owner)
{
    TFrmNewUser dialog(accounts, TFrmNewUser::Mode::New, dataFolder, {}, owner);
    // Reads the name back from the field, where OK has left it trimmed.
    return dialog.exec() == QDialog::Accepted ? dialog.edtUser()->text() : QString();
}

QString EditUserAccount(TUserAccounts& accounts, const QString& dataFolder, const QString& userName,
                        QWidget* owner)
{
    StringList lines;
    try {
        // Folder and name are joined as they stand, so dataFolder has to end with a separator:
        // "data/" and "Anna" give "data/Anna".
        LoadUserFile((dataFolder + userName).toStdString(), lines);
    } catch (const std::exception&) {
        // Drops lines read before the failure. An unreadable file then counts as an empty one, and
        // both end in the ElkError below, which the caller has to handle.
        lines.Clear();
    }
    if (lines.Empty())
        throw ElkError("无效的用户名！");
    TFrmNewUser dialog(accounts, TFrmNewUser::Mode::Edit, dataFolder, userName, owner);
    // Has to come before exec, which returns only when the dialog is closed.
    dialog.LoadAccount(lines);
    return dialog.exec() == QDialog::Accepted ? dialog.edtUser()->text() : QString();
}

} // namespace almanest
