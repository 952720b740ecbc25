/*
 * Reads the spool file as lines, turns them into entries, offers these to a callback and replaces
 * the file with what is left. Flush and Waiting both go through ReadLines and ToEntry; only Flush
 * changes the file, through Rewrite. Nothing but the directory is kept between calls, so each call
 * works on the file as it then is. An entry is known by the byte offset of its line, which holds
 * until a rewrite moves the lines behind a removed one.
 */
#include "core/store/sms_spool.h"

#include "core/platform/debug.h"
#include "core/store/sms_spool_slot.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nb {
namespace {


// The fields a kept row carries, in the order of a line.
constexpr std::array<std::string ContactRecord::*, 4> kSpooledFields = {
    &ContactRecord::MobilePhone, &ContactRecord::FirstName, &ContactRecord::SmsTime, &ContactRecord::Notes};

// Goes through the text once, so two backslashes followed by t give one backslash and a t, not a
// tab. A lone backslash at the end, or one before any other character, makes the whole text
// invalid.
bool unescape(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return false;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return false;
        }
    }
    return true;
}

// The system may take fewer bytes than offered, so each turn goes on behind those already written;
// an interrupted call is simply repeated.
bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Asks the open descriptor rather than the path, so the answer holds for the very file that is
// then read.
bool isRegular(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

void say(const std::string& what, const std::string& path) {
    DebugOut("spool: " + what + " " + path + ": " + std::strerror(errno));
}

} // namespace

CSmsSpool::CSmsSpool(std::string directory) : directory_(std::move(directory)) {}

std::string CSmsSpool::Path() const {
    return directory_.empty() ? std::string(kFileName) : directory_ + "/" + kFileName;
}

bool CSmsSpool::FromLine(const std::string& line, ContactRecord& row) {
    ContactRecord parsed;
    std::size_t from = 0;
    for (std::size_t i = 0; i < kSpooledFields.size(); ++i) {
        const std::size_t tab = line.find('\t', from);
        const bool last = i + 1 == kSpooledFields.size();
        // Each field but the last must end at a tab and the last must have none, so a row has
        // exactly three tabs. A tab inside a field is escaped and does not count.
        if (last != (tab == std::string::npos)) return false;
        const std::string field = line.substr(from, last ? std::string::npos : tab - from);
        if (!unescape(field, parsed.*kSpooledFields[i])) return false;
        from = tab + 1;
    }
    // The caller's row changes only once all four fields were read.
    row = std::move(parsed);
    return true;
}

bool CSmsSpool::ToEntry(const Line& line, Entry& entry) {
    entry = Entry{};
    entry.offset = line.offset;
    // The slot form is tried first. A slot with a damaged digit has two tabs, one too few for a
    // row, so it is no entry and Flush leaves its line alone.
    entry.isRecord = CSpoolSlot::FromLine(line.text, entry.timeText, entry.bytes);
    return entry.isRecord || FromLine(line.text, entry.row);
}

bool CSmsSpool::ReadLines(std::vector<Line>& lines) const {
    lines.clear();
    const std::string path = Path();
    // O_NONBLOCK keeps a pipe lying in the file's place from blocking the open; isRegular then
    // refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // No file means that nothing waits, which is a success without lines.
        if (errno == ENOENT) return true;
        say("cannot read", path);
        return false;
    }
    std::string bytes;
    bool ok = isRegular(fd);
    char chunk[4096];
    while (ok) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!ok) return false;
    std::size_t from = 0;
    while (from < bytes.size()) {
        std::size_t end = bytes.find('\n', from);
        if (end == std::string::npos) end = bytes.size();
        // Empty lines are skipped but their bytes still count: "ab", an empty line and "cd" give
        // the offsets 0 and 4.
        if (end > from) lines.push_back({static_cast<long long>(from), bytes.substr(from, end - from)});
        from = end + 1;
    }
    return true;
}

bool CSmsSpool::Rewrite(const std::vector<Line>& lines) const {
    const std::string path = Path();
    if (lines.empty()) return ::unlink(path.c_str()) == 0 || errno == ENOENT;
    const std::string temp = path + ".tmp";
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kSpoolFileMode);
    if (fd < 0) {
        say("cannot create", temp);
        return false;
    }
    std::string bytes;
    for (const auto& line : lines) bytes += line.text + '\n';
    // Synced before the rename, so that the spool's name does not pass to a file whose contents
    // have yet to reach the disk.
    const bool written = writeAll(fd, bytes) && ::fdatasync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        say("cannot replace", path);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

CSmsSpool::Result CSmsSpool::Flush(const Store& store) {
    Result result;
    std::vector<Line> lines;
    if (!ReadLines(lines)) return result;
    std::vector<Line> left;
    bool failing = false;
    bool changed = false;
    for (const auto& line : lines) {
        Entry entry;
        const bool readable = ToEntry(line, entry);
        if (readable && entry.isRecord && entry.bytes.empty()) {
            changed = true;
            continue;
        }
        // After the first refusal the store is not asked again. If it refuses the second of three
        // entries, stored is 1, waiting is 2 and both lines stay in their order.
        if (readable && !failing && store(entry)) {
            ++result.stored;
            changed = true;
            continue;
        }
        if (readable) {
            failing = true;
            ++result.waiting;
        }
        left.push_back(line);
    }
    // Should the rewrite fail, stored entries stay in the file and come to
    // the store once more later, which knows them: never a lost one.
    if (changed) Rewrite(left);
    return result;
}

std::vector<CSmsSpool::Entry> CSmsSpool::Waiting() const {
    std::vector<Line> lines;
    std::vector<Entry> entries;
    // A file that cannot be read leaves no lines, so the caller gets an empty list as if nothing
    // waited.
    ReadLines(lines);
    for (const auto& line : lines) {
        Entry entry;
        if (ToEntry(line, entry)) entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace nb
