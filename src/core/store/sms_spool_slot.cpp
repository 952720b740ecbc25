/*
 * Writes a record into the spool in place, as hex digits in a line made beforehand at full length,
 * and reads such a line back. Reserve appends the line, Fill overwrites its digits as bytes come,
 * and Finish syncs and closes. They share the descriptor, where -1 means no slot and makes Fill
 * and Finish do nothing. The file must not be replaced between Reserve and Finish, or Fill would
 * write to the old one.
 */
#include "core/store/sms_spool_slot.h"

#include "core/platform/debug.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace nb {
namespace {

constexpr std::string_view kTag = "slot\t";
constexpr char kEmpty = '.';
constexpr char kDigits[] = "0123456789ABCDEF";

bool writeAt(int fd, std::string_view bytes, long long offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            // A write of zero bytes sets no errno, yet Reserve returns errno as the reason.
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Takes upper-case digits only, as HexDigits writes them; a lower-case one makes FromLine refuse
// the line.
int digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string HexDigits(std::string_view bytes) {
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (const char c : bytes) {
        // Where char is signed, a byte from 0x80 up would be negative and index outside the
        // digits. 0xA7 gives "A7".
        const auto b = static_cast<unsigned char>(c);
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0F];
    }
    return hex;
}

CSpoolSlot::~CSpoolSlot() { close(); }

CSpoolSlot::CSpoolSlot(CSpoolSlot&& other) noexcept { *this = std::move(other); }

CSpoolSlot& CSpoolSlot::operator=(CSpoolSlot&& other) noexcept {
    if (this != &other) {
        close();
        // The source is left with -1, so its destructor does not close the descriptor that now
        // belongs here.
        fd_ = std::exchange(other.fd_, -1);
        line_ = other.line_;
        data_ = other.data_;
        filled_ = other.filled_;
    }
    return *this;
}

void CSpoolSlot::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int CSpoolSlot::Reserve(const std::string& path) {
    close();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char timeText[32];
    if (!std::strftime(timeText, sizeof timeText, "%Y-%m-%d,%H:%M", &local)) timeText[0] = '\0';
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kSpoolFileMode);
    if (fd < 0) return errno;
    const auto fail = [fd](int error) {
        ::close(fd);
        return error;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(errno);
    if (!S_ISREG(st.st_mode)) return fail(EINVAL);
    // The mode given to open counts only for a new file, so one that exists with, say, 0644 is
    // narrowed here.
    if ((st.st_mode & 0777) != kSpoolFileMode && ::fchmod(fd, kSpoolFileMode) != 0) return fail(errno);

    std::string line;
    // A line cut short by an earlier crash must not swallow this one.
    char last = '\n';
    if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') line += '\n';
    const long long start = st.st_size + static_cast<long long>(line.size());
    line += kTag;
    line += timeText;
    line += '\t';
    // With a file of 100 bytes that lacks its last LF, the line starts at 101 and the digits at
    // 123, behind the tag (5), the time (16) and a tab.
    const long long data = st.st_size + static_cast<long long>(line.size());
    line.append(2 * kCapacity, kEmpty);
    line += '\n';
    if (!writeAt(fd, line, st.st_size) || ::fdatasync(fd) != 0) {
        // Saved first, for ftruncate may change errno. Cutting back to the old size also removes
        // the LF put before the line.
        const int error = errno;
        if (::ftruncate(fd, st.st_size) != 0) DebugOut("spool: cannot take back a partial slot in " + path);
        return fail(error);
    }
    fd_ = fd;
    line_ = start;
    data_ = data;
    filled_ = 0;
    return 0;
}

void CSpoolSlot::Fill(const std::uint8_t* bytes, int n) {
    if (fd_ < 0) return;
    n = std::clamp(n, 0, kCapacity);
    // Each call writes from the first digit on: 8 bytes after 10 give 16 digits and 4 dots.
    std::string hex = HexDigits({reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n)});
    // Fewer bytes than before: the room they took is empty again.
    if (n < filled_) hex.append(2 * static_cast<std::size_t>(filled_ - n), kEmpty);
    if (!writeAt(fd_, hex, data_)) DebugOut(std::string("spool: cannot fill a slot: ") + std::strerror(errno));
    filled_ = n;
}

void CSpoolSlot::Finish() {
    if (fd_ >= 0 && ::fdatasync(fd_) != 0) DebugOut(std::string("spool: cannot sync a slot: ") + std::strerror(errno));
    close();
}

bool CSpoolSlot::FromLine(std::string_view line, std::string& timeText, std::string& bytes) {
    if (line.substr(0, kTag.size()) != kTag) return false;
    line.remove_prefix(kTag.size());
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return false;
    timeText = std::string(line.substr(0, tab));
    line.remove_prefix(tab + 1);
    bytes.clear();
    for (std::size_t k = 0; k < line.size(); k += 2) {
        // A dot at the start of a pair ends the record, so a slot of dots alone is valid and has
        // no bytes. A dot or the line's end within a pair makes the line no slot.
        if (line[k] == kEmpty) break;
        const int high = digit(line[k]);
        const int low = k + 1 < line.size() ? digit(line[k + 1]) : -1;
        if (high < 0 || low < 0) return false;
        bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

} // namespace nb
