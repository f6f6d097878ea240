// The group tree widget of the list page: shows a GroupTreeModel, carries each node's group ID, and asks
// its owner whether a dragged group or dragged reminders may be dropped on a node and what to do then.
#pragma once

#include "ui/groups/GroupTreeModel.h"
#include "ui/widgets/ImageList.h"

#include <QList>
#include <QTreeWidget>
#include <functional>

namespace almanest {

class GroupTreeView : public QTreeWidget {
    Q_OBJECT

public:
    // Whether the drop is allowed on the target group; the reminder IDs are empty when a group is dragged.
    using DropTest = std::function<bool(int32_t target, const QList<int>& reminderIds)>;
    using DropAction = std::function<void(int32_t target, const QList<int>& reminderIds)>;

    GroupTreeView(const ImageList& images, QWidget* parent = nullptr);

    // Rebuilds the nodes from the model (all expanded); selects nothing.
    void Show(const GroupTreeModel& model);
    QTreeWidgetItem* ItemOf(int32_t id) const;
    // The group ID of the current node; -1 when there is none.
    int32_t CurrentGroupId() const;
    void SetNodeImage(int32_t id, int image);

    void SetDropHandlers(DropTest test, DropAction action);

signals:
    // A right click on the tree (the node under it is already current, if any).
    void contextMenuAt(const QPoint& globalPosition);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void AddNode(const GroupTreeModel& model, int32_t id, QTreeWidgetItem* parent);
    int32_t TargetAt(const QPoint& position) const;
    bool Accepts(QDropEvent* event) const;

    const ImageList& images_;
    DropTest dropTest_;
    DropAction dropAction_;
};

} // namespace almanest
