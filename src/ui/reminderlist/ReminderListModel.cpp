// The reminder list's item model.
#include "ui/reminderlist/ReminderListModel.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <set>

namespace almanest {

// Adapts a ReminderListRows to Qt's table model and wraps its changes in the notifications the
// views rely on. Whole replacements go through Reset, saved and deleted reminders are followed one
// row at a time, and sorting goes through Reorder, which carries persistent indexes over by
// reminder ID. A change made to the rows directly through Rows() would skip these notifications. A
// drag writes the reminder IDs into a QDataStream, which ReminderIdsOfMime reads back on the drop
// side.
QList<int> ReminderIdsOfMime(const QMimeData* mime)
{
    QList<int> ids;
    if (mime != nullptr && mime->hasFormat(kReminderIdsMimeType)) {
        QDataStream stream(mime->data(kReminderIdsMimeType));
        stream >> ids;
    }
    return ids;
}

ReminderListModel::ReminderListModel(const ImageList& images, QObject* parent)
    : QAbstractTableModel(parent), images_(images)
{
}

// A reset invalidates the persistent indexes, so the views lose their selection and a caller that
// wants to keep it must restore it afterwards.
void ReminderListModel::Reset(const std::function<void()>& change)
{
    beginResetModel();
    change();
    endResetModel();
}

void ReminderListModel::SetColumns(std::vector<ListColumn> columns)
{
    Reset([&] { rows_.SetColumns(std::move(columns)); });
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void ReminderListModel::Load(ReminderListSource& source)
{
    Reset([&] { rows_.Load(source); });
}

// Looks up each index afresh, because an earlier insertion, removal or move shifts the rows behind
// it. A reminder that neither belongs nor is listed is passed over.
void ReminderListModel::Follow(const std::vector<TScheduleInfo>& saved,
                               const std::function<bool(const TScheduleInfo&)>& belongs)
{
    for (const TScheduleInfo& info : saved) {
        if (belongs(info)) {
            PlaceRow(info);
        } else if (const int row = rows_.IndexOf(info.ID); row >= 0) {
            RemoveRow(row);
        }
    }
}

void ReminderListModel::Remove(const std::vector<int32_t>& ids)
{
    for (int32_t id : ids) {
        if (const int row = rows_.IndexOf(id); row >= 0) {
            RemoveRow(row);
        }
    }
}

void ReminderListModel::RemoveRow(int row)
{
    beginRemoveRows({}, row, row);
    rows_.Remove(row);
    endRemoveRows();
}

void ReminderListModel::PlaceRow(const TScheduleInfo& info)
{
    ReminderListRow made = rows_.MakeRow(info);
    const int from = rows_.IndexOf(info.ID);
    // The place is the row's final index. Moving row 2 to index 5 announces destination 6 to Qt,
    // while moving it to index 1 announces 1.
    const int to = rows_.PlaceOf(made, from);
    if (from < 0) {
        beginInsertRows({}, to, to);
        rows_.Insert(to, std::move(made));
        endInsertRows();
        return;
    }
    if (to != from) {
        // Qt counts the destination before the row leaves its place.
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
        rows_.Move(from, to, std::move(made));
        endMoveRows();
    } else {
        // The place is the same but the contents may differ, so the new row still replaces the old
        // one.
        rows_.Move(from, to, std::move(made));
    }
    emit dataChanged(index(to, 0), index(to, columnCount() - 1));
}

void ReminderListModel::Clear()
{
    Reset([&] { rows_.Clear(); });
}

// Takes the reminder IDs before the change, since afterwards the old row numbers stand for other
// reminders. If the reminder at row 0 sorts to row 3, its persistent index is rewritten to row 3
// in the same column.
void ReminderListModel::Reorder(const std::function<void()>& change)
{
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    std::vector<int32_t> ids;
    for (const QModelIndex& index : before) {
        ids.push_back(rows_.IdAt(index.row()));
    }
    change();
    const std::vector<int> rows = rows_.IndexesOf(ids);
    QModelIndexList after;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A reminder that is no longer found gets an invalid index, which takes it out of the
        // selection.
        after.push_back(rows[i] >= 0 ? index(rows[i], before[static_cast<qsizetype>(i)].column())
                                     : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void ReminderListModel::ClickColumn(int column)
{
    Reorder([&] { rows_.ClickColumn(column); });
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void ReminderListModel::SetSortMark(ListSortMark mark)
{
    Reorder([&] { rows_.SetSortMark(mark); });
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int ReminderListModel::rowCount(const QModelIndex& parent) const
{
    // A table has no rows below its rows; without this test a QTreeView would find the whole list
    // again under each row.
    return parent.isValid() ? 0 : rows_.Count();
}

int ReminderListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.Columns().size());
}

QVariant ReminderListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.Count()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(
            rows_.Row(index.row()).Cells.at(static_cast<std::size_t>(index.column())));
    case Qt::DecorationRole:
        return index.column() == 0 ? QVariant(images_.Icon(rows_.Row(index.row()).Image)) : QVariant();
    case kReminderIdRole:
        return rows_.IdAt(index.row());
    default:
        return {};
    }
}

QVariant ReminderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return QString::fromStdString(rows_.Columns()[static_cast<std::size_t>(section)].Caption);
    }
    // section is at least 0 here, so a negative mark column shows no arrow on any header.
    if (role == Qt::DecorationRole && rows_.SortMark().Column == section) {
        return images_.Icon(rows_.SortMark().Descending ? kSortDescendingImage : kSortAscendingImage);
    }
    return {};
}

Qt::ItemFlags ReminderListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
                           : Qt::ItemFlags();
}

QStringList ReminderListModel::mimeTypes() const
{
    return {kReminderIdsMimeType};
}

QMimeData* ReminderListModel::mimeData(const QModelIndexList& indexes) const
{
    // The indexes hold one entry per selected cell. The set reduces them to one per row and sorts
    // them, so the IDs travel in list order.
    std::set<int> rows;
    for (const QModelIndex& index : indexes) {
        rows.insert(index.row());
    }
    QList<int> ids;
    for (int row : rows) {
        ids.push_back(rows_.IdAt(row));
    }
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << ids;
    auto* mime = new QMimeData;
    mime->setData(kReminderIdsMimeType, bytes);
    return mime;
}

} // namespace almanest
