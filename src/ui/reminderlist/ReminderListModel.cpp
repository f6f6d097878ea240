// The reminder list's item model.
#include "ui/reminderlist/ReminderListModel.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <set>

namespace almanest {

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

void ReminderListModel::Fill(const std::vector<TScheduleInfo>& reminders)
{
    Reset([&] { rows_.Fill(reminders); });
}

int ReminderListModel::AddOrUpdate(const TScheduleInfo& info)
{
    // Sorting may move the row: the views keep their selection through the layout change.
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    std::vector<int32_t> ids;
    for (const QModelIndex& index : before) {
        ids.push_back(rows_.Row(index.row()).ID);
    }
    const bool added = rows_.IndexOf(info.ID) < 0;
    const int row = rows_.AddOrUpdate(info);
    QModelIndexList after;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        after.push_back(index(rows_.IndexOf(ids[i]), before[static_cast<qsizetype>(i)].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
    if (!added) {
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    return row;
}

void ReminderListModel::Clear()
{
    Reset([&] { rows_.Clear(); });
}

void ReminderListModel::ClickColumn(int column)
{
    emit layoutAboutToBeChanged();
    rows_.ClickColumn(column);
    emit layoutChanged();
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void ReminderListModel::SetSortMark(ListSortMark mark)
{
    emit layoutAboutToBeChanged();
    rows_.SetSortMark(mark);
    emit layoutChanged();
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int ReminderListModel::rowCount(const QModelIndex& parent) const
{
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
    const ReminderListRow& row = rows_.Row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(row.Cells.at(static_cast<std::size_t>(index.column())));
    case Qt::DecorationRole:
        return index.column() == 0 ? QVariant(images_.Icon(row.Image)) : QVariant();
    case kReminderIdRole:
        return row.ID;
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
    std::set<int> rows;
    for (const QModelIndex& index : indexes) {
        rows.insert(index.row());
    }
    QList<int> ids;
    for (int row : rows) {
        ids.push_back(rows_.Row(row).ID);
    }
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << ids;
    auto* mime = new QMimeData;
    mime->setData(kReminderIdsMimeType, bytes);
    return mime;
}

} // namespace almanest
