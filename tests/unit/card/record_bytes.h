/*
 * Encodes SMS records as byte strings for the tests: BEL, the byte 4, the parameters back to back,
 * then CR LF OK CR LF.
 */
#pragma once
// Builds the card's answer to "at+smsr" from its parameters.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nb::test {

struct RecordParameter {
    int type;
    std::string data;
};

// Comma, type with its high byte first, one length byte, data. Only the low eight bits of the
// length are written, so data must stay within 255 bytes.
inline std::string RecordParameterBytes(const RecordParameter& p) {
    std::string out = ",";
    out += static_cast<char>(p.type >> 8);
    out += static_cast<char>(p.type & 0xFF);
    out += static_cast<char>(p.data.size());
    return out + p.data;
}

// The 4 is written however many parameters are passed.
inline std::string RecordBytes(const std::vector<RecordParameter>& parameters) {
    std::string out = "\x07\x04";
    for (const auto& p : parameters) out += RecordParameterBytes(p);
    return out + "\r\nOK\r\n";
}

inline RecordParameter Number(std::string n) { return {0x0002, std::move(n)}; }
// The braced list keeps the leading NUL.
inline RecordParameter Coding(char c) { return {0x0010, std::string{'\0', c}}; }
inline RecordParameter Stamp(std::string t) { return {0x0020, std::move(t)}; }
inline RecordParameter Body(std::string b) { return {0x0008, std::move(b)}; }

// 你好 as UTF-16 big-endian.
inline const std::string kNiHaoUcs2 = "\x4F\x60\x59\x7D";

inline std::string ExampleRecord() {
    return RecordBytes({Number("13800138000"), Coding('4'), Stamp("200309291405"), Body(kNiHaoUcs2)});
}

} // namespace nb::test
