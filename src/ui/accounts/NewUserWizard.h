// TFrmWizardNewUser, the new-user wizard of the first start: welcome, data folder and user name, then the
// password and its hint question; it creates the first account.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace almanest {

class TUserAccounts;

class TFrmWizardNewUser : public QDialog {
    Q_OBJECT

public:
    explicit TFrmWizardNewUser(TUserAccounts& accounts, QWidget* parent = nullptr);

    int PageIndex() const;
    // The name of the account created, empty until then.
    QString CreatedUser() const { return createdUser_; }
    QString CreatedFolder() const { return createdFolder_; }

    QLabel* lblCaption() const { return lblCaption_; }
    QLabel* lblComment() const { return lblComment_; }
    QLineEdit* edtPath() const { return edtPath_; }
    QLineEdit* edtUser() const { return edtUser_; }
    QLabel* lblPathNote() const { return lblPathNote_; }
    QCheckBox* chkNeedPwd() const { return chkNeedPwd_; }
    QLineEdit* edtPwd() const { return edtPwd_; }
    QLineEdit* edtPwdConfirm() const { return edtPwdConfirm_; }
    QCheckBox* chkAutoLogin() const { return chkAutoLogin_; }
    QCheckBox* chkPwdPrompt() const { return chkPwdPrompt_; }
    QComboBox* cbbPwdPrompt() const { return cbbPwdPrompt_; }
    QLineEdit* edtPwdPromptAnswer() const { return edtPwdPromptAnswer_; }
    QPushButton* btnPrev() const { return btnPrev_; }
    QPushButton* btnNext() const { return btnNext_; }
    QPushButton* btnCancel() const { return btnCancel_; }

    void btnNextClick();
    void btnPrevClick();
    // "取消": asks whether to leave the wizard; Yes closes it without an account.
    void btnCancelClick();
    void btnSelectPathClick();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* CreateWelcomePage();
    QWidget* CreateUserPage();
    QWidget* CreatePasswordPage();
    void GoToPage(int page);
    bool CheckUserPage();
    bool CheckPasswordPage();
    void CreateAccount(const std::string& password, bool autoLogin, bool prompt, const QString& question,
                       const QString& answer);
    void SetPromptEnabled(bool enabled);

    TUserAccounts& accounts_;
    QString createdUser_;
    QString createdFolder_;
    QLabel* lblCaption_;
    QLabel* lblComment_;
    QStackedWidget* pages_;
    QLineEdit* edtPath_ = nullptr;
    QToolButton* btnSelectPath_ = nullptr;
    QLineEdit* edtUser_ = nullptr;
    QLabel* lblPathNote_ = nullptr;
    QCheckBox* chkNeedPwd_ = nullptr;
    QLineEdit* edtPwd_ = nullptr;
    QLineEdit* edtPwdConfirm_ = nullptr;
    QCheckBox* chkAutoLogin_ = nullptr;
    QCheckBox* chkPwdPrompt_ = nullptr;
    QWidget* promptGroup_ = nullptr;
    QComboBox* cbbPwdPrompt_ = nullptr;
    QLineEdit* edtPwdPromptAnswer_ = nullptr;
    QPushButton* btnPrev_;
    QPushButton* btnNext_;
    QPushButton* btnCancel_;
    bool confirmedCancel_ = false;
};

// Shows the wizard modally; the name of the account created, or empty.
QString RunNewUserWizard(TUserAccounts& accounts, QWidget* owner = nullptr);

} // namespace almanest
