/*
 * Shows a table's records while the reading and writing of the store runs on a worker. Load draws
 * the first page, then brings in the remaining keys; cells of further rows are read when the model
 * misses them and calls Fetch. Results come back on the window's thread, where a counter (loads_,
 * searches_) or the model's version tells whether they still fit the rows. Search, Sort and Export
 * need a complete list at rest, so until complete_ is true and sorting_ is 0 they queue in
 * waiting_, which RunWaiting empties.
 */
#include "gui/lists/record_list.h"

#include "core/store/list_export.h"
#include "core/store/list_order.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <algorithm>
#include <charconv>
#include <sqlite3.h>

namespace nb {
namespace {

QStringList headersOf(const std::vector<ListColumn>& columns) {
    QStringList headers;
    for (const ListColumn& c : columns) headers << c.header;
    return headers;
}

// Whole rows are selected, so a frame around the one current cell only
// looks like a stray mark.
class RowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
    }
};

using HeldRows = std::unordered_map<int, Cells>;

// The returned function refers to `held` without copying it, so the map must outlive it. Search
// and Export call this inside the job, on the map the job itself owns.
std::function<const Cells*(int)> heldIn(const HeldRows& held) {
    return [&held](int key) -> const Cells* {
        const auto found = held.find(key);
        return found == held.end() ? nullptr : &found->second;
    };
}

} // namespace

QLineEdit* MakeSearchField(QWidget* parent, SearchedText searched) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("search"));
    field->setPlaceholderText(searched == SearchedText::MessagesToo
                                  ? QCoreApplication::translate("CRecordList", "搜索姓名、号码或短信内容")
                                  : QCoreApplication::translate("CRecordList", "搜索姓名或号码"));
    field->setAccessibleName(QCoreApplication::translate("CRecordList", "搜索"));
    field->setClearButtonEnabled(true);
    return field;
}

// Parses the leading digits: "42x" gives 42, while "", "x42" and a number beyond int give 0.
int KeyOf(const std::string& contactId) {
    int key = 0;
    const auto [end, error] = std::from_chars(contactId.data(), contactId.data() + contactId.size(), key);
    return error == std::errc() ? key : 0;
}

CRecordList::CRecordList(const std::vector<ListColumn>& columns, const CDbTable& table, ListShape shape,
                         QWidget* parent)
    : QTableView(parent),
      model_(headersOf(columns)),
      reader_(std::make_shared<CListReader>(table.FilePath(), table.TableName(), std::move(shape))),
      delivery_(std::make_shared<WayBack>(this)),
      failure_(new QLabel(viewport())) {
    setModel(&model_);
    model_.SetFetch([this](std::vector<int> keys) { Fetch(std::move(keys)); });
    setItemDelegate(new RowDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setContextMenuPolicy(Qt::CustomContextMenu);
    verticalHeader()->hide();
    // One fixed row height: a long list lays out without measuring each row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);
    QHeaderView* header = horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setSectionsClickable(true);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) header->resizeSection(c, columns[c].width);
    FitHeadings();
    failure_->setObjectName(QStringLiteral("storeError"));
    failure_->setAlignment(Qt::AlignCenter);
    failure_->setWordWrap(true);
    failure_->hide();
}

// A job still on the worker has its own reference to delivery_, and its callbacks use `this`. The
// way back is closed before any member is destroyed, so that they do not reach a list half gone.
CRecordList::~CRecordList() { delivery_->Close(); }

void CRecordList::FitHeadings() {
    // A column is never narrower than its heading: translated headings run
    // longer, and a skin's style sheet brings its own font and padding.
    QHeaderView* header = horizontalHeader();
    // Makes sure the style sheet's font and padding are in force before anything is measured.
    header->ensurePolished();
    for (int c = 0; c < model_.columnCount(); ++c) {
        QStyleOptionHeader option;
        option.initFrom(header);
        option.text = model_.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        option.section = c;
        const int heading = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
        // Takes the larger of the style's answer and the text width with margins. With a header
        // margin of 4, a text 80 wide needs 80 + 2 * 4 + 4 = 92; if the style says 88, a column of
        // 70 grows to 92 and one of 120 stays.
        const int needed = std::max(heading, header->fontMetrics().horizontalAdvance(option.text) + margins);
        if (header->sectionSize(c) < needed) header->resizeSection(c, needed);
    }
}

void CRecordList::showEvent(QShowEvent* event) {
    // The font or style sheet may have changed since the constructor measured the headings.
    FitHeadings();
    QTableView::showEvent(event);
}

void CRecordList::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // The label is in no layout, so its size has to follow the viewport by hand.
    failure_->setGeometry(viewport()->rect());
}

void CRecordList::ShowFailure(const StoreError& error) {
    // A failure without text of its own (no file could be opened, no memory) still says why the list is empty.
    failure_->setText(QString::fromUtf8(error.message.empty() ? sqlite3_errstr(error.code) : error.message.c_str()));
    failure_->setGeometry(viewport()->rect());
    failure_->show();
    failure_->raise();
}

