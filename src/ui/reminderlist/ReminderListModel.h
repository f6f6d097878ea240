// The Qt item model of the reminder list: shows the rows of a ReminderListRows with their state pictures,
// the sort mark in the header, follows changed reminders row by row (the views keep their selection), and
// carries the selected reminders' IDs when they are dragged.
#pragma once

#include "ui/reminderlist/ReminderListRows.h"
#include "ui/widgets/ImageList.h"

#include <QAbstractTableModel>
#include <QList>
#include <functional>

namespace almanest {

inline constexpr char kReminderIdsMimeType[] = "application/x-almanest-reminder-ids";
// The item data role under which each row carries its reminder's ID.
inline constexpr int kReminderIdRole = Qt::UserRole;

// The pictures of the header's sort mark in the reminder list's image list.
inline constexpr int kSortAscendingImage = 6;
inline constexpr int kSortDescendingImage = 7;

// The IDs of a drag that carries reminders; empty for any other drag.
QList<int> ReminderIdsOfMime(const QMimeData* mime);

class ReminderListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    ReminderListModel(const ImageList& images, QObject* parent = nullptr);

    ReminderListRows& Rows() { return rows_; }
    const ReminderListRows& Rows() const { return rows_; }

    // Every change of the rows goes through these, so the views follow.
    void SetColumns(std::vector<ListColumn> columns);
    // The rows of the source; it must outlive the rows or the next Load or Clear.
    void Load(ReminderListSource& source);
    // Saved reminders: each one that belongs to the list takes its row in the sorted place (added, or updated
    // and moved), any other leaves the list.
    void Follow(const std::vector<TScheduleInfo>& saved,
                const std::function<bool(const TScheduleInfo&)>& belongs);
    // Deleted reminders leave the list.
    void Remove(const std::vector<int32_t>& ids);
    void Clear();
    void ClickColumn(int column);
    void SetSortMark(ListSortMark mark);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }

private:
    void Reset(const std::function<void()>& change);
    // A change of the order: the views keep the selected reminders wherever they go.
    void Reorder(const std::function<void()>& change);
    void RemoveRow(int row);
    void PlaceRow(const TScheduleInfo& info);

    const ImageList& images_;
    ReminderListRows rows_;
};

} // namespace almanest
