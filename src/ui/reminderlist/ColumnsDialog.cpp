// The column dialog.
#include "ui/reminderlist/ColumnsDialog.h"

#include "ui/widgets/OkCancelRow.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace almanest {

// Lets the user tick, order and size the columns, with the model holding the state and the list
// widget only mirroring it. Ticks and width edits go straight to the model, while moves and the
// defaults change the model first and then rebuild the list through ShowLines. The showing_ flag
// is shared by the slots, so that a rebuild is not taken for user input. The list stays empty
// until Load is called.
TFrmColumnsSetup::TFrmColumnsSetup(QWidget* owner)
    : QDialog(owner), chklstColumns_(new QListWidget(this)),
      btnMoveUp_(new QPushButton(QStringLiteral("向上移动"), this)),
      btnMoveDown_(new QPushButton(QStringLiteral("向下移动"), this)),
      btnDefault_(new QPushButton(QStringLiteral("默认设置"), this)), seColumnWidth_(new QSpinBox(this))
{
    setWindowTitle(QStringLiteral("项目设置"));
    setWindowModality(Qt::WindowModal);
    seColumnWidth_->setRange(20, 500);
    seColumnWidth_->setValue(100);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    ok->setDefault(true);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请选择提醒列表中要显示的栏目及顺序："), this), 0, 0, 1, 2);
    layout->addWidget(chklstColumns_, 1, 0, 6, 1);
    layout->addWidget(btnMoveUp_, 1, 1);
    layout->addWidget(btnMoveDown_, 2, 1);
    layout->addWidget(btnDefault_, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("栏宽："), this), 4, 1);
    layout->addWidget(seColumnWidth_, 5, 1);
    auto* buttons = NewOkCancelRow(ok, cancel);
    layout->addLayout(buttons, 7, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnMoveUp_, &QPushButton::clicked, this, [this] { Move(true); });
    connect(btnMoveDown_, &QPushButton::clicked, this, [this] { Move(false); });
    connect(btnDefault_, &QPushButton::clicked, this, [this] {
        model_.LoadDefaults();
        ShowLines(-1);
    });
    connect(chklstColumns_, &QListWidget::currentRowChanged, this, [this](int row) {
        UpdateButtons();
        if (!showing_ && row >= 0) {
            // Setting the value fires the spin box's slot below, which hands the width to the
            // model for this same row, as the current row has already changed.
            seColumnWidth_->setValue(model_.Width(row));
        }
    });
    connect(chklstColumns_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!showing_) {
            model_.SetChecked(chklstColumns_->row(item), item->checkState() == Qt::Checked);
        }
    });
    connect(seColumnWidth_, &QSpinBox::valueChanged, this, [this](int width) {
        const int row = chklstColumns_->currentRow();
        if (!showing_ && row >= 0) {
            model_.SetWidth(row, width);
        }
    });
}

void TFrmColumnsSetup::Load(const StringList& listTitles)
{
    model_.Load(listTitles);
    ShowLines(-1);
}

void TFrmColumnsSetup::ShowLines(int select)
{
    // Clearing, ticking and selecting all emit the list's signals; without the flag the slots
    // would write to the model while it is being read here.
    showing_ = true;
    chklstColumns_->clear();
    for (const auto& line : model_.Lines()) {
        auto* item = new QListWidgetItem(QString::fromStdString(line.Caption), chklstColumns_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(line.Checked ? Qt::Checked : Qt::Unchecked);
    }
    // A select of -1 leaves no current row. The flag is still set, so the spin box keeps its
    // value, which suits a move because the same column stays selected.
    chklstColumns_->setCurrentRow(select);
    showing_ = false;
    // Needed even though the row slot does the same: no signal comes when the row stays at -1
    // after the clearing.
    UpdateButtons();
}

void TFrmColumnsSetup::UpdateButtons()
{
    const int row = chklstColumns_->currentRow();
    btnMoveUp_->setEnabled(model_.CanMoveUp(row));
    btnMoveDown_->setEnabled(model_.CanMoveDown(row));
}

void TFrmColumnsSetup::Move(bool up)
{
    const int row = chklstColumns_->currentRow();
    // The model ignores a move it does not allow, but without this test ShowLines would still
    // shift the selection to a neighbouring row.
    if (up ? !model_.CanMoveUp(row) : !model_.CanMoveDown(row)) {
        return;
    }
    up ? model_.MoveUp(row) : model_.MoveDown(row);
    // The selection follows the column: row 3 moved up is selected again as row 2, so repeated
    // presses carry it further.
    ShowLines(up ? row - 1 : row + 1);
}

} // namespace almanest
