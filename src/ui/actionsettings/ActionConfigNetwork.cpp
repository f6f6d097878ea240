// The settings dialogs of the weather report, network message and mail actions.
#include "ui/actionsettings/ActionConfigNetwork.h"

#include "foundation/net/MailAndNetTime.h"
#include "foundation/text/StringRoutines.h"
#include "weather/WeatherCityCode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace almanest {
namespace {

// Fills the fields of three dialogs from a params string and builds the string again from them.
// The constructors read their keys through Value, which fixes the separator, and set the fields
// after the layout is done. Params() starts from an empty string, so a key that the dialog does
// not write is dropped. accept() checks the fields first and calls the base class only when they
// pass, so a refused dialog stays open. Text is converted with FromUtf8 on the way in and Utf8 on
// the way out.
std::string Value(const std::string& params, std::string_view name)
{
    return GetStrValue(params, name, kActionParamsSeparator);
}

// The object name lets the edit be found with findChild; the dialogs here offer no accessors for
// their fields.
QLineEdit* NamedEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromUtf8(name));
    return edit;
}

QPlainTextEdit* NamedMemo(const char* name, QWidget* parent)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromUtf8(name));
    memo->setMinimumSize(320, 90);
    return memo;
}

} // namespace

TFrmActCfg_Net_NetWeather::TFrmActCfg_Net_NetWeather(const std::string& params, std::string cityCodeFile,
                                                     QWidget* owner)
    : ActionConfigDialog(QStringLiteral("网络天气预报设置"), owner), cityCodeFile_(std::move(cityCodeFile)),
      cbbCityName_(new QComboBox(this)), lblCityID_(new QLabel(this))
{
    cbbCityName_->setObjectName(QStringLiteral("cbbCityName"));
    lblCityID_->setObjectName(QStringLiteral("lblCityID"));
    cbbCityName_->setEditable(true);
    // An editable combo box completes typed text inline by default. That would change the name to
    // one of the listed cities while the user is typing, and the code would be looked up for the
    // wrong text.
    cbbCityName_->setCompleter(nullptr);
    // Pressing Enter on a typed city keeps it in the edit field without adding it to the list.
    cbbCityName_->setInsertPolicy(QComboBox::NoInsert);
    cbbCityName_->addItems(
        {QStringLiteral("北京"), QStringLiteral("上海"), QStringLiteral("广州"), QStringLiteral("深圳")});
    Body()->addWidget(new QLabel(QStringLiteral("请选择或输入您想查询天气的城市名称："), this));
    Body()->addWidget(cbbCityName_);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(QStringLiteral("城市代码："), this));
    codeRow->addWidget(lblCityID_);
    codeRow->addStretch();
    Body()->addLayout(codeRow);
    Body()->addWidget(new QLabel(QStringLiteral("注：输入城市名称程序会自动帮你查出城市代码！\n"
                                                "    本程序支持8321个国内外城市的天气预报。"),
                                 this));
    FinishLayout();

    // Replaces the first city, which the box shows by itself once items are added; otherwise it
    // would appear as the chosen city without belonging to the params.
    cbbCityName_->setEditText(FromUtf8(Value(params, "CityName")));
    // The saved code is shown as stored and is not looked up again, so opening the dialog and
    // pressing OK keeps it even if the city file has changed.
    lblCityID_->setText(FromUtf8(Value(params, "CityID")));
    // Connected after loading: only the user's changes look the code up.
    connect(cbbCityName_, &QComboBox::editTextChanged, this, [this](const QString& city) {
        // Runs on every change of the text, both typing and picking from the list. The label thus
        // always belongs to the current text, and an unfinished name replaces the earlier code
        // with whatever the lookup gives for it.
        lblCityID_->setText(FromUtf8(CityNameToID(Utf8(city), cityCodeFile_)));
    });
}

void TFrmActCfg_Net_NetWeather::accept()
{
    // The user cannot edit the label, so a blank code means that the lookup found nothing for the
    // city. Both values are required because Params() writes both.
    if (IsBlankText(lblCityID_->text()) || IsBlankText(cbbCityName_->currentText())) {
        Refuse(cbbCityName_, QStringLiteral("无此城市代码！"));
        return;
    }
    ActionConfigDialog::accept();
}

std::string TFrmActCfg_Net_NetWeather::Params() const
{
    const std::string params = SetStrValue("", "CityName", Utf8(cbbCityName_->currentText()));
    return SetStrValue(params, "CityID", Utf8(lblCityID_->text()));
}

