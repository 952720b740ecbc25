#pragma once
// A report list of one table's records: grid lines, whole-row selection of
// several rows, fixed column widths, each row keyed by its record. Every
// read and write of the table runs on the list's own worker thread, a page
// of rows at a time, and ends by an event on the window's thread; a store
// that fails shows its text in the list.
#include "core/platform/task_thread.h"
#include "core/store/db_connection.h"
#include "core/store/db_table.h"
#include "core/store/list_reader.h"
#include "gui/lists/record_list_model.h"
#include "gui/shell/way_back.h"
#include "core/store/row_search.h"
#include "core/store/store_error.h"

#include <QTableView>

class QLabel;
class QLineEdit;
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace nb {

struct ListColumn {
    QString header;
    int width;
};

// The list's integer form of a stored key: its decimal value, 0 for text
// that is none.
int KeyOf(const std::string& contactId);
inline std::string KeyText(int key) { return std::to_string(key); }

// What a list's search looks in, for the hint its field shows.
enum class SearchedText { NamesAndNumbers, MessagesToo };

// The search field above a list: it filters as the user types.
QLineEdit* MakeSearchField(QWidget* parent, SearchedText searched);

class CRecordList final : public QTableView {
public:
    // The list shows `table` of the file at `path`, each row as `shape` makes it.
    CRecordList(const std::vector<ListColumn>& columns, const CDbTable& table, ListShape shape, QWidget* parent);
    ~CRecordList() override;

    CRecordListModel& Rows() { return model_; }
    const CRecordListModel& Rows() const { return model_; }

    // Reads every row of the table anew, in the order the table gives them;
    // `loaded` runs once all are there.
    void Load(std::function<void()> loaded = {});
    // The record `key` was stored: its row is refreshed, or added at the
    // end when the list has none yet. A key the table no longer holds
    // changes nothing.
    void ShowStored(const std::string& key);
    // Deletes the selected rows from the list, then from the table; nothing
    // is asked. A row already gone from the table leaves the list all the same.
    void DeleteSelected();
    // Empties the list, then the table.
    void DeleteAll();
    // Shows only the rows `query` finds; every row for an empty query. A
    // store that fails leaves the list as it was.
    void Search(const QString& query, const SearchCells& cells);
    // Puts the shown rows in ascending order of `column` of the cells
    // `cellsOf` makes; `sorted` runs once they are.
    void Sort(int column, CellsOf cellsOf, std::function<void()> sorted);
    // The shown rows in their order as the phone book's text file, or the
    // whole table as vCard or CSV; `written` hears 1 done, 0 the file could
    // not be written, -1 the store failed (reported).
    enum class ExportForm { Text, VCard, Csv };
    void Export(ExportForm form, const std::string& path, std::function<void(int)> written);

    // Runs `work` on the list's worker after all asked of it before; `done`
    // gets its result, or the store's failure, on the window's thread while
    // the list lives.
    template <class Result>
    void Run(std::function<Result(CListReader&)> work, std::function<void(std::optional<Result>, StoreError)> done);

    // Work started and not yet ended.
    bool Busy() const { return busy_ > 0; }
    // The store's text while a read of it failed; empty otherwise.
    QString StoreErrorText() const;

    // The row and column at a point of the viewport; -1 for none.
    int RowAt(const QPoint& viewportPos) const;
    int ColumnAt(const QPoint& viewportPos) const;
    // The lowest selected row, -1 when none is.
    int FirstSelected() const;
    std::vector<int> SelectedRows() const;
    // A cell's text (UTF-8); empty outside the list or while it is read.
    std::string Cell(int row, int column) const;
    // Widens the columns whose heading does not fit, in the font and padding
    // the list has now.
    void FitHeadings();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Fetch(std::vector<int> keys);
    void ShowFailure(const StoreError& error);
    // Runs, in the order it came, what waited for a load or a sort to end.
    void RunWaiting();

    CRecordListModel model_;
    std::shared_ptr<CListReader> reader_;
    std::shared_ptr<WayBack> delivery_;  // results reach the list while it lives
    TaskThread worker_;
    QLabel* failure_;
    int busy_ = 0;
    std::uint64_t loads_ = 0;     // the load whose rows count
    std::uint64_t searches_ = 0;  // the search whose rows count
    bool complete_ = true;        // every row of the last load is there
    int sorting_ = 0;             // sorts under way
    std::vector<std::function<void()>> waiting_;
};

template <class Result>
void CRecordList::Run(std::function<Result(CListReader&)> work,
                      std::function<void(std::optional<Result>, StoreError)> done) {
    ++busy_;
    const bool posted = worker_.Post([this, reader = reader_, delivery = delivery_, work = std::move(work), done]() {
        auto result = std::make_shared<std::optional<Result>>();
        auto failure = std::make_shared<StoreError>();
        try {
            *result = work(*reader);
        } catch (...) {
            reader->Reset();
            *failure = CaughtStoreFailure(reader->Path());
        }
        delivery->Post([this, done, result, failure] {
            --busy_;
            done(std::move(*result), *failure);
        });
    });
    if (posted) return;
    --busy_;
    done(std::nullopt, StoreError{0, "no worker thread"});
}

} // namespace nb
