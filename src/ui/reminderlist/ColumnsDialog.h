// The column dialog ("项目设置"): which columns the reminder list shows, in which order and how wide.
#pragma once

#include "ui/reminderlist/ColumnsSetupModel.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class QSpinBox;

namespace almanest {

class TFrmColumnsSetup : public QDialog {
    Q_OBJECT

public:
    explicit TFrmColumnsSetup(QWidget* owner = nullptr);

    void Load(const StringList& listTitles);
    // The chosen ListTitles lines (valid after OK).
    StringList Result() const { return model_.Result(); }

    QListWidget* chklstColumns() const { return chklstColumns_; }
    QPushButton* btnMoveUp() const { return btnMoveUp_; }
    QPushButton* btnMoveDown() const { return btnMoveDown_; }
    QPushButton* btnDefault() const { return btnDefault_; }
    QSpinBox* seColumnWidth() const { return seColumnWidth_; }

private:
    void ShowLines(int select);
    void UpdateButtons();
    void Move(bool up);

    ColumnsSetupModel model_;
    bool showing_ = false;
    QListWidget* chklstColumns_;
    QPushButton* btnMoveUp_;
    QPushButton* btnMoveDown_;
    QPushButton* btnDefault_;
    QSpinBox* seColumnWidth_;
};

} // namespace almanest
