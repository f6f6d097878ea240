// TFrmUserSetup, the account list "帐户设置" of a data folder: adding, editing and deleting accounts, each
// guarded by the account's password. Editing or deleting the logged-on account closes its data first.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace almanest {

class IUserSession;
class TUserAccounts;

class TFrmUserSetup : public QDialog {
    Q_OBJECT

public:
    // `dataFolder` ends with "/".
    TFrmUserSetup(TUserAccounts& accounts, IUserSession& session, QString dataFolder,
                  QWidget* parent = nullptr);

    QListWidget* lstUser() const { return lstUser_; }
    QPushButton* btnAdd() const { return btnAdd_; }
    QPushButton* btnEdit() const { return btnEdit_; }
    QPushButton* btnDelete() const { return btnDelete_; }
    QPushButton* btnClose() const { return btnClose_; }

    // True after the logged-on account was deleted: the caller logs off.
    bool LogOffRequested() const { return logOffRequested_; }

    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();

private:
    void ListAccounts();
    void SelectionChanged();
    // The selected name, after its password was confirmed; empty when there is none or it was refused.
    QString ConfirmedSelection();
    void EditLoggedOnAccount(const QString& name);
    void DeleteLoggedOnAccount(const QString& name);
    // Opens the logged-on user's data again after it was closed for a change.
    void ReopenUserData(const QString& name);

    TUserAccounts& accounts_;
    IUserSession& session_;
    QString dataFolder_;
    QListWidget* lstUser_;
    QPushButton* btnAdd_;
    QPushButton* btnEdit_;
    QPushButton* btnDelete_;
    QPushButton* btnClose_;
    bool logOffRequested_ = false;
};

// Shows the account list of the data folder; true when it was closed with "关闭(&C)". Logs off afterwards
// when the logged-on account was deleted.
bool ShowUserSetup(TUserAccounts& accounts, IUserSession& session, const QString& dataFolder,
                   QWidget* owner = nullptr);

} // namespace almanest
