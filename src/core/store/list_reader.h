#pragma once
// A list's reads and writes of its table, made on the list's own worker
// thread over one kept connection: only the columns the list shows, a page
// of rows at a time, and whole-table passes that hand rows over one by one
// instead of holding them. Every call throws StoreError on a failure of the
// store.
#include "core/store/db_table.h"
#include "core/store/kept_connection.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nb {

using Cells = std::vector<std::string>;  // UTF-8, one per column
using CellsOf = Cells (*)(const ContactRecord&);

// What a list shows of a stored record: the columns its cells are made
// from (besides the key) and how.
struct ListShape {
    std::vector<std::string_view> columns;
    CellsOf cells = nullptr;
};

struct KeyedCells {
    int key = 0;
    Cells cells;
};

class CListReader {
public:
    CListReader(std::string path, std::string table, ListShape shape);

    const std::string& Path() const { return path_; }
    const std::string& Table() const { return table_; }
    const ListShape& Shape() const { return shape_; }

    // The first `count` rows with their cells, handed to `first`, then every
    // key; both in key order and as of one moment.
    std::vector<int> Open(std::size_t count, const std::function<void(std::vector<KeyedCells>)>& first);
    // The cells of each of `keys` the table still holds.
    std::vector<KeyedCells> Read(const std::vector<int>& keys);
    // The whole stored record `key`; an empty one when the table has none.
    ContactRecord Record(int key);
    // Every stored row in key order with the shape's columns (all 16 when
    // `whole`); the record is reused from row to row.
    void Visit(bool whole, const std::function<void(const ContactRecord&)>& visit);
    void Delete(const std::vector<int>& keys);
    void DeleteAll();

    DbConnection& Connection() { return kept_.Get(path_); }
    // After a failure: the next call opens the file anew.
    void Reset() { kept_.Drop(); }

private:
    std::string Select(bool whole) const;
    void ReadRow(const class DbStatement& st, bool whole, ContactRecord& record) const;

    std::string path_;
    std::string table_;
    ListShape shape_;
    std::vector<std::string ContactRecord::*> fields_;  // of shape_.columns
    KeptConnection kept_;
};

} // namespace nb