void CRecordList::RunWaiting() {
    // Checked anew on each pass, since a step may itself start a load or a sort. With a Sort and
    // an Export waiting, the Sort raises sorting_ to 1 and the loop stops; the Export gets its
    // turn when that sort ends and calls RunWaiting again.
    while (complete_ && sorting_ == 0 && !waiting_.empty()) {
        auto then = std::move(waiting_.front());
        // Taken out before it runs: the step may add to waiting_ and so move the vector's storage.
        waiting_.erase(waiting_.begin());
        then();
    }
}

// isHidden asks about the label itself, so the text is given even while the list is not on screen.
QString CRecordList::StoreErrorText() const { return failure_->isHidden() ? QString() : failure_->text(); }

// `loaded` is queued before the job starts and runs from waiting_ once `finish` sets complete_. If
// a newer Load overtakes this one, it stays queued until that one ends. A load that fails also
// counts as complete, with an empty list, so that queued calls do not hang.
void CRecordList::Load(std::function<void()> loaded) {
    const std::uint64_t load = ++loads_;
    complete_ = false;
    if (loaded) waiting_.push_back(std::move(loaded));
    const auto finish = [this, load](std::optional<std::vector<int>> keys, const StoreError& error) {
        // Overtaken by a newer Load or by DeleteAll, which now has charge of complete_.
        if (load != loads_) return;
        if (keys) {
            failure_->hide();
            model_.CompleteRows(std::move(*keys));
        } else {
            model_.Clear();
            ShowFailure(error);
        }
        complete_ = true;
        RunWaiting();
    };
    // The first page is drawn while the keys of the rest are read.
    auto delivery = delivery_;
    Run<std::vector<int>>(
        [this, load, delivery](CListReader& reader) {
            // The callback runs during the job, so the first page is posted ahead of the job's own
            // result and CompleteRows finds it in place.
            return reader.Open(CRecordListModel::kPageRows, [&](std::vector<KeyedCells> first) {
                auto rows = std::make_shared<std::vector<KeyedCells>>(std::move(first));
                delivery->Post([this, load, rows] {
                    if (load != loads_) return;
                    std::vector<int> keys;
                    keys.reserve(rows->size());
                    for (const KeyedCells& r : *rows) keys.push_back(r.key);
                    failure_->hide();
                    model_.SetRows(std::move(keys), std::move(*rows));
                });
            });
        },
        finish);
}

// If the read fails, the keys still go to TakeCells, with no rows. It files them as empty, so that
// each repaint does not ask the failing store for them again.
void CRecordList::Fetch(std::vector<int> keys) {
    const std::uint64_t load = loads_;
    Run<std::vector<KeyedCells>>([keys](CListReader& reader) { return reader.Read(keys); },
                                 [this, load, keys](std::optional<std::vector<KeyedCells>> read, const StoreError& e) {
                                     if (load != loads_) return;
                                     if (!read) ShowFailure(e);
                                     model_.TakeCells(keys, read ? std::move(*read) : std::vector<KeyedCells>());
                                 });
}

void CRecordList::ShowStored(const std::string& key) {
    if (key.empty()) return;
    const int k = KeyOf(key);
    const std::uint64_t load = loads_;
    Run<std::vector<KeyedCells>>([k](CListReader& reader) { return reader.Read({k}); },
                                 [this, k, load](std::optional<std::vector<KeyedCells>> read, const StoreError&) {
                                     if (!read || read->empty() || load != loads_) return;
                                     // Looked up only now, because rows may have come, gone or
                                     // moved while the record was read.
                                     if (model_.RowOfKey(k) >= 0) model_.TakeCells({k}, std::move(*read));
                                     else model_.AppendRow(k, std::move(read->front().cells), false);
                                 });
}

void CRecordList::DeleteSelected() {
    const std::vector<int> selected = SelectedRows();
    if (selected.empty()) return;
    std::vector<int> keys;
    // Noted before RemoveRows, after which these row numbers mean other records.
    for (int row : selected) keys.push_back(model_.Key(row));
    model_.RemoveRows(selected);
    Run<int>(
        [keys](CListReader& reader) {
            reader.Delete(keys);
            return 1;
        },
        [](std::optional<int> done, const StoreError& e) {
            if (!done) ReportStoreFailure(e);
        });
}

void CRecordList::DeleteAll() {
    // Rows of a load still under way are gone as well.
    ++loads_;
    model_.Clear();
    failure_->hide();
    Run<int>(
        [](CListReader& reader) {
            reader.DeleteAll();
            return 1;
        },
        [](std::optional<int> done, const StoreError& e) {
            if (!done) ReportStoreFailure(e);
        });
    // The `finish` of a dropped load returns early and would leave this false. The deletion is
    // already posted, so the steps released here read the table after it.
    complete_ = true;
    RunWaiting();
}

