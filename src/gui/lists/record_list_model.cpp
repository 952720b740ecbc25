/*
 * Gives the view a row for every record while cells are kept for only part of them. keys_ holds
 * all rows in order; with a filter on, shown_ lists positions in keys_, and those are the rows on
 * screen. data() turns a row into its key and looks for cells; on a miss AskForPage calls fetch_,
 * and TakeCells later files the result and has the view repaint. Cells given to SetCells, or to
 * AppendRow with `hold`, are kept apart in held_, where paging does not push them out.
 */
#include "gui/lists/record_list_model.h"

#include <QFont>
#include <algorithm>

namespace nb {
namespace {

// About thirty pages: several screens of rows either way of the one shown.
constexpr std::size_t kCachedRows = 32 * CRecordListModel::kPageRows;

} // namespace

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
    const int key = Key(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {  // long texts are cut off in their cell
        const Cells* cells = CellsOfKey(key);
        // Empty text for now; TakeCells emits dataChanged once the page is in, and the view asks
        // again.
        if (!cells) {
            AskForPage(index.row());
            return QString();
        }
        const auto column = static_cast<std::size_t>(index.column());
        if (column >= cells->size()) return QString();
        const CellDisplay display = column < displays_.size() ? displays_[column] : nullptr;
        return display ? display((*cells)[column]) : QString::fromStdString((*cells)[column]);
    }
    case Qt::UserRole:
        return key;
    case Qt::FontRole:
        if (std::binary_search(boldKeys_.begin(), boldKeys_.end(), key)) {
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

// Held cells win over cached ones, so a later read of the table does not replace them on screen.
// The pointer lasts only until the entry is replaced or dropped.
const Cells* CRecordListModel::CellsOfKey(int key) const {
    if (const Cells* own = Held(key)) return own;
    const auto read = cached_.find(key);
    return read == cached_.end() ? nullptr : &read->second;
}

const Cells* CRecordListModel::Held(int key) const {
    const auto own = held_.find(key);
    return own == held_.end() ? nullptr : &own->second;
}

void CRecordListModel::Cache(int key, Cells cells) const {
    cached_[key] = std::move(cells);
    // Age counts here, not use: the key filed first goes first. A key filed twice stands here
    // twice and may go early, which costs another read when it is next shown.
    cacheOrder_.push_back(key);
    while (cacheOrder_.size() > kCachedRows) {
        cached_.erase(cacheOrder_.front());
        cacheOrder_.pop_front();
    }
}

void CRecordListModel::AskForPage(int row) const {
    if (!fetch_) return;
    // Rounds down to the first row of the page. If a page had 100 rows, row 250 of 270 would ask
    // for rows 200 to 269.
    const int first = row / kPageRows * kPageRows;
    const int end = std::min(first + kPageRows, RowCount());
    std::vector<int> keys;
    for (int r = first; r < end; ++r) {
        const int key = Key(r);
        // A key on its way stays in asked_, so repaints in the meantime do not ask for it twice.
        if (!CellsOfKey(key) && asked_.insert(key).second) keys.push_back(key);
    }
    if (!keys.empty()) fetch_(std::move(keys));
}

std::vector<int> CRecordListModel::ShownKeys() const {
    if (!filtered_) return keys_;
    std::vector<int> keys;
    keys.reserve(shown_.size());
    // With keys_ {10, 20, 30} and shown_ {2, 0} this gives {30, 10}, the order on screen.
    for (std::size_t stored : shown_) keys.push_back(keys_[stored]);
    return keys;
}

void CRecordListModel::SetColumnDisplay(int column, CellDisplay display) {
    if (column < 0) return;
    // Columns skipped over get a null display, which data() takes as plain text.
    if (displays_.size() <= static_cast<std::size_t>(column)) displays_.resize(static_cast<std::size_t>(column) + 1);
    displays_[static_cast<std::size_t>(column)] = display;
}

int CRecordListModel::RowOfKey(int key) const {
    for (int r = RowCount() - 1; r >= 0; --r)
        if (Key(r) == key) return r;
    return -1;
}

void CRecordListModel::SetRows(std::vector<int> keys, std::vector<KeyedCells> read) {
    beginResetModel();
    keys_ = std::move(keys);
    filtered_ = false;
    shown_.clear();
    held_.clear();
    removed_.clear();
    cached_.clear();
    cacheOrder_.clear();
    // Filed before the reset ends, so the first paint finds these cells without a fetch.
    for (KeyedCells& r : read) Cache(r.key, std::move(r.cells));
    Changed();
    endResetModel();
}

void CRecordListModel::CompleteRows(std::vector<int> keys) {
    const std::size_t had = keys_.size();
    // While the rows shown are still the start of the full list, only the rest is inserted, and
    // selection and scroll position stay. With 50 rows in and 1200 read, rows 50 to 1199 are
    // added.
    if (!filtered_ && removed_.empty() && keys.size() >= had && std::equal(keys_.begin(), keys_.end(), keys.begin())) {
        if (keys.size() == had) return;
        beginInsertRows({}, static_cast<int>(had), static_cast<int>(keys.size()) - 1);
        keys_ = std::move(keys);
        Changed();
        endInsertRows();
        return;
    }
    // Rows came or went while the list was read.
    std::vector<int> merged;
    // Takes the keys read, less those removed here, then the keys added here that the read lacks:
    // keys_ {1, 2, 9}, read {1, 2, 3, 4} and removed_ {3} give {1, 2, 4, 9}. The binary search
    // needs `keys` ascending.
    merged.reserve(keys.size() + had);
    for (int key : keys)
        if (removed_.empty() || !removed_.count(key)) merged.push_back(key);
    for (int key : keys_)
        if (!std::binary_search(keys.begin(), keys.end(), key)) merged.push_back(key);
    beginResetModel();
    keys_ = std::move(merged);
    filtered_ = false;
    shown_.clear();
    removed_.clear();
    Changed();
    endResetModel();
}

void CRecordListModel::TakeCells(const std::vector<int>& asked, std::vector<KeyedCells> read) {
    for (KeyedCells& r : read) Cache(r.key, std::move(r.cells));
    for (int key : asked) {
        asked_.erase(key);
        // Gone from the table meanwhile: an empty row, not asked for again.
        if (!CellsOfKey(key)) Cache(key, {});
    }
    // A sort or filter may have spread the asked rows, so the whole list is refreshed.
    if (RowCount() > 0) emit dataChanged(index(0, 0), index(RowCount() - 1, columnCount() - 1));
}

void CRecordListModel::SetFilter(std::vector<std::size_t> kept) {
    beginResetModel();
    shown_ = std::move(kept);
    // A flag of its own, because an empty shown_ under a filter means no match and must show no
    // rows, not all.
    filtered_ = true;
    Changed();
    endResetModel();
}

// Rows return in the order of keys_; a sort made under the filter moved only shown_ and is lost.
void CRecordListModel::ClearFilter() {
    if (!filtered_) return;
    beginResetModel();
    shown_.clear();
    filtered_ = false;
    Changed();
    endResetModel();
}

void CRecordListModel::SetBoldKeys(std::vector<int> sortedKeys) {
    // Must be ascending: data() finds bold keys by binary search.
    boldKeys_ = std::move(sortedKeys);
    if (RowCount() > 0) emit dataChanged(index(0, 0), index(RowCount() - 1, columnCount() - 1), {Qt::FontRole});
}

void CRecordListModel::AppendRow(int key, Cells cells, bool hold) {
    // A row just added is shown whatever the filter.
    beginInsertRows({}, RowCount(), RowCount());
    keys_.push_back(key);
    if (filtered_) shown_.push_back(keys_.size() - 1);
    // Otherwise CompleteRows would leave out a record that was deleted and then stored again
    // during a load.
    removed_.erase(key);
    if (hold) held_[key] = std::move(cells);
    else Cache(key, std::move(cells));
    Changed();
    endInsertRows();
}

void CRecordListModel::SetCells(int row, Cells cells) {
    if (row < 0 || row >= RowCount()) return;
    held_[Key(row)] = std::move(cells);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void CRecordListModel::RemoveRows(const std::vector<int>& ascending) {
    // `ascending` must be sorted and name no row twice. The keys are looked up before anything
    // moves, and removed_ lets CompleteRows leave them out.
    for (int row : ascending) {
        const int key = Key(row);
        removed_.insert(key);
        held_.erase(key);
        cached_.erase(key);
    }
    Changed();
    if (filtered_) {
        beginResetModel();
        std::vector<std::size_t> gone;
        for (int row : ascending) gone.push_back(shown_[static_cast<std::size_t>(row)]);
        // After a sort shown_ is in no numeric order. With the positions ascending, keys can be
        // erased from the back without shifting those still to go.
        std::sort(gone.begin(), gone.end());
        for (auto it = gone.rbegin(); it != gone.rend(); ++it) keys_.erase(keys_.begin() + static_cast<long>(*it));
        std::vector<std::size_t> kept;
        for (std::size_t stored : shown_) {
            const auto before = std::lower_bound(gone.begin(), gone.end(), stored);
            if (before != gone.end() && *before == stored) continue;
            // Each position drops by the number of erased ones below it. With shown_ {5, 1, 3} and
            // row 1 removed, position 1 goes and {4, 2} stays.
            kept.push_back(stored - static_cast<std::size_t>(before - gone.begin()));
        }
        shown_ = std::move(kept);
        endResetModel();
        return;
    }
    // Runs of neighbouring rows go in one step each.
    for (std::size_t end = ascending.size(); end > 0;) {
        // Works from the end, so that lower row numbers still hold: rows {2, 3, 4, 8} go as 8,
        // then as 2 to 4.
        std::size_t begin = end - 1;
        while (begin > 0 && ascending[begin - 1] == ascending[begin] - 1) --begin;
        const int first = ascending[begin];
        const int last = ascending[end - 1];
        beginRemoveRows({}, first, last);
        keys_.erase(keys_.begin() + first, keys_.begin() + last + 1);
        endRemoveRows();
        end = begin;
    }
}

void CRecordListModel::Reorder(const std::vector<int>& order) {
    // Views tie their selection to persistent indexes on this signal, so it has to come before any
    // row moves.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(order.size());
    // order[i] is the old row that moves to i, and `order` must name each shown row once; this is
    // its inverse. Order {2, 0, 1} turns {A, B, C} into {C, A, B} and gives {1, 2, 0}: old row 0
    // is now row 1.
    for (std::size_t i = 0; i < order.size(); ++i) newRowOf[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    if (filtered_) {
        // Only the shown rows change places.
        std::vector<std::size_t> sorted;
        sorted.reserve(order.size());
        for (int from : order) sorted.push_back(shown_[static_cast<std::size_t>(from)]);
        shown_ = std::move(sorted);
    } else {
        std::vector<int> sorted;
        sorted.reserve(order.size());
        for (int from : order) sorted.push_back(keys_[static_cast<std::size_t>(from)]);
        keys_ = std::move(sorted);
    }
    Changed();
    // These still carry the old row numbers; mapping them keeps selection and current cell on the
    // same records.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after.append(index(newRowOf[static_cast<std::size_t>(old.row())], old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace nb
