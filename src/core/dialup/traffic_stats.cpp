/*
 * Builds sysfs paths from an interface name and reads the sent and received byte counters afresh
 * on each call. SetInterface must have been given a usable name first; until then there is no
 * sample.
 */
#include "core/dialup/traffic_stats.h"

#include <charconv>
#include <fcntl.h>
#include <unistd.h>

namespace nb {
namespace {

std::optional<std::uint32_t> readCounter(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // Room for the 20 digits of the largest 64-bit counter and its newline, where the parsing
    // stops.
    char buf[32];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    if (n < 0) return std::nullopt;
    unsigned long long value = 0;
    const auto r = std::from_chars(buf, buf + n, value);
    // The cast keeps the low 32 bits: 4294967301 becomes 5.
    return r.ec == std::errc{} ? static_cast<std::uint32_t>(value) : 0;
}

} // namespace

CTrafficStats::CTrafficStats(std::string sysfsRoot) : root_(std::move(sysfsRoot)) {}

void CTrafficStats::SetInterface(const std::string& name) {
    // The name comes from pppd's log: it must stay one path component.
    const bool plain = !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
    interface_ = plain ? name : std::string{};
}

std::optional<TrafficSample> CTrafficStats::Read() const {
    if (interface_.empty()) return std::nullopt;
    const std::string dir = root_ + "/class/net/" + interface_ + "/statistics/";
    const auto sent = readCounter(dir + "tx_bytes");
    const auto received = readCounter(dir + "rx_bytes");
    // Both or none: the interface can vanish between the two reads.
    if (!sent || !received) return std::nullopt;
    TrafficSample s;
    s.bytesSent = *sent;
    s.bytesReceived = *received;
    return s;
}

} // namespace nb