// The dialog keeps a reference to `network`, not a copy, so that object must outlive the dialog.
TFrmActCfg_Net_NetSend::TFrmActCfg_Net_NetSend(const std::string& params, INetworkActions& network,
                                               QWidget* owner)
    : ActionConfigDialog(QStringLiteral("网络消息设置"), owner), network_(network),
      lbledtHost_(NamedEdit("lbledtHost", this)), mmoMsg_(NamedMemo("mmoMsg", this))
{
    QPushButton* btnTest = AddTestButton();
    Body()->addWidget(new QLabel(QStringLiteral("请输入IP地址或名称（目的计算机）："), this));
    Body()->addWidget(lbledtHost_);
    Body()->addWidget(new QLabel(QStringLiteral("消息内容："), this));
    Body()->addWidget(mmoMsg_);
    FinishLayout();
    connect(btnTest, &QPushButton::clicked, this, &TFrmActCfg_Net_NetSend::TestSend);

    lbledtHost_->setText(FromUtf8(Value(params, "Host")));
    mmoMsg_->setPlainText(FromUtf8(Value(params, "Msg")));
}

// Stops at the first blank field, so with both blank only the host is reported. What Refuse
// returns is passed on as the result, and both accept() and TestSend rely on it being false.
bool TFrmActCfg_Net_NetSend::CheckFields()
{
    if (IsBlankText(lbledtHost_->text()))
        return Refuse(lbledtHost_, QStringLiteral("请输入IP地址或计算机名称！"));
    if (IsBlankText(mmoMsg_->toPlainText()))
        return Refuse(mmoMsg_, QStringLiteral("请输入网络消息内容！"));
    return true;
}

void TFrmActCfg_Net_NetSend::TestSend()
{
    // Sends a real message with the current texts, whether or not the dialog is later confirmed.
    if (CheckFields())
        network_.SendNetMessage(Utf8(lbledtHost_->text()), Utf8(mmoMsg_->toPlainText()));
}

void TFrmActCfg_Net_NetSend::accept()
{
    if (CheckFields())
        ActionConfigDialog::accept();
}

std::string TFrmActCfg_Net_NetSend::Params() const
{
    // The texts are written as typed; the blank test in CheckFields does not trim them.
    const std::string params = SetStrValue("", "Host", Utf8(lbledtHost_->text()));
    return SetStrValue(params, "Msg", Utf8(mmoMsg_->toPlainText()));
}

TFrmActCfg_Net_Mail::TFrmActCfg_Net_Mail(const std::string& params, QWidget* owner)
    : ActionConfigDialog(QStringLiteral("邮件设置"), owner), lbledtAddress_(NamedEdit("lbledtAddress", this)),
      lbledtSubject_(NamedEdit("lbledtSubject", this)), mmoBody_(NamedMemo("mmoBody", this)),
      lbledtFrom_(NamedEdit("lbledtFrom", this)), lbledtSMTPHost_(NamedEdit("lbledtSMTPHost", this)),
      chkSMTP_(new QCheckBox(QStringLiteral("SMTP服务器需要验证"), this)),
      lbledtSMTPAccount_(NamedEdit("lbledtSMTPAccount", this)),
      lbledtSMTPPwd_(NamedEdit("lbledtSMTPPwd", this))
{
    chkSMTP_->setObjectName(QStringLiteral("chkSMTP"));
    lbledtSMTPPwd_->setEchoMode(QLineEdit::Password);
    mmoBody_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* GroupBox1 = new QGroupBox(QStringLiteral("邮件信息"), this);
    auto* mailForm = new QFormLayout(GroupBox1);
    mailForm->addRow(QStringLiteral("邮件地址："), lbledtAddress_);
    mailForm->addRow(QStringLiteral("主  题："), lbledtSubject_);
    mailForm->addRow(new QLabel(QStringLiteral("邮件内容："), GroupBox1));
    mailForm->addRow(mmoBody_);
    auto* GroupBox2 = new QGroupBox(QStringLiteral("其它信息"), this);
    auto* serverForm = new QFormLayout(GroupBox2);
    serverForm->addRow(QStringLiteral("来自："), lbledtFrom_);
    serverForm->addRow(QStringLiteral("SMTP服务器："), lbledtSMTPHost_);
    serverForm->addRow(chkSMTP_);
    serverForm->addRow(QStringLiteral("用户名："), lbledtSMTPAccount_);
    serverForm->addRow(QStringLiteral("密码："), lbledtSMTPPwd_);
    Body()->addWidget(GroupBox1);
    Body()->addWidget(GroupBox2);
    QPushButton* btnTest = AddTestButton();
    FinishLayout();

    // Handles later clicks on the check box. The starting state of the two login fields is set at
    // the end of the constructor.
    connect(chkSMTP_, &QCheckBox::toggled, this, [this](bool login) {
        lbledtSMTPAccount_->setEnabled(login);
        lbledtSMTPPwd_->setEnabled(login);
    });
    connect(btnTest, &QPushButton::clicked, this, &TFrmActCfg_Net_Mail::TestServer);

    lbledtAddress_->setText(FromUtf8(Value(params, "Address")));
    lbledtFrom_->setText(FromUtf8(Value(params, "From")));
    lbledtSubject_->setText(FromUtf8(Value(params, "Subject")));
    mmoBody_->setPlainText(FromUtf8(Value(params, "Body")));
    lbledtSMTPHost_->setText(FromUtf8(Value(params, "SMTPHost")));
    // Account and password are filled in even when the login is off; they are then merely
    // disabled.
    lbledtSMTPAccount_->setText(FromUtf8(Value(params, "SMTPAccount")));
    lbledtSMTPPwd_->setText(FromUtf8(Value(params, "SMTPPwd")));
    // Only the exact text "1" counts as on, which is what Params() writes. A missing key, "0" or
    // "true" leaves the login off.
    const bool login = Value(params, "SMTPLogin") == "1";
    chkSMTP_->setChecked(login);
    // Set directly because toggled is sent only on a change. With login false the new box is
    // already unchecked, setChecked(false) sends nothing, and both fields would stay enabled.
    lbledtSMTPAccount_->setEnabled(login);
    lbledtSMTPPwd_->setEnabled(login);
}

