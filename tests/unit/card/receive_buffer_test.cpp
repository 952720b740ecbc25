#include "core/card/receive_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The held bytes as a snapshot gives them; the NUL behind them is checked.
std::vector<std::uint8_t> held(const CReceiveBuffer& b) {
    std::vector<std::uint8_t> copy(3, 0xEE);
    const int n = b.Snapshot(copy);
    EXPECT_EQ(copy.size(), static_cast<std::size_t>(n) + 1);
    EXPECT_EQ(copy.back(), 0);
    copy.pop_back();
    return copy;
}

std::vector<std::uint8_t> joined(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Nothing is dropped for the client's being slow: a reader that feeds
// chunk after chunk before the client looks leaves every byte in place,
// however many there are.
TEST(ReceiveBuffer, KeepsEveryUnconsumedByteInOrder) {
    for (int before : {0, 212, 250, 292, 511, 4000}) {
        CReceiveBuffer b;
        const auto old = pattern(before);
        appendInChunks(b, old, 80);
        const auto chunk = pattern(80, 7);
        ASSERT_EQ(b.Append(chunk.data(), 80), 1);
        EXPECT_EQ(b.Count(), before + 80) << before;
        EXPECT_EQ(held(b), joined(old, chunk)) << before;
    }
}

TEST(ReceiveBuffer, OverflowRefusesTheChunkKeepsWhatIsHeldAndLastsUntilCleared) {
    CReceiveBuffer b;
    const auto full = pattern(CReceiveBuffer::kCapacity - 10);
    ASSERT_EQ(b.Append(full.data(), static_cast<int>(full.size())), 1);
    const auto ten = pattern(10, 3);
    ASSERT_EQ(b.Append(ten.data(), 10), 1);  // exactly full
    EXPECT_FALSE(b.Overflowed());
    const auto one = pattern(1);
    EXPECT_EQ(b.Append(one.data(), 1), 0);
    EXPECT_TRUE(b.Overflowed());
    EXPECT_EQ(held(b), joined(full, ten));
    // Room made afterwards does not hide the gap: bytes after it would
    // read as if they followed the held ones.
    ASSERT_EQ(b.Consume(1000), 1);
    EXPECT_EQ(b.Append(one.data(), 1), 0);
    EXPECT_TRUE(b.Overflowed());
    EXPECT_EQ(b.Count(), CReceiveBuffer::kCapacity - 1000);
    ASSERT_EQ(b.Clear(), 1);
    EXPECT_FALSE(b.Overflowed());
    EXPECT_EQ(b.Append(one.data(), 1), 1);
    EXPECT_EQ(b.Count(), 1);
}

TEST(ReceiveBuffer, RefusesAppendsThatAreEmptyOrNegative) {
    CReceiveBuffer b;
    const auto bytes = pattern(10);
    EXPECT_EQ(b.Append(bytes.data(), 0), 0);
    EXPECT_EQ(b.Append(bytes.data(), -5), 0);
    EXPECT_EQ(b.Append(nullptr, 10), 0);
    EXPECT_EQ(b.Count(), 0);
    EXPECT_FALSE(b.Overflowed());
}

TEST(ReceiveBuffer, ConsumeMovesTheRestToTheFront) {
    CReceiveBuffer b;
    const std::string text = "\r\nRING\r\n\r\nCNI: 123\r\n";
    b.Append(reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<int>(text.size()));
    ASSERT_EQ(b.Consume(8), 1);
    const auto rest = held(b);
    EXPECT_EQ(std::string(rest.begin(), rest.end()), text.substr(8));
}

TEST(ReceiveBuffer, ConsumingEverythingOrMoreEmptiesIt) {
    for (int extra : {0, 1, 400}) {
        CReceiveBuffer b;
        const auto bytes = pattern(50);
        b.Append(bytes.data(), 50);
        EXPECT_EQ(b.Consume(50 + extra), 1);
        EXPECT_TRUE(held(b).empty()) << "extra " << extra;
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

TEST(ReceiveBuffer, ClearEmptiesIt) {
    CReceiveBuffer b;
    appendInChunks(b, pattern(292), 80);
    ASSERT_EQ(b.Clear(), 1);
    EXPECT_TRUE(held(b).empty());
}

TEST(ReceiveBuffer, SnapshotLeavesTheBufferAsItWasAndReplacesTheCopy) {
    CReceiveBuffer b;
    const auto bytes = pattern(30);
    b.Append(bytes.data(), 30);
    std::vector<std::uint8_t> copy(500, 0x55);  // an earlier, longer snapshot
    EXPECT_EQ(b.Snapshot(copy), 30);
    EXPECT_EQ(copy.size(), 31u);
    EXPECT_EQ(held(b), bytes);
    EXPECT_EQ(b.Count(), 30);
}

// A client looks, the reader adds, the client takes what it looked at:
// the bytes that came in between stay, whole.
TEST(ReceiveBuffer, ConsumingWhatASnapshotHeldKeepsWhatCameAfter) {
    CReceiveBuffer b;
    appendInChunks(b, pattern(290), 80);
    std::vector<std::uint8_t> copy;
    const int seen = b.Snapshot(copy);
    const auto later = pattern(200, 5);
    appendInChunks(b, later, 80);
    ASSERT_EQ(b.Consume(seen), 1);
    EXPECT_EQ(held(b), later);
}

} // namespace
} // namespace nb
