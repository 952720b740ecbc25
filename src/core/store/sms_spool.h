#pragma once
// Received messages that are not in the tables yet. Reading a message
// removes it from the card, so its bytes are written here as they arrive
// (a slot, sms_spool_slot.h) and taken out once a table holds it: a store
// that fails (disk full, locked or damaged file), or a program that ends
// mid-read, leaves the message in this file, and the next flush (at start
// and after every read) stores it.
//
// The file lies in the program folder, mode 0600, one entry per line: a
// slot, or a row kept by an earlier version (number, name, time and text
// separated by tabs, with backslash, tab, CR and LF escaped). A symlink in
// its place is never followed; the spool then refuses to keep anything.
#include "core/store/sms_spool_slot.h"
#include "core/store/db_table.h"

#include <functional>
#include <string>
#include <vector>

namespace nb {

class CSmsSpool {
public:
    static constexpr const char* kFileName = kSpoolFileName;

    explicit CSmsSpool(std::string directory);

    std::string Path() const;

    // One entry that waits.
    struct Entry {
        long long offset = 0;   // where its line begins: a slot's Offset()
        bool isRecord = false;  // a slot; else a row
        ContactRecord row;      // MobilePhone, FirstName, SmsTime, Notes
        std::string timeText;   // a slot's: when it was made
        std::string bytes;      // a slot's: the record from its BEL, as far as it came
    };

    // Hands the entries to `store`, oldest first, until it fails; those it
    // took leave the file, the rest stay. Slots that never got a byte are
    // dropped unseen, lines that are no entry stay as they are. Only while
    // no read is filling a slot.
    using Store = std::function<bool(const Entry&)>;
    struct Result {
        int stored = 0;
        int waiting = 0;
    };
    Result Flush(const Store& store);

    // The entries that wait, oldest first (empty slots too).
    std::vector<Entry> Waiting() const;

    // A row kept by an earlier version from its line (without the LF);
    // false for a line that is none.
    static bool FromLine(const std::string& line, ContactRecord& row);

private:
    struct Line {
        long long offset;
        std::string text;
    };
    // The file's lines; false when it exists but cannot be read safely.
    bool ReadLines(std::vector<Line>& lines) const;
    bool Rewrite(const std::vector<Line>& lines) const;
    static bool ToEntry(const Line& line, Entry& entry);

    std::string directory_;
};

} // namespace nb
