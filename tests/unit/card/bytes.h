/*
 * Copies text, embedded zero bytes included, into owned byte vectors that tests hand to parsers as
 * pointer and length.
 */
#pragma once
// Captured card bytes for the parser tables.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nb::test {

inline std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Owns its copy, so the pointer stays valid after the source text is gone.
struct Snapshot {
    explicit Snapshot(std::string_view s) : bytes(Bytes(s)) {}
    const std::uint8_t* data() const { return bytes.data(); }
    int size() const { return static_cast<int>(bytes.size()); }
    std::vector<std::uint8_t> bytes;
};

} // namespace nb::test
