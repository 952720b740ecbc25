#include "gui/lists/record_list_model.h"

#include <QFont>
#include <algorithm>

namespace nb {

CRecordListModel::CRecordListModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), headers_(std::move(headers)) {}

int CRecordListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RowCount();
}

int CRecordListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant CRecordListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= RowCount()) return {};
    const ListRow& row = Row(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {  // long texts are cut off in their cell
        const auto column = static_cast<std::size_t>(index.column());
        if (column >= row.cells.size()) return QString();
        const CellDisplay display = column < displays_.size() ? displays_[column] : nullptr;
        return display ? display(row.cells[column]) : QString::fromStdString(row.cells[column]);
    }
    case Qt::UserRole:
        return row.key;
    case Qt::FontRole:
        if (std::binary_search(boldKeys_.begin(), boldKeys_.end(), row.key)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant CRecordListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= headers_.size()) return {};
    if (role == Qt::DisplayRole) return headers_.at(section);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

void CRecordListModel::SetColumnDisplay(int column, CellDisplay display) {
    if (column < 0) return;
    if (displays_.size() <= static_cast<std::size_t>(column)) displays_.resize(static_cast<std::size_t>(column) + 1);
    displays_[static_cast<std::size_t>(column)] = display;
}

int CRecordListModel::RowOfKey(int key) const {
    for (int r = RowCount() - 1; r >= 0; --r)
        if (Row(r).key == key) return r;
    return -1;
}

void CRecordListModel::SetRows(std::vector<ListRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    filtered_ = false;
    shown_.clear();
    endResetModel();
}

void CRecordListModel::SetFilter(std::vector<std::size_t> kept) {
    beginResetModel();
    shown_ = std::move(kept);
    filtered_ = true;
    endResetModel();
}

void CRecordListModel::ClearFilter() {
    if (!filtered_) return;
    beginResetModel();
    shown_.clear();
    filtered_ = false;
    endResetModel();
}

void CRecordListModel::SetBoldKeys(std::vector<int> sortedKeys) {
    boldKeys_ = std::move(sortedKeys);
    if (RowCount() > 0) emit dataChanged(index(0, 0), index(RowCount() - 1, columnCount() - 1), {Qt::FontRole});
}

void CRecordListModel::AppendRow(ListRow row) {
    // A row just added is shown whatever the filter.
    beginInsertRows({}, RowCount(), RowCount());
    rows_.push_back(std::move(row));
    if (filtered_) shown_.push_back(rows_.size() - 1);
    endInsertRows();
}

void CRecordListModel::SetCells(int row, std::vector<std::string> cells) {
    if (row < 0 || row >= RowCount()) return;
    rows_[Stored(row)].cells = std::move(cells);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void CRecordListModel::RemoveRows(const std::vector<int>& ascending) {
    if (filtered_) {
        beginResetModel();
        std::vector<std::size_t> gone;
        for (int row : ascending) gone.push_back(shown_[static_cast<std::size_t>(row)]);
        for (auto it = gone.rbegin(); it != gone.rend(); ++it) rows_.erase(rows_.begin() + static_cast<long>(*it));
        std::vector<std::size_t> kept;
        for (std::size_t stored : shown_) {
            const auto before = std::lower_bound(gone.begin(), gone.end(), stored);
            if (before != gone.end() && *before == stored) continue;
            kept.push_back(stored - static_cast<std::size_t>(before - gone.begin()));
        }
        shown_ = std::move(kept);
        endResetModel();
        return;
    }
    // Runs of neighbouring rows go in one step each.
    for (std::size_t end = ascending.size(); end > 0;) {
        std::size_t begin = end - 1;
        while (begin > 0 && ascending[begin - 1] == ascending[begin] - 1) --begin;
        const int first = ascending[begin];
        const int last = ascending[end - 1];
        beginRemoveRows({}, first, last);
        rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
        endRemoveRows();
        end = begin;
    }
}

void CRecordListModel::Reorder(const std::vector<int>& order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) newRowOf[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    if (filtered_) {
        // Only the shown rows change places.
        std::vector<std::size_t> sorted;
        sorted.reserve(order.size());
        for (int from : order) sorted.push_back(shown_[static_cast<std::size_t>(from)]);
        shown_ = std::move(sorted);
    } else {
        std::vector<ListRow> sorted;
        sorted.reserve(order.size());
        for (int from : order) sorted.push_back(std::move(rows_[static_cast<std::size_t>(from)]));
        rows_ = std::move(sorted);
    }
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after.append(index(newRowOf[static_cast<std::size_t>(old.row())], old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace nb
