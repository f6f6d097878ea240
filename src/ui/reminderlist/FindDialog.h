// The find dialog of the reminder list: a text, match case, whole word and the direction; each press of
// "查找下一个" asks its owner to find the next matching caption. It stays open (modeless).
#pragma once

#include "foundation/text/FindTextMatch.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace almanest {

class TFrmFind : public QDialog {
    Q_OBJECT

public:
    explicit TFrmFind(QWidget* owner = nullptr);

    QString FindText() const;
    FindOptions Options() const;
    bool Down() const;

    QLineEdit* edtText() const { return edtText_; }
    QCheckBox* chkMatchCase() const { return chkMatchCase_; }
    QCheckBox* chkWholeWord() const { return chkWholeWord_; }
    QRadioButton* rbUp() const { return rbUp_; }
    QPushButton* btnFindNext() const { return btnFindNext_; }

signals:
    void findNext(const QString& text, almanest::FindOptions options, bool down);

private:
    QLineEdit* edtText_;
    QCheckBox* chkMatchCase_;
    QCheckBox* chkWholeWord_;
    QRadioButton* rbUp_;
    QRadioButton* rbDown_;
    QPushButton* btnFindNext_;
};

} // namespace almanest
