// The list page's group tree widget.
#include "ui/reminderlist/GroupTreeView.h"

#include "ui/groups/GroupCombo.h"
#include "ui/reminderlist/ReminderListModel.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>

namespace almanest {

// Fills a tree widget from a GroupTreeModel and turns drags over it into questions for its owner.
// Show rebuilds the items recursively and stores each group ID under kGroupIdRole, which the
// lookups and the drop checks read back. During a drag, Accepts works out the target group and
// asks dropTest_; a drop that passes is handed to dropAction_. The handlers have to be set before
// a drop can be accepted, since an empty dropTest_ refuses it. The image list is held by reference
// and must outlive the widget.
GroupTreeView::GroupTreeView(const ImageList& images, QWidget* parent) : QTreeWidget(parent), images_(images)
{
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setIconSize(QSize(images.width(), images.height()));
}

void GroupTreeView::Show(const GroupTreeModel& model)
{
    // Blocked signals keep clear() and the reset of the current item from reaching
    // currentItemChanged listeners, so a rebuild does not look like the user picking a group.
    const QSignalBlocker blocker(this);
    clear();
    for (int32_t id : model.TopNodes()) {
        AddNode(model, id, nullptr);
    }
    expandAll();
    setCurrentItem(nullptr);
}

void GroupTreeView::AddNode(const GroupTreeModel& model, int32_t id, QTreeWidgetItem* parent)
{
    // The result of Find is used unchecked: each ID in TopNodes and in a Children list must exist
    // in the model.
    const GroupTreeModel::Node* node = model.Find(id);
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, QString::fromStdString(node->Caption));
    item->setIcon(0, images_.Icon(node->Image));
    item->setData(0, kGroupIdRole, id);
    for (int32_t child : node->Children) {
        AddNode(model, child, item);
    }
}

QTreeWidgetItem* GroupTreeView::ItemOf(int32_t id) const
{
    for (QTreeWidgetItemIterator it(const_cast<GroupTreeView*>(this)); *it != nullptr; ++it) {
        if ((*it)->data(0, kGroupIdRole).toInt() == id) {
            return *it;
        }
    }
    return nullptr;
}

int32_t GroupTreeView::CurrentGroupId() const
{
    const QTreeWidgetItem* item = currentItem();
    return item != nullptr ? item->data(0, kGroupIdRole).toInt() : -1;
}

void GroupTreeView::SetNodeImage(int32_t id, int image)
{
    if (QTreeWidgetItem* item = ItemOf(id)) {
        item->setIcon(0, images_.Icon(image));
    }
}

void GroupTreeView::SetDropHandlers(DropTest test, DropAction action)
{
    dropTest_ = std::move(test);
    dropAction_ = std::move(action);
}

int32_t GroupTreeView::TargetAt(const QPoint& position) const
{
    const QTreeWidgetItem* item = itemAt(position);
    return item != nullptr ? item->data(0, kGroupIdRole).toInt() : -1;
}

bool GroupTreeView::Accepts(QDropEvent* event) const
{
    const QList<int> ids = ReminderIdsOfMime(event->mimeData());
    const bool fromTree = event->source() == this;
    // A drag from outside needs at least one reminder ID; a drag that starts in the tree is
    // recognised by its source alone.
    if (!dropTest_ || (!fromTree && ids.isEmpty())) {
        return false;
    }
    const int32_t target = TargetAt(event->position().toPoint());
    // TargetAt gives -1 over empty space, which the first test refuses.
    return target > 0 && dropTest_(target, fromTree ? QList<int>() : ids);
}

void GroupTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the payload is judged here. The target is checked on each move, because the pointer may
    // enter over a node that refuses and go on to one that accepts.
    if (event->source() == this || !ReminderIdsOfMime(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void GroupTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    QTreeWidget::dragMoveEvent(event); // scrolls near the edges
    if (Accepts(event)) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void GroupTreeView::dropEvent(QDropEvent* event)
{
    // The tree never moves its items itself: the owner stores the move and shows the tree again.
    if (!Accepts(event)) {
        event->ignore();
        return;
    }
    const bool fromTree = event->source() == this;
    const int32_t target = TargetAt(event->position().toPoint());
    // IgnoreAction tells the drag source that nothing was moved, so an item view does not remove
    // the dragged rows on its side; accept() still marks the drop as handled.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    dropAction_(target, fromTree ? QList<int>() : ReminderIdsOfMime(event->mimeData()));
}

void GroupTreeView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    // The node becomes current before the signal goes out, so the menu acts on the node under the
    // pointer. Over empty space item is null and no node stays current.
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    setCurrentItem(item);
    emit contextMenuAt(event->globalPosition().toPoint());
}

} // namespace almanest
