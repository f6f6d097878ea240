// The group icon picker.
#include "ui/groups/GroupIconPicker.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QPointer>
#include <QToolButton>

namespace almanest {

// Drops down a grid of pictures under a button and records which one was clicked. ShowSelectIcon
// creates the picker and Choose writes the index to the global that the group editor reads on OK,
// updates the button and closes. The picker deletes itself on closing, by choice or by dismissal,
// so callers should not keep its pointer.
int g_SelectedIconIndex = -1;

namespace {

// A QPointer turns null when the picker is deleted, so OpenSelectIcon does not return a stale
// address.
QPointer<TFrmSelectIcon> g_OpenPicker;

} // namespace

TFrmSelectIcon::TFrmSelectIcon(const ImageList& images, QAbstractButton* button)
    : QWidget(button, Qt::Popup | Qt::FramelessWindowHint), images_(images), button_(button),
      columns_(images.count() > 30 ? 10 : 5)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(1);
    for (int i = 0; i < images.count(); ++i) {
        auto* cell = new QToolButton(this);
        cell->setObjectName(QStringLiteral("icon%1").arg(i));
        cell->setIcon(images.Icon(i));
        cell->setIconSize(QSize(images.width(), images.height()));
        cell->setAutoRaise(true);
        cell->setFocusPolicy(Qt::NoFocus);
        connect(cell, &QToolButton::clicked, this, [this, i] { Choose(i); });
        // Fills row by row: with 5 columns, picture 12 lands in row 2, column 2, both counted from
        // 0.
        grid->addWidget(cell, i / columns_, i % columns_);
    }
    g_OpenPicker = this;
}

TFrmSelectIcon::~TFrmSelectIcon() = default;

void TFrmSelectIcon::Choose(int index)
{
    g_SelectedIconIndex = index;
    // Has to be set before close(), which hides the window; hideEvent would otherwise take the
    // choice for a dismissal.
    state_ = Chosen;
    if (button_ != nullptr) {
        button_->setIcon(images_.Icon(index));
    }
    emit chosen(index);
    close();
}

void TFrmSelectIcon::hideEvent(QHideEvent* event)
{
    // A picker hidden while still Open was dismissed. The state changes before close(), so a
    // further hide event does not come through here again.
    if (state_ == Open) {
        state_ = Dismissed;
        close();
    }
    QWidget::hideEvent(event);
}

TFrmSelectIcon* ShowSelectIcon(const ImageList& images, QAbstractButton* button)
{
    // close() defers the deletion, so the old picker may still exist for a moment; the new one's
    // constructor takes over g_OpenPicker.
    if (g_OpenPicker != nullptr) {
        g_OpenPicker->close();
    }
    auto* picker = new TFrmSelectIcon(images, button);
    picker->adjustSize();
    // A popup is placed in screen coordinates, hence the mapping of the button's lower left
    // corner.
    picker->move(button->mapToGlobal(QPoint(0, button->height())));
    picker->show();
    return picker;
}

TFrmSelectIcon* OpenSelectIcon()
{
    return g_OpenPicker;
}

} // namespace almanest
