#include "modem/receive_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace nb {
namespace {

std::vector<std::uint8_t> pattern(int n, int from = 0) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>('A' + (from + i) % 26);
    return bytes;
}

void appendInChunks(CReceiveBuffer& b, const std::vector<std::uint8_t>& bytes, int chunk) {
    for (std::size_t off = 0; off < bytes.size(); off += static_cast<std::size_t>(chunk)) {
        const int n = std::min(chunk, static_cast<int>(bytes.size() - off));
        ASSERT_EQ(b.Append(bytes.data() + off, n), 1);
    }
}

struct Held {
    int count = -1;
    std::uint8_t bytes[CReceiveBuffer::kCapacity];
};

// The snapshot carries the whole area, so the bytes behind the count are
// visible: any operation that left stale bytes there shows up here.
Held snapshot(const CReceiveBuffer& b) {
    Held h;
    std::memset(h.bytes, 0xEE, sizeof h.bytes);
    EXPECT_EQ(b.Snapshot(h.bytes, h.count), 1);
    return h;
}

bool zeroTail(const Held& h) {
    return std::all_of(h.bytes + h.count, h.bytes + CReceiveBuffer::kCapacity, [](std::uint8_t c) { return c == 0; });
}

struct AppendCase {
    int held;
    int chunk;
    int dropped;  // oldest bytes that go before the chunk is added
};

class AppendTrim : public ::testing::TestWithParam<AppendCase> {};

TEST_P(AppendTrim, KeepsTheNewest212ThenAddsTheChunk) {
    const AppendCase c = GetParam();
    CReceiveBuffer b;
    // Up to 212 in small pieces, beyond that with one big append, which is
    // the only way a buffer holds more than 212 + 80.
    const auto old = pattern(c.held);
    const int small = std::min(c.held, 212);
    appendInChunks(b, std::vector<std::uint8_t>(old.begin(), old.begin() + small), 53);
    if (c.held > small) {
        ASSERT_EQ(b.Append(old.data() + small, c.held - small), 1);
    }
    ASSERT_EQ(b.Count(), c.held);

    const auto chunk = pattern(c.chunk, 7);
    ASSERT_EQ(b.Append(chunk.data(), c.chunk), 1);
    const Held h = snapshot(b);
    const int kept = c.held - c.dropped;
    ASSERT_EQ(h.count, kept + c.chunk);
    EXPECT_TRUE(std::equal(old.begin() + c.dropped, old.end(), h.bytes));
    EXPECT_EQ(0, std::memcmp(h.bytes + kept, chunk.data(), static_cast<std::size_t>(c.chunk)));
    EXPECT_TRUE(zeroTail(h));
}

INSTANTIATE_TEST_SUITE_P(Cases, AppendTrim,
                         ::testing::Values(AppendCase{0, 80, 0},      // empty
                                           AppendCase{212, 10, 0},    // exactly 212: nothing dropped
                                           AppendCase{213, 1, 1},     // one over
                                           AppendCase{250, 80, 38},   // 38 oldest go, 292 result
                                           AppendCase{292, 80, 80},   // the most a port's client holds
                                           AppendCase{511, 80, 299}));  // a full area

TEST(ReceiveBuffer, RefusesAppendsThatAreEmptyNegativeOrWouldFillTheArea) {
    CReceiveBuffer b;
    const auto bytes = pattern(400);
    EXPECT_EQ(b.Append(bytes.data(), 0), 0);
    EXPECT_EQ(b.Append(bytes.data(), -5), 0);
    EXPECT_EQ(b.Append(nullptr, 10), 0);
    EXPECT_EQ(b.Append(bytes.data(), 300), 0);  // 212 + 300 leaves no NUL
    EXPECT_EQ(b.Count(), 0);
    EXPECT_EQ(b.Append(bytes.data(), 299), 1);
    EXPECT_EQ(b.Count(), 299);
}

