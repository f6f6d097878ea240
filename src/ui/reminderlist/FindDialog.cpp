// The reminder list's find dialog.
#include "ui/reminderlist/FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace almanest {

// Collects the search text, the options and the direction, and passes them on in the findNext
// signal without searching itself. The values are read from the widgets at each press, so changes
// made between two presses count for the next one. Whoever receives the signal does the search and
// has to deal with an empty text, which is sent too.
TFrmFind::TFrmFind(QWidget* owner)
    : QDialog(owner), edtText_(new QLineEdit(this)),
      chkMatchCase_(new QCheckBox(QStringLiteral("区分大小写"), this)),
      chkWholeWord_(new QCheckBox(QStringLiteral("全字匹配"), this)),
      rbUp_(new QRadioButton(QStringLiteral("向上"))), rbDown_(new QRadioButton(QStringLiteral("向下"))),
      btnFindNext_(new QPushButton(QStringLiteral("查找下一个"), this))
{
    setWindowTitle(QStringLiteral("查找"));
    rbDown_->setChecked(true);
    auto* direction = new QGroupBox(QStringLiteral("方向"), this);
    auto* directionLayout = new QHBoxLayout(direction);
    // The layout makes the group box the parent of both radio buttons, so ticking one unticks the
    // other.
    directionLayout->addWidget(rbUp_);
    directionLayout->addWidget(rbDown_);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    btnFindNext_->setDefault(true);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("查找内容："), this), 0, 0);
    layout->addWidget(edtText_, 0, 1, 1, 2);
    layout->addWidget(btnFindNext_, 0, 3);
    layout->addWidget(chkWholeWord_, 1, 0, 1, 2);
    layout->addWidget(direction, 1, 2, 2, 1);
    layout->addWidget(cancel, 1, 3);
    layout->addWidget(chkMatchCase_, 2, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(btnFindNext_, &QPushButton::clicked, this,
            [this] { emit findNext(FindText(), Options(), Down()); });
}

QString TFrmFind::FindText() const
{
    return edtText_->text();
}

FindOptions TFrmFind::Options() const
{
    // The values are matched by position, so their order has to follow the members of FindOptions.
    return {chkMatchCase_->isChecked(), chkWholeWord_->isChecked()};
}

bool TFrmFind::Down() const
{
    // One button is enough to read, since the two exclude each other and down is ticked at the
    // start.
    return rbDown_->isChecked();
}

} // namespace almanest