// Checks in a fixed order and reports the first blank field: address, body, sender, server. The
// subject may stay empty, and the login fields are not part of the check.
bool TFrmActCfg_Net_Mail::CheckFields()
{
    if (IsBlankText(lbledtAddress_->text()))
        return Refuse(lbledtAddress_, QStringLiteral("请输入邮件地址！"));
    if (IsBlankText(mmoBody_->toPlainText()))
        return Refuse(mmoBody_, QStringLiteral("请输入邮件内容！"));
    if (IsBlankText(lbledtFrom_->text()))
        return Refuse(lbledtFrom_, QStringLiteral("请输入您自己的邮件地址！"));
    if (IsBlankText(lbledtSMTPHost_->text()))
        return Refuse(lbledtSMTPHost_, QStringLiteral("请输入发送邮件的SMTP服务器地址！"));
    return true;
}

void TFrmActCfg_Net_Mail::TestServer()
{
    CheckFields();
    // Uses the fields as they stand, not the saved params. Account and password are passed even
    // with the box unchecked, next to the flag that says whether a login is wanted. The call
    // returns its result directly, so the dialog waits for it.
    const bool passed = TestSMTP(Utf8(lbledtSMTPHost_->text()), chkSMTP_->isChecked(),
                                 Utf8(lbledtSMTPAccount_->text()), Utf8(lbledtSMTPPwd_->text()));
    ShowInformation(this, passed ? QStringLiteral("测试成功！") : QStringLiteral("测试失败！"));
}

void TFrmActCfg_Net_Mail::accept()
{
    // Without this check an incomplete mail setting could be confirmed, since Params() writes
    // blank fields as they are.
    if (CheckFields())
        ActionConfigDialog::accept();
}

std::string TFrmActCfg_Net_Mail::Params() const
{
    std::string params = SetStrValue("", "Address", Utf8(lbledtAddress_->text()));
    params = SetStrValue(params, "From", Utf8(lbledtFrom_->text()));
    params = SetStrValue(params, "Subject", Utf8(lbledtSubject_->text()));
    params = SetStrValue(params, "Body", Utf8(mmoBody_->toPlainText()));
    params = SetStrValue(params, "SMTPHost", Utf8(lbledtSMTPHost_->text()));
    // Without a login the three SMTP login keys are left out. Text still standing in the disabled
    // fields is therefore dropped on OK, and the missing SMTPLogin makes the box start unchecked
    // next time.
    if (!chkSMTP_->isChecked())
        return params;
    // Written as the number 1 to match the comparison with "1" in the constructor; the two must be
    // changed together.
    params = SetStrIntValue(params, "SMTPLogin", 1);
    params = SetStrValue(params, "SMTPAccount", Utf8(lbledtSMTPAccount_->text()));
    return SetStrValue(params, "SMTPPwd", Utf8(lbledtSMTPPwd_->text()));
}

} // namespace almanest
