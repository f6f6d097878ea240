// The roll-up panel: a checkable caption bar over the content it hides and shows.
#include "ui/widgets/RollUpPanel.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace almanest {

// Stacks a checkable tool button above one content widget without gaps. The button's checked state
// is the only record of being rolled up, and IsRolledUp reads it. A click and a direct call both
// end in SetRolledUp, which brings caption, arrow and content into line.
RollUpPanel::RollUpPanel(const QString& caption, const QString& rolledUpCaption,
                         const QString& rolledDownCaption, QWidget* parent)
    : QWidget(parent), captionBar_(new QToolButton(this)), rolledUpCaption_(rolledUpCaption),
      rolledDownCaption_(rolledDownCaption)
{
    captionBar_->setText(caption);
    captionBar_->setCheckable(true);
    captionBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    captionBar_->setArrowType(Qt::UpArrow);
    captionBar_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(captionBar_, &QToolButton::toggled, this, &RollUpPanel::SetRolledUp);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(captionBar_);
}

void RollUpPanel::SetContent(QWidget* content)
{
    content_ = content;
    content_->setParent(this);
    layout()->addWidget(content_);
    // Giving a widget a new parent hides it, so it must be shown here, unless the panel is already
    // rolled up.
    content_->setVisible(!IsRolledUp());
}

void RollUpPanel::SetRolledUp(bool rolledUp)
{
    // A changed state emits toggled, which calls this method once more; that inner call changes
    // nothing here, so it ends there.
    captionBar_->setChecked(rolledUp);
    captionBar_->setText(rolledUp ? rolledUpCaption_ : rolledDownCaption_);
    captionBar_->setArrowType(rolledUp ? Qt::DownArrow : Qt::UpArrow);
    if (content_ != nullptr)
        content_->setVisible(!rolledUp);
}

bool RollUpPanel::IsRolledUp() const
{
    return captionBar_->isChecked();
}

} // namespace almanest