TEST(ReceiveBuffer, ConsumeMovesTheRestToTheFrontFollowedByZeros) {
    CReceiveBuffer b;
    const std::string text = "\r\nRING\r\n\r\nCNI: 123\r\n";
    b.Append(reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<int>(text.size()));
    ASSERT_EQ(b.Consume(8), 1);
    const Held h = snapshot(b);
    ASSERT_EQ(h.count, static_cast<int>(text.size()) - 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(h.bytes), static_cast<std::size_t>(h.count)), text.substr(8));
    EXPECT_TRUE(zeroTail(h));
}

TEST(ReceiveBuffer, ConsumingEverythingOrMoreEmptiesIt) {
    // More than is held happens when the reader trimmed between a client's
    // snapshot and its consume: the client meant "all of it".
    for (int extra : {0, 1, 400}) {
        CReceiveBuffer b;
        const auto bytes = pattern(50);
        b.Append(bytes.data(), 50);
        EXPECT_EQ(b.Consume(50 + extra), 1);
        const Held h = snapshot(b);
        EXPECT_EQ(h.count, 0) << "extra " << extra;
        EXPECT_TRUE(zeroTail(h));
    }
}

TEST(ReceiveBuffer, ConsumeOfNothingOrLessIsRefused) {
    CReceiveBuffer b;
    const auto bytes = pattern(10);
    b.Append(bytes.data(), 10);
    EXPECT_EQ(b.Consume(0), 0);
    EXPECT_EQ(b.Consume(-3), 0);
    EXPECT_EQ(b.Count(), 10);
}

TEST(ReceiveBuffer, ClearZeroesTheWholeArea) {
    CReceiveBuffer b;
    appendInChunks(b, pattern(292), 80);
    ASSERT_EQ(b.Clear(), 1);
    const Held h = snapshot(b);
    EXPECT_EQ(h.count, 0);
    EXPECT_TRUE(zeroTail(h));
}

TEST(ReceiveBuffer, SnapshotLeavesTheBufferAsItWas) {
    CReceiveBuffer b;
    const auto bytes = pattern(30);
    b.Append(bytes.data(), 30);
    const Held first = snapshot(b);
    const Held second = snapshot(b);
    EXPECT_EQ(second.count, 30);
    EXPECT_EQ(0, std::memcmp(first.bytes, second.bytes, sizeof first.bytes));
    int n = -1;
    EXPECT_EQ(b.Snapshot(nullptr, n), 0);
}

// A reader that looked, then took, while an append trimmed the front: it
// takes what its copy's offsets meant, never the bytes that came after.
TEST(ReceiveBuffer, ConsumeThroughAMarkSurvivesATrimInBetween) {
    struct Case {
        const char* what;
        int sent, taken, appended;
        int left;  // bytes held afterwards
    };
    const Case cases[] = {
        {"no trim", 100, 30, 20, 90},
        {"trim shorter than the part taken", 240, 100, 40, 40 + 212 - 72},
        {"trim past the part taken", 290, 50, 40, 212 + 40},
    };
    for (const Case& c : cases) {
        CReceiveBuffer b;
        appendInChunks(b, pattern(c.sent), 80);
        std::uint8_t copy[CReceiveBuffer::kCapacity];
        int n = 0;
        std::uint64_t mark = 0;
        ASSERT_EQ(b.Snapshot(copy, n, mark), 1);
        const auto later = pattern(c.appended, 7);
        ASSERT_EQ(b.Append(later.data(), c.appended), 1);
        b.ConsumeThrough(mark, c.taken);
        const Held h = snapshot(b);
        EXPECT_EQ(h.count, c.left) << c.what;
        // What follows the taken part is still there, up to the new bytes.
        EXPECT_EQ(0, std::memcmp(h.bytes + h.count - c.appended, later.data(), later.size())) << c.what;
        if (c.sent - c.taken <= 212)
            EXPECT_EQ(0, std::memcmp(h.bytes, copy + c.taken, static_cast<std::size_t>(c.sent - c.taken))) << c.what;
    }
}

} // namespace
} // namespace nb