void CRecordList::Search(const QString& query, const SearchCells& cells) {
    // Counted for an empty query too, so that a search still running cannot bring its filter back
    // once it is cleared.
    const std::uint64_t search = ++searches_;
    if (query.trimmed().isEmpty()) {
        model_.ClearFilter();
        return;
    }
    if (!complete_ || sorting_ > 0) {
        waiting_.push_back([this, query, cells, search] {
            // A query typed later makes this one void by the time its turn comes.
            if (search == searches_) Search(query, cells);
        });
        return;
    }
    const std::uint64_t version = model_.Version();
    // The job gets copies of the keys and held rows, as the model is used on the window's thread.
    // It searches all keys, not the shown ones, so a new query is not limited to what the last one
    // found.
    Run<std::vector<std::size_t>>(
        [keys = model_.AllKeys(), held = model_.HeldRows(), typed = query.toStdString(), cells](CListReader& reader) {
            return MatchingRows(reader, typed, keys, heldIn(held), cells);
        },
        [this, search, version, query, cells](std::optional<std::vector<std::size_t>> found, const StoreError& e) {
            if (search != searches_) return;
            if (!found) return ReportStoreFailure(e);
            // Rows came, went or moved meanwhile: asked again of the rows there are now.
            if (version != model_.Version()) return Search(query, cells);
            model_.SetFilter(std::move(*found));
        });
}

void CRecordList::Sort(int column, CellsOf cellsOf, std::function<void()> sorted) {
    // One sort at a time, each from the order the last one left.
    if (!complete_ || sorting_ > 0) {
        waiting_.push_back([this, column, cellsOf, sorted] { Sort(column, cellsOf, sorted); });
        return;
    }
    ++sorting_;
    // The order that comes back consists of row numbers within the keys shown now. If rows come or
    // go meanwhile, those numbers no longer fit, and the version tells.
    const std::uint64_t version = model_.Version();
    Run<std::vector<int>>(
        [shown = model_.ShownKeys(), column, cellsOf](CListReader& reader) {
            return SortedOrder(reader, shown, column, cellsOf);
        },
        [this, version, column, cellsOf, sorted](std::optional<std::vector<int>> order, const StoreError& e) {
            // Lowered first, so that `sorted` and RunWaiting find the list free. An order that no
            // longer fits sends the sort to the front of waiting_, ahead of calls made after it: a
            // waiting Export then follows the repeated Sort. After a failure the rows keep their
            // order and `sorted` is not called.
            --sorting_;
            if (!order) ReportStoreFailure(e);
            else if (version != model_.Version()) waiting_.insert(waiting_.begin(), [this, column, cellsOf, sorted] { Sort(column, cellsOf, sorted); });
            else {
                model_.Reorder(*order);
                if (sorted) sorted();
            }
            RunWaiting();
        });
}

void CRecordList::Export(ExportForm form, const std::string& path, std::function<void(int)> written) {
    // The rows as they stand once every load and sort asked for has ended.
    if (!complete_ || sorting_ > 0) {
        waiting_.push_back([this, form, path, written] { Export(form, path, written); });
        return;
    }
    // Only the text form follows the screen: it gets the shown keys in their order and the held
    // cells. The other two are made from the table alone, so filter, sort and held cells have no
    // part in them.
    Run<int>(
        [form, path, shown = form == ExportForm::Text ? model_.ShownKeys() : std::vector<int>(),
         held = model_.HeldRows()](CListReader& reader) {
            if (form == ExportForm::Text) return ExportListText(reader, shown, heldIn(held), path);
            return ExportCards(reader, form == ExportForm::VCard, path);
        },
        [written](std::optional<int> result, const StoreError& e) {
            if (!result) ReportStoreFailure(e);
            if (written) written(result ? *result : -1);
        });
}

int CRecordList::RowAt(const QPoint& viewportPos) const { return rowAt(viewportPos.y()); }

int CRecordList::ColumnAt(const QPoint& viewportPos) const { return columnAt(viewportPos.x()); }

int CRecordList::FirstSelected() const {
    const std::vector<int> selected = SelectedRows();
    return selected.empty() ? -1 : selected.front();
}

std::vector<int> CRecordList::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    // The selection comes in no fixed order. RemoveRows needs ascending rows, and FirstSelected
    // takes the front as the lowest.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::string CRecordList::Cell(int row, int column) const {
    if (row < 0 || row >= model_.RowCount() || column < 0) return {};
    const Cells* cells = model_.CellsAt(row);
    if (!cells) return {};
    // A row can have fewer cells than the list has columns, as the empty ones do that TakeCells
    // files for records gone from the table.
    return static_cast<std::size_t>(column) < cells->size() ? (*cells)[static_cast<std::size_t>(column)]
                                                             : std::string();
}

} // namespace nb
