/*
 * Checks the parser that finds an SMS record in the bytes received from the card and fills an
 * SmsRecord from it. Records are built with the helpers of record_bytes.h, then bent, cut short or
 * surrounded by other answers. A parse ends in one of three ways: Parsed with the fields filled,
 * NotYet while no complete record stands, or Refused with a reason and the record's extent. The
 * last tests cover two looser readings, one that does without the closing OK and one that collects
 * what facts it can from a record that cannot be taken.
 */
#include "bytes.h"
#include "record_bytes.h"
#include "core/card/sms_record_parser.h"

#include <gtest/gtest.h>

#include <cstring>

namespace nb {
namespace {
using namespace test;

// The snapshot ends with this call, but begin and end in the result are offsets into the bytes, so
// callers can still compare them with the string they passed.
RecordParse parse(const std::string& bytes, SmsRecord& record) {
    Snapshot s(bytes);
    return ParseSmsRecord(s.data(), s.size(), record);
}

TEST(SmsRecordParser, CardExampleFillsEveryField) {
    const std::string bytes = ExampleRecord();
    SmsRecord r;
    const auto p = parse(bytes, r);
    ASSERT_EQ(p.status, RecordStatus::Parsed);
    EXPECT_EQ(p.end, static_cast<int>(bytes.size()));
    EXPECT_STREQ(r.number, "13800138000");
    EXPECT_EQ(r.coding[0], 0);
    EXPECT_EQ(r.coding[1], '4');
    EXPECT_STREQ(r.timeStamp, "200309291405");
    EXPECT_EQ(r.dataLength, 4);
    EXPECT_EQ(std::memcmp(r.userData, kNiHaoUcs2.data(), 4), 0);
    // The body is followed by a zero byte that dataLength does not count.
    EXPECT_EQ(r.userData[4], 0);
}

TEST(SmsRecordParser, ParametersInAnyOrder) {
    SmsRecord r;
    const auto p = parse(RecordBytes({Body(kNiHaoUcs2), Stamp("200309291405"), Coding('4'), Number("10086")}), r);
    ASSERT_EQ(p.status, RecordStatus::Parsed);
    EXPECT_STREQ(r.number, "10086");
    EXPECT_EQ(r.dataLength, 4);
    EXPECT_STREQ(r.timeStamp, "200309291405");
}

// The 26 bytes before the BEL are skipped, so the 53-byte example record runs from 26 to 79; the
// partial answer after it stays outside the extent.
TEST(SmsRecordParser, OtherAnswersBeforeTheBelAreIgnored) {
    const std::string before = "\r\n+SMSC: 2\r\n\r\nOK\r\n\r\nRING\r\n";
    const std::string bytes = before + ExampleRecord() + "\r\n+CSQ: 3";
    SmsRecord r;
    const auto p = parse(bytes, r);
    ASSERT_EQ(p.status, RecordStatus::Parsed);
    EXPECT_EQ(p.begin, static_cast<int>(before.size()));
    EXPECT_EQ(p.end, static_cast<int>(before.size() + ExampleRecord().size()));
}

// The stamp given has 17 characters; the seconds and the zone are cut off.
TEST(SmsRecordParser, LongerStampKeepsTwelveCharacters) {
    SmsRecord r;
    // The length is given with the body because its first byte is a NUL, which would end a plain
    // literal at once.
    ASSERT_EQ(parse(RecordBytes({Number("1"), Coding('4'), Stamp("20030929140559+08"), Body({"\0A", 2})}), r).status,
              RecordStatus::Parsed);
    EXPECT_STREQ(r.timeStamp, "200309291405");
}

// The shortest prefix is empty and the longest lacks just the final LF, so the record is not taken
// before the whole closing line is there.
TEST(SmsRecordParser, EveryTruncationWaitsForMore) {
    const std::string bytes = ExampleRecord();
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        SmsRecord r;
        EXPECT_EQ(parse(bytes.substr(0, n), r).status, RecordStatus::NotYet) << n;
    }
}

// A broken layout gives the same status as an incomplete one, not a refusal. The cases are a wrong
// byte where the first comma belongs, a damaged OK, a fifth parameter where the closing line
// should start, and a stray BEL. In the last, a complete record follows, yet the parser does not
// go on to it.
TEST(SmsRecordParser, MalformedLayoutsAreNoRecord) {
    const std::string good = ExampleRecord();
    std::string noComma = good;
    noComma[2] = ';';
    std::string noOk = good;
    noOk[noOk.size() - 4] = 'X';
    const std::string fifth = RecordBytes({Number("1"), Coding('4'), Stamp("200309291405"), Body({"\0A", 2}), Body({"\0B", 2})});
    std::string laterBel = "\x07 garbage that is not a record at all......" + good;
    for (const auto& bytes : {noComma, noOk, fifth, laterBel}) {
        SmsRecord r;
        EXPECT_EQ(parse(bytes, r).status, RecordStatus::NotYet) << testing::PrintToString(bytes);
    }
}

TEST(SmsRecordParser, RefusalsNameTheirReasonAndLeaveTheRecord) {
    struct Case {
        std::vector<RecordParameter> parameters;
        std::string_view refusal;
    };
    // The first three rows fail on the sender: 33 characters where 32 is the limit, an embedded
    // line break, and letters with a blank. The last two fail on the type. 0x0102 has the same low
    // byte as the sender's 0x0002, so a parser that looked at one byte only would accept it.
    const Case table[] = {
        {{Number(std::string(33, '1')), Coding('4'), Stamp("200309291405"), Body({"\0A", 2})}, kUnsupportedSmsParameter},
        {{Number("10086\r\nATD1"), Coding('4'), Stamp("200309291405"), Body({"\0A", 2})}, kUnsupportedSmsParameter},
        {{Number("China Mobile"), Coding('4'), Stamp("200309291405"), Body({"\0A", 2})}, kUnsupportedSmsParameter},
        {{Number("13800138000"), Coding('4'), {0x0040, "200309291405"}, Body({"\0A", 2})},
         kUnsupportedSmsParameterType},
        {{Number("13800138000"), Coding('4'), {0x0102, "200309291405"}, Body({"\0A", 2})},
         kUnsupportedSmsParameterType},
    };
    for (const auto& c : table) {
        SmsRecord r;
        // A marker that must survive, since a refused record may not overwrite any of the sender
        // field.
        std::strcpy(r.number, "previous");
        const std::string bytes = RecordBytes(c.parameters);
        const auto p = parse(bytes, r);
        EXPECT_EQ(p.status, RecordStatus::Refused);
        EXPECT_EQ(p.refusal, c.refusal);
        // Its extent is known, so it can be kept as it came.
        EXPECT_EQ(p.begin, 0);
        EXPECT_EQ(p.end, static_cast<int>(bytes.size()));
        EXPECT_STREQ(r.number, "previous");
    }
}

TEST(SmsRecordParser, LongSendersEmptySendersAndLongBodiesAreTaken) {
    const std::string longest = "+8613800138000*#0123456789012345";  // 32 characters
    // 255 is the most that the single length byte can state. Both 255 and 153 have its top bit
    // set, so reading it as a signed char would give a negative length.
    const std::pair<std::string, int> table[] = {{longest, 255}, {"+8613800138000", 153}, {"", 2}};
    for (const auto& [number, length] : table) {
        SmsRecord r;
        const auto p = parse(RecordBytes({Number(number), Coding('4'), Stamp("200309291405"),
                                          Body(std::string(length, 'x'))}), r);
        ASSERT_EQ(p.status, RecordStatus::Parsed) << number;
        EXPECT_EQ(std::string(r.number), number);
        EXPECT_EQ(r.dataLength, length);
        EXPECT_EQ(r.userData[length - 1], 'x');
    }
}

// With RecordEnd::Parameters a record is complete once its last parameter is, and the closing line
// may be missing or cut anywhere.
TEST(SmsRecordParser, KeptBytesCountOnceTheirParametersStand) {
    const std::string good = ExampleRecord();
    const auto parseKept = [](const std::string& bytes, SmsRecord& r) {
        Snapshot s(bytes);
        return ParseSmsRecord(s.data(), s.size(), r, RecordEnd::Parameters);
    };
    const std::size_t closing = 6;  // CR LF "OK" CR LF
    // From no closing byte at all to all six; whatever part of the closing line is present counts
    // into the extent, so end equals the cut.
    for (std::size_t cut = good.size() - closing; cut <= good.size(); ++cut) {
        SmsRecord r;
        const auto p = parseKept(good.substr(0, cut), r);
        ASSERT_EQ(p.status, RecordStatus::Parsed) << cut;
        EXPECT_EQ(p.end, static_cast<int>(cut));
        EXPECT_STREQ(r.number, "13800138000");
    }
    // Short of the last parameter, or followed by what cannot close it: no record.
    std::string noOk = good;
    noOk[noOk.size() - 4] = 'X';
    const std::string fifth =
        RecordBytes({Number("1"), Coding('4'), Stamp("200309291405"), Body({"\0A", 2}), Body({"\0B", 2})});
    // The first case lacks the last byte of the body. The other two show that bytes after the
    // parameters must still be a beginning of the closing line.
    for (const auto& bytes : {good.substr(0, good.size() - closing - 1), noOk, fifth}) {
        SmsRecord r;
        EXPECT_EQ(parseKept(bytes, r).status, RecordStatus::NotYet) << testing::PrintToString(bytes);
    }
}

// Fields are read on their own here: an unknown type does not stop the stamp behind it from being
// found, and an unacceptable sender is left empty while the stamp is still given. Fields not found
// are emptied, so the earlier number never shows through.
TEST(SmsRecordParser, FactsOfARecordThatCannotBeTaken) {
    struct Case {
        std::string bytes;
        const char* number;
        const char* stamp;
    };
    const std::string unknownType =
        RecordBytes({Number("13800138000"), Coding('4'), {0x0040, "x"}, Stamp("200309291405")});
    const Case table[] = {
        {unknownType, "13800138000", "200309291405"},
        {unknownType.substr(0, 20), "13800138000", ""},  // cut short after the sender
        {RecordBytes({Number("China Mobile"), Stamp("200401020304")}), "", "200401020304"},
        {"no record here", "", ""},
    };
    for (const auto& c : table) {
        SmsRecord facts;
        std::strcpy(facts.number, "previous");
        Snapshot s(c.bytes);
        ReadSmsRecordFacts(s.data(), s.size(), facts);
        EXPECT_STREQ(facts.number, c.number);
        EXPECT_STREQ(facts.timeStamp, c.stamp);
        EXPECT_EQ(facts.dataLength, 0);
    }
}

TEST(SmsRecordParser, MissingParameterDoesNotKeepThePreviousMessagesField) {
    SmsRecord r;
    ASSERT_EQ(parse(ExampleRecord(), r).status, RecordStatus::Parsed);
    // A record with two bodies and no time stamp: no stale stamp survives.
    ASSERT_EQ(parse(RecordBytes({Number("13800138000"), Coding('4'), Body({"\0A", 2}), Body({"\0B\0C\0D\0E", 8})}), r).status,
              RecordStatus::Parsed);
    EXPECT_STREQ(r.timeStamp, "");
    // Of two bodies the later one stands: the first had 'A' at this place.
    EXPECT_EQ(r.userData[1], 'B');
}

} // namespace
} // namespace nb
