// TFrmUserLogin, the login dialog: the data folder, the user of that folder and the user's password, with
// links to a new account and to the password hint.
#pragma once

#include "foundation/text/StringList.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace almanest {

class TLoginChoice;
class TUserAccounts;
class TlkSafeEdit;

class TFrmUserLogin : public QDialog {
    Q_OBJECT

public:
    // Fills the folders (the known ones, the last one selected) and their users.
    explicit TFrmUserLogin(TUserAccounts& accounts, QWidget* parent = nullptr);
    // Stores the list of data folders (folders without users are dropped).
    ~TFrmUserLogin() override;

    QString FolderText() const;
    QString UserText() const;
    const StringList& AccountLines() const { return accountLines_; }
    // The selected account logs in without the dialog.
    bool IsAutoLogin() const;

    // Runs the folder and user changes once.
    void PrepareSelection();

    QComboBox* cbbUserPath() const { return cbbUserPath_; }
    QComboBox* cbbUser() const { return cbbUser_; }
    TlkSafeEdit* edtPwd() const { return edtPwd_; }
    QCheckBox* chkAutoLogin() const { return chkAutoLogin_; }
    QLabel* lblNewUser() const { return lblNewUser_; }
    QLabel* lblPwdPrompt() const { return lblPwdPrompt_; }
    QPushButton* btnOK() const { return btnOK_; }
    QPushButton* btnCancel() const { return btnCancel_; }
    QToolButton* btnSelectPath() const { return btnSelectPath_; }

    // "确定": checks folder, user and password; on the right password remembers the login and closes.
    void btnOKClick();
    void btnSelectPathClick();
    void lblNewUserClick();
    void lblPwdPromptClick();

private:
    // Whether a data folder (and a user) is chosen; otherwise says so and focuses the box.
    bool FolderChosen();
    bool FolderAndUserChosen();
    void LoadFolders(const TLoginChoice& choice);
    void LoadUsers();
    void LoadAccount();
    void FolderChanged();
    void UserChanged();
    QString FolderWithSlash() const;
    void SelectFolderItem(const QString& folder);

    TUserAccounts& accounts_;
    StringList accountLines_;
    QComboBox* cbbUserPath_;
    QComboBox* cbbUser_;
    TlkSafeEdit* edtPwd_;
    QLabel* lblNewUser_;
    QLabel* lblPwdPrompt_;
    QCheckBox* chkAutoLogin_;
    QToolButton* btnSelectPath_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
};

} // namespace almanest
