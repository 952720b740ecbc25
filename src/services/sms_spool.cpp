/*
 * Turns received rows into escaped, tab-separated lines of one spool file and hands them back to a
 * store callback later. Keep appends a line and syncs it; Flush reads the lines, offers the
 * readable rows to the callback and writes back what is left; Waiting reads the same lines and
 * changes nothing. ToLine and FromLine must stay exact inverses, because a line written by one run
 * may be parsed by another. The file is opened anew for each operation, so it is the state the
 * methods share.
 */
#include "services/sms_spool.h"

#include "platform/debug.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nb {
namespace {

constexpr mode_t kPrivate = 0600;

// The fields a received row carries, in the order of a line.
constexpr std::array<std::string ContactRecord::*, 4> kFields = {
    &ContactRecord::MobilePhone, &ContactRecord::FirstName, &ContactRecord::SmsTime, &ContactRecord::Notes};

// Works byte by byte, which suits UTF-8 because no byte of a multi-byte character equals one of
// these four. The text a, tab, b comes out as four characters: a, backslash, t, b.
std::string escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

bool unescape(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash at the very end escapes nothing, so the field is rejected before the next
        // index could run past the text.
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

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 counts as failure too, or the loop could spin without progress.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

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

std::string CSmsSpool::ToLine(const ContactRecord& row) {
    std::string line;
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        if (i) line += '\t';
        line += escape(row.*kFields[i]);
    }
    return line;
}

bool CSmsSpool::FromLine(const std::string& line, ContactRecord& row) {
    ContactRecord parsed;
    std::size_t from = 0;
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        const std::size_t tab = line.find('\t', from);
        const bool last = i + 1 == kFields.size();
        // Only the last field may lack a tab after it, so a line passes with exactly three raw
        // tabs: two end the loop early, and a fourth is found while reading the last field. Tabs
        // inside a text are escaped and do not count.
        if (last != (tab == std::string::npos)) return false;
        const std::string field = line.substr(from, last ? std::string::npos : tab - from);
        if (!unescape(field, parsed.*kFields[i])) return false;
        from = tab + 1;
    }
    row = std::move(parsed);
    return true;
}

bool CSmsSpool::Keep(const ContactRecord& row) {
    const std::string path = Path();
    // Read access is needed for the look at the last byte below; O_APPEND sends the write to the
    // end of the file.
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kPrivate);
    if (fd < 0) {
        say("cannot open", path);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // The mode given to open counts only when the file is created, so an existing file with other
    // rights is set to 0600 before the text goes in.
    if (ok && (st.st_mode & 0777) != kPrivate) ok = ::fchmod(fd, kPrivate) == 0;
    std::string line = ToLine(row) + '\n';
    // A line cut short by an earlier crash must not swallow this one.
    char lastByte = '\n';
    if (ok && st.st_size > 0 && ::pread(fd, &lastByte, 1, st.st_size - 1) == 1 && lastByte != '\n')
        line.insert(line.begin(), '\n');
    if (ok && !(writeAll(fd, line) && ::fdatasync(fd) == 0)) {
        say("cannot write", path);
        // st_size was taken before the append, so cutting back to it removes whatever part of the
        // line was written.
        if (::ftruncate(fd, st.st_size) != 0) say("cannot take back a partial line in", path);
        ok = false;
    }
    ::close(fd);
    return ok;
}

bool CSmsSpool::ReadLines(std::vector<std::string>& lines) const {
    lines.clear();
    const std::string path = Path();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // No file means no waiting rows: success with an empty list.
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
        // Empty lines are dropped, and a last line without LF is still returned.
        if (end > from) lines.push_back(bytes.substr(from, end - from));
        from = end + 1;
    }
    return true;
}

bool CSmsSpool::Rewrite(const std::vector<std::string>& lines) const {
    const std::string path = Path();
    // With nothing left the file is removed; one that is already gone counts as success.
    if (lines.empty()) return ::unlink(path.c_str()) == 0 || errno == ENOENT;
    const std::string temp = path + ".tmp";
    ::unlink(temp.c_str());
    // O_EXCL refuses an existing file, hence the unlink before it, which clears a leftover from an
    // interrupted run.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivate);
    if (fd < 0) {
        say("cannot create", temp);
        return false;
    }
    std::string bytes;
    for (const auto& line : lines) bytes += line + '\n';
    // The data is synced before the rename swaps the files, so the old content stays in place
    // until the new one is complete.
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
    std::vector<std::string> lines;
    if (!ReadLines(lines)) return result;
    std::vector<std::string> left;
    bool failing = false;
    for (const auto& line : lines) {
        ContactRecord row;
        const bool readable = FromLine(line, row);
        // After the first refusal the callback is not called again, which keeps the order. With A
        // stored, B refused and C behind it, stored is 1, waiting is 2, and B and C go back.
        if (readable && !failing && store(row)) {
            ++result.stored;
            continue;
        }
        if (readable) {
            failing = true;
            ++result.waiting;
        }
        left.push_back(line);
    }
    // Should the rewrite fail, stored rows stay in the file and are stored
    // once more later: a duplicate row, never a lost one.
    if (result.stored > 0) Rewrite(left);
    return result;
}

std::vector<ContactRecord> CSmsSpool::Waiting() const {
    std::vector<std::string> lines;
    std::vector<ContactRecord> rows;
    // A failed read leaves the list empty, so callers see the same as for an empty spool.
    ReadLines(lines);
    for (const auto& line : lines) {
        ContactRecord row;
        if (FromLine(line, row)) rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace nb
