#include "gui/lists/record_list.h"

#include "core/store/row_search.h"

#include <QHeaderView>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <algorithm>
#include <charconv>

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

} // namespace

QLineEdit* MakeSearchField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("search"));
    field->setPlaceholderText(QCoreApplication::translate("CRecordList", "搜索姓名、号码或短信内容"));
    field->setAccessibleName(QCoreApplication::translate("CRecordList", "搜索"));
    field->setClearButtonEnabled(true);
    return field;
}

int KeyOf(const std::string& contactId) {
    int key = 0;
    const auto [end, error] = std::from_chars(contactId.data(), contactId.data() + contactId.size(), key);
    return error == std::errc() ? key : 0;
}

CRecordList::CRecordList(const std::vector<ListColumn>& columns, QWidget* parent)
    : QTableView(parent), model_(headersOf(columns)) {
    setModel(&model_);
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
}

void CRecordList::FitHeadings() {
    // A column is never narrower than its heading: translated headings run
    // longer, and a skin's style sheet brings its own font and padding.
    QHeaderView* header = horizontalHeader();
    header->ensurePolished();
    for (int c = 0; c < model_.columnCount(); ++c) {
        QStyleOptionHeader option;
        option.initFrom(header);
        option.text = model_.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        option.section = c;
        const int heading = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
        const int needed = std::max(heading, header->fontMetrics().horizontalAdvance(option.text) + margins);
        if (header->sectionSize(c) < needed) header->resizeSection(c, needed);
    }
}

void CRecordList::showEvent(QShowEvent* event) {
    FitHeadings();
    QTableView::showEvent(event);
}

void CRecordList::Load(CDbTable& table, const RowCells& cells) {
    // Row by row: a long history never stands in memory as whole records.
    std::vector<ListRow> rows;
    if (table.VisitAll([&rows](std::size_t expected) { rows.reserve(expected); },
                       [&rows, &cells](ContactRecord& r) { rows.push_back({KeyOf(r.ContactId), cells(r)}); }) != 1)
        rows.clear();
    model_.SetRows(std::move(rows));
}

void CRecordList::ShowStored(CDbTable& table, const std::string& key, const RowCells& cells) {
    ContactRecord record;
    if (key.empty() || table.GetRecord(key, record) != 1 || record.ContactId.empty()) return;
    const int shown = model_.RowOfKey(KeyOf(key));
    if (shown >= 0) model_.SetCells(shown, cells(record));
    else model_.AppendRow({KeyOf(key), cells(record)});
}

void CRecordList::DeleteSelected(CDbTable& table) {
    const std::vector<int> selected = SelectedRows();
    for (int row : selected) table.DeleteRecord(KeyText(model_.Row(row).key));
    model_.RemoveRows(selected);
}

void CRecordList::DeleteAll(CDbTable& table) {
    model_.Clear();
    table.DeleteAll();
}

void CRecordList::Search(const CDbTable& table, const QString& query, const SearchCells& cells) {
    const std::string typed = query.toStdString();
    if (query.trimmed().isEmpty()) {
        model_.ClearFilter();
        return;
    }
    const std::vector<ListRow>& rows = model_.AllRows();
    const auto cellOf = [](const ListRow& row, int c) -> std::string_view {
        return c >= 0 && static_cast<std::size_t>(c) < row.cells.size() ? row.cells[static_cast<std::size_t>(c)]
                                                                         : std::string_view();
    };
    std::string name;  // the joined name of the row last asked for
    const auto texts = [&](std::size_t i) {
        const ListRow& row = rows[i];
        RowTexts t;
        t.key = row.key;
        name.clear();
        for (int c : cells.name) name += cellOf(row, c);
        t.name = name;
        for (std::size_t n = 0; n < cells.numbers.size() && n < t.numbers.size(); ++n)
            t.numbers[n] = cellOf(row, cells.numbers[n]);
        t.body = cellOf(row, cells.body);
        return t;
    };
    std::vector<std::size_t> found;
    if (MatchingRows(table.FilePath(), table.TableName(), typed, rows.size(), texts, found) == 1)
        model_.SetFilter(std::move(found));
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
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::string CRecordList::Cell(int row, int column) const {
    if (row < 0 || row >= model_.RowCount() || column < 0) return {};
    const std::vector<std::string>& cells = model_.Row(row).cells;
    return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)] : std::string();
}

} // namespace nb
