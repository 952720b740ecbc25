#pragma once
// The rows of a report list: each shown row's cells and the key of the
// stored record it shows. A model rather than item widgets, and texts kept
// as the store gave them (UTF-8) until a cell is drawn, so that a history
// of a hundred thousand rows opens at once.
#include <QAbstractTableModel>
#include <QStringList>
#include <cstddef>
#include <string>
#include <vector>

namespace nb {

struct ListRow {
    int key = 0;
    std::vector<std::string> cells;  // UTF-8
};

class CRecordListModel final : public QAbstractTableModel {
public:
    explicit CRecordListModel(QStringList headers, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Rows as shown: with a filter set, only the rows it keeps.
    const ListRow& Row(int row) const { return rows_[Stored(row)]; }
    int RowCount() const { return static_cast<int>(filtered_ ? shown_.size() : rows_.size()); }
    // Every row held, shown or not.
    const std::vector<ListRow>& AllRows() const { return rows_; }

    // Shows only these of AllRows (ascending), until ClearFilter or new rows.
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

    void SetRows(std::vector<ListRow> rows);
    void AppendRow(ListRow row);
    void SetCells(int row, std::vector<std::string> cells);
    // `ascending` holds distinct valid rows in ascending order; they go
    // highest first, so the lower ones stay where they are until removed.
    void RemoveRows(const std::vector<int>& ascending);
    void Clear() { SetRows({}); }
    // Row i becomes what row order[i] was; selections follow their rows.
    void Reorder(const std::vector<int>& order);

private:
    std::size_t Stored(int row) const {
        return filtered_ ? shown_[static_cast<std::size_t>(row)] : static_cast<std::size_t>(row);
    }

    QStringList headers_;
    std::vector<CellDisplay> displays_;  // per column; null: the text as stored
    std::vector<ListRow> rows_;
    std::vector<std::size_t> shown_;
    bool filtered_ = false;
    std::vector<int> boldKeys_;
};

} // namespace nb
