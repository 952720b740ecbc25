#pragma once
// A report list of one table's records: grid lines, whole-row selection of
// several rows, fixed column widths, each row keyed by its record. It keeps
// the list and the table in step when rows are loaded or deleted.
#include "core/store/db_table.h"
#include "gui/lists/record_list_model.h"

#include <QTableView>

class QLineEdit;
#include <functional>
#include <string>
#include <vector>

namespace nb {

struct ListColumn {
    QString header;
    int width;
};

// The texts of one row, UTF-8, one per column.
using RowCells = std::function<std::vector<std::string>(const ContactRecord&)>;

// The list's integer form of a stored key: its decimal value, 0 for text
// that is none.
int KeyOf(const std::string& contactId);
inline std::string KeyText(int key) { return std::to_string(key); }

// Which cells of a row a search looks at.
struct SearchCells {
    std::vector<int> name;     // joined, in this order
    std::vector<int> numbers;  // at most three
    int body = -1;             // -1: none
};

// The search field above a list: it filters as the user types.
QLineEdit* MakeSearchField(QWidget* parent);

class CRecordList final : public QTableView {
public:
    CRecordList(const std::vector<ListColumn>& columns, QWidget* parent);

    CRecordListModel& Rows() { return model_; }
    const CRecordListModel& Rows() const { return model_; }

    // Every row of the table, in the order the table gives them.
    void Load(CDbTable& table, const RowCells& cells);
    // The record `key` was stored: its row is refreshed, or added at the
    // end when the list has none yet. A key the table no longer holds
    // changes nothing.
    void ShowStored(CDbTable& table, const std::string& key, const RowCells& cells);
    // Deletes the selected rows from the table, then from the list; nothing
    // is asked. Results of the table are not looked at: a row already gone
    // from the table leaves the list all the same.
    void DeleteSelected(CDbTable& table);
    // Empties the list, then the table.
    void DeleteAll(CDbTable& table);
    // Shows only the rows `query` finds in `table`; every row for an empty
    // query. A store that fails leaves the list as it was.
    void Search(const CDbTable& table, const QString& query, const SearchCells& cells);

    // The row and column at a point of the viewport; -1 for none.
    int RowAt(const QPoint& viewportPos) const;
    int ColumnAt(const QPoint& viewportPos) const;
    // The lowest selected row, -1 when none is.
    int FirstSelected() const;
    std::vector<int> SelectedRows() const;
    // A cell's text (UTF-8); empty outside the list.
    std::string Cell(int row, int column) const;
    // Widens the columns whose heading does not fit, in the font and padding
    // the list has now.
    void FitHeadings();

protected:
    void showEvent(QShowEvent* event) override;

private:
    CRecordListModel model_;
};

} // namespace nb
