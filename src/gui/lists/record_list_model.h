#pragma once
// The rows of a report list: the key of every row, in the order shown, and
// the cells of only the rows drawn lately. A row drawn without its cells
// asks for its page through the fetch callback and shows empty until they
// come, so a list of a million rows holds a few megabytes. Rows the window
// gave cells of its own (added, edited, not in the table) keep them.
#include "core/store/list_reader.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace nb {

class CRecordListModel final : public QAbstractTableModel {
public:
    // Asks for the cells of these keys; they come back through TakeCells.
    using Fetch = std::function<void(std::vector<int> keys)>;
    static constexpr int kPageRows = 128;

    explicit CRecordListModel(QStringList headers, QObject* parent = nullptr);
    void SetFetch(Fetch fetch) { fetch_ = std::move(fetch); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Rows as shown: with a filter set, only the rows it keeps.
    int RowCount() const { return static_cast<int>(filtered_ ? shown_.size() : keys_.size()); }
    int Key(int row) const { return keys_[Stored(row)]; }
    // The row's cells; nullptr while they are still to come.
    const Cells* CellsAt(int row) const { return CellsOfKey(Key(row)); }
    // Every row's key, shown or not, and the shown ones in their order.
    const std::vector<int>& AllKeys() const { return keys_; }
    std::vector<int> ShownKeys() const;
    // The cells the window gave a row, if it did.
    const Cells* Held(int key) const;
    std::unordered_map<int, Cells> HeldRows() const { return held_; }
    // Changes with every change of the rows or their order.
    std::uint64_t Version() const { return version_; }

    // Shows only these of AllKeys (ascending indices), until ClearFilter or new rows.
    void SetFilter(std::vector<std::size_t> kept);
    void ClearFilter();
    bool Filtered() const { return filtered_; }

    // Rows whose key is in `keys` are drawn in bold (unread messages).
    void SetBoldKeys(std::vector<int> sortedKeys);

    // How a column shows its stored text (a time in the locale's form);
    // the cell itself keeps what the store gave.
    using CellDisplay = QString (*)(const std::string& stored);
    void SetColumnDisplay(int column, CellDisplay display);
    // The row showing the record `key`; -1 for none.
    int RowOfKey(int key) const;

    // New rows, with the cells of some of them read already.
    void SetRows(std::vector<int> keys, std::vector<KeyedCells> read = {});
    // The whole list once read, `keys` beginning with the rows it has: rows
    // added meanwhile stay at its end, rows removed meanwhile stay gone.
    void CompleteRows(std::vector<int> keys);
    // Cells read for `asked`; a key asked for and not read shows empty.
    void TakeCells(const std::vector<int>& asked, std::vector<KeyedCells> read);
    // A row at the end; `hold`: its cells are the window's own.
    void AppendRow(int key, Cells cells, bool hold);
    // The window's own cells for a row.
    void SetCells(int row, Cells cells);
    // `ascending` holds distinct valid rows in ascending order.
    void RemoveRows(const std::vector<int>& ascending);
    void Clear() { SetRows({}); }
    // Row i becomes what row order[i] was; selections follow their rows.
    void Reorder(const std::vector<int>& order);

private:
    std::size_t Stored(int row) const {
        return filtered_ ? shown_[static_cast<std::size_t>(row)] : static_cast<std::size_t>(row);
    }
    const Cells* CellsOfKey(int key) const;
    void Cache(int key, Cells cells) const;
    void AskForPage(int row) const;
    void Changed() { ++version_; }

    QStringList headers_;
    std::vector<CellDisplay> displays_;  // per column; null: the text as stored
    std::vector<int> keys_;
    std::vector<std::size_t> shown_;
    bool filtered_ = false;
    std::vector<int> boldKeys_;
    std::unordered_map<int, Cells> held_;
    std::unordered_set<int> removed_;  // since SetRows, for CompleteRows
    std::uint64_t version_ = 0;
    Fetch fetch_;
    // Read cells, the oldest first out; they are a cache, filled as rows are drawn.
    mutable std::unordered_map<int, Cells> cached_;
    mutable std::deque<int> cacheOrder_;
    mutable std::unordered_set<int> asked_;
};

} // namespace nb
