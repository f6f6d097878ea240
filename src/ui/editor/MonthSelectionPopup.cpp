// The month selection pop-up of a monthly reminder.
#include "ui/editor/MonthSelectionPopup.h"

#include "ui/editor/MonthMask.h"
#include "ui/widgets/PopupPlacement.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace almanest {
namespace {

// Twelve check boxes are filled from a text mask, changed one by one or through the two bulk
// buttons, and turned back into a mask when the frame hides. ShowSelectMonth finds or makes the
// frame of a button and calls ShowFor, which keeps the mask and the writer; hideEvent later merges
// the boxes into that mask and hands it to the writer. While the frame is open the boxes hold the
// state, and MonthMask just carries it between them and the text.
const char* const kMonthCaptions[] = {"一月", "二月", "三月", "四月", "五月",   "六月",
                                      "七月", "八月", "九月", "十月", "十一月", "十二月"};
constexpr int kBoxesPerRow = 4;

} // namespace

TFrmSelectMonth::TFrmSelectMonth(QAbstractButton* owner)
    : QFrame(owner, Qt::Popup | Qt::FramelessWindowHint), owner_(owner)
{
    setObjectName("FrmSelectMonth");
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette cream = palette();
    cream.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xF0));
    setPalette(cream);

    auto* layout = new QHBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* grid = new QGridLayout;
    for (int month = 1; month <= MonthMask::kMonths; ++month) {
        auto* box = new QCheckBox(QString::fromUtf8(kMonthCaptions[month - 1]), this);
        box->setObjectName(QStringLiteral("chkMonth%1").arg(month));
        box->setChecked(true);
        // Fills row by row: month 7 gives 6 / 4 = row 1 and 6 % 4 = column 2.
        grid->addWidget(box, (month - 1) / kBoxesPerRow, (month - 1) % kBoxesPerRow);
        boxes_[month - 1] = box;
    }
    layout->addLayout(grid);

    auto* buttons = new QVBoxLayout;
    auto* selectAll = new QPushButton("全选", this);
    selectAll->setObjectName("btnSelectAll");
    auto* invert = new QPushButton("反选", this);
    invert->setObjectName("btnSelectInvert");
    buttons->addWidget(selectAll);
    buttons->addWidget(invert);
    layout->addLayout(buttons);
    connect(selectAll, &QPushButton::clicked, this, [this] {
        MonthMask months = CheckedMonths();
        months.SelectAll();
        ShowMonths(months);
    });
    connect(invert, &QPushButton::clicked, this, [this] {
        MonthMask months = CheckedMonths();
        months.Invert();
        ShowMonths(months);
    });
}

void TFrmSelectMonth::ShowFor(const std::string& mask, MaskWriter writer)
{
    mask_ = mask;
    writer_ = std::move(writer);
    // Without this reset hideEvent would return early from the second showing on, and the new
    // choice would be lost.
    accepted_ = false;
    ShowMonths(MonthMask::FromText(mask));
    // The size has to be settled before the move, because right alignment under the button is
    // computed from it.
    adjustSize();
    const QRect button(owner_->mapToGlobal(QPoint(0, 0)), owner_->size());
    move(UnderButtonRightAligned(button, size()));
    show();
}

void TFrmSelectMonth::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    if (accepted_ || !writer_) {
        return;
    }
    // Set before the writer runs, so that a further hide event, even one caused by the writer,
    // does not write twice.
    accepted_ = true;
    writer_(CheckedMonths().WriteInto(mask_));
}

MonthMask TFrmSelectMonth::CheckedMonths() const
{
    MonthMask months;
    for (int month = 1; month <= MonthMask::kMonths; ++month) {
        months.SetIncluded(month, MonthBox(month)->isChecked());
    }
    return months;
}

void TFrmSelectMonth::ShowMonths(const MonthMask& months)
{
    for (int month = 1; month <= MonthMask::kMonths; ++month) {
        MonthBox(month)->setChecked(months.IsIncluded(month));
    }
}

TFrmSelectMonth* ShowSelectMonth(QAbstractButton* button, const std::string& mask,
                                 TFrmSelectMonth::MaskWriter writer)
{
    // The pop-up is a direct child of its button, which serves as the lookup and also as the
    // ownership: Qt deletes it with the button.
    auto* popup = button->findChild<TFrmSelectMonth*>(QString(), Qt::FindDirectChildrenOnly);
    if (!popup) {
        popup = new TFrmSelectMonth(button);
    }
    popup->ShowFor(mask, std::move(writer));
    return popup;
}

} // namespace almanest
