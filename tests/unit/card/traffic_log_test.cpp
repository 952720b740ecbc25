/*
 * Checks how bytes on the port become one printable log line: a direction marker, then the data
 * with control bytes and backslashes escaped and PIN digits masked.
 */
#include "core/card/traffic_log.h"

#include <gtest/gtest.h>

#include <string>

namespace nb {
namespace {

std::string format(std::string_view marker, const std::string& bytes) {
    return FormatTraffic(marker, reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
}

TEST(TrafficLog, EscapesControlBytes) {
    using namespace std::string_literals;
    EXPECT_EQ(format(kSentMarker, "AT\r\n"), "--> AT\\r\\n");
    // The s suffix keeps the zero byte and what follows it; a plain literal would end there.
    EXPECT_EQ(format(kReceivedMarker, "\x07\x04\0OK\\"s), "<-- \\x07\\x04\\x00OK\\\\");
}

TEST(TrafficLog, APinNeverReachesTheDebugOutput) {
    // Each digit becomes one asterisk.
    EXPECT_EQ(format(kSentMarker, "AT+RLOCK=1,1234\r\n"), "--> AT+RLOCK=1,****\\r\\n");
    EXPECT_EQ(format(kSentMarker, "at+rlock=1,98765432\r\n"), "--> at+rlock=1,********\\r\\n");
    // Queries and the card's answers carry no PIN.
    EXPECT_EQ(format(kSentMarker, "AT+RLOCK?\r\n"), "--> AT+RLOCK?\\r\\n");
    EXPECT_EQ(format(kReceivedMarker, "\r\n+RLOCK:1,PASS,0x9000\r\n"), "<-- \\r\\n+RLOCK:1,PASS,0x9000\\r\\n");
}

} // namespace
} // namespace nb
