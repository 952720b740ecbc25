#pragma once
// Received messages that are not in sms_get yet. Reading a message removes
// it from the card, so each one is written here first and taken out once the
// table holds it: a store that fails (disk full, locked or damaged file), or
// a program that ends inside a lookup, leaves the message in this file, and
// the next store that works writes it to the table.
//
// The file lies in the program folder, mode 0600, one row per line: number,
// name, time and text separated by tabs, with backslash, tab, CR and LF
// escaped so no text can split a row. A symlink in its place is never
// followed; the spool then refuses to keep anything.
#include "storage/db_table.h"

#include <functional>
#include <string>
#include <vector>

namespace nb {

class CSmsSpool {
public:
    static constexpr const char* kFileName = "sms_get.spool";

    explicit CSmsSpool(std::string directory);

    std::string Path() const;
    // Appends `row` and flushes it to disk; false when it could not be kept.
    bool Keep(const ContactRecord& row);

    // Stores the rows that wait, oldest first, until `store` fails; the rest
    // stay. Lines that cannot be read as a row are left in the file as they are.
    using Store = std::function<bool(const ContactRecord&)>;
    struct Result {
        int stored = 0;
        int waiting = 0;
    };
    Result Flush(const Store& store);

    // The rows that wait, oldest first.
    std::vector<ContactRecord> Waiting() const;

    // One row as a line without its LF, and back; false for a line that is
    // not one.
    static std::string ToLine(const ContactRecord& row);
    static bool FromLine(const std::string& line, ContactRecord& row);

private:
    // The file's lines; false when it exists but cannot be read safely.
    bool ReadLines(std::vector<std::string>& lines) const;
    bool Rewrite(const std::vector<std::string>& lines) const;

    std::string directory_;
};

} // namespace nb
