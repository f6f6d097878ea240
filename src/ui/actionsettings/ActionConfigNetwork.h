// The settings dialogs of the weather report, network message and mail actions.
#pragma once

#include "actions/ActionServices.h"
#include "ui/actionsettings/ActionConfigDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace almanest {

// "网络天气预报设置": CityName and CityID.
class TFrmActCfg_Net_NetWeather final : public ActionConfigDialog {
    Q_OBJECT
public:
    // The city's code is looked up in `cityCodeFile` whenever the user changes the city.
    TFrmActCfg_Net_NetWeather(const std::string& params, std::string cityCodeFile, QWidget* owner = nullptr);
    std::string Params() const override;
    void accept() override;

private:
    std::string cityCodeFile_;
    QComboBox* cbbCityName_;
    QLabel* lblCityID_;
};

// "网络消息设置": Host and Msg.
class TFrmActCfg_Net_NetSend final : public ActionConfigDialog {
    Q_OBJECT
public:
    // The test button sends through `network`.
    TFrmActCfg_Net_NetSend(const std::string& params, INetworkActions& network, QWidget* owner = nullptr);
    std::string Params() const override;
    void accept() override;

private:
    bool CheckFields();
    void TestSend();

    INetworkActions& network_;
    QLineEdit* lbledtHost_;
    QPlainTextEdit* mmoMsg_;
};

// "邮件设置": Address, From, Subject, Body, SMTPHost and, with a login, SMTPLogin, SMTPAccount, SMTPPwd.
class TFrmActCfg_Net_Mail final : public ActionConfigDialog {
    Q_OBJECT
public:
    explicit TFrmActCfg_Net_Mail(const std::string& params, QWidget* owner = nullptr);
    std::string Params() const override;
    void accept() override;

private:
    bool CheckFields();
    void TestServer();

    QLineEdit* lbledtAddress_;
    QLineEdit* lbledtSubject_;
    QPlainTextEdit* mmoBody_;
    QLineEdit* lbledtFrom_;
    QLineEdit* lbledtSMTPHost_;
    QCheckBox* chkSMTP_;
    QLineEdit* lbledtSMTPAccount_;
    QLineEdit* lbledtSMTPPwd_;
};

} // namespace almanest
