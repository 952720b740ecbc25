#pragma once
// Room in the spool of received messages for the record the card is about
// to hand over. The card drops a message as it sends it, so the room is
// written and synced before the card is asked, and the record's bytes go
// into it as they arrive: a kill or a full disk afterwards leaves them in
// the spool for the next start.
//
// A slot is one line of fixed length: "slot", the local time it was made
// and room for the record as hex digits, '.' where no byte has come yet.
#include "core/card/sms_record_parser.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace nb {

inline constexpr const char* kSpoolFileName = "sms_get.spool";
// Received texts are the user's own: the spool and its copies are 0600.
inline constexpr unsigned kSpoolFileMode = 0600;

class CSpoolSlot {
public:
    static constexpr int kCapacity = kLongestSmsRecord;  // bytes from the BEL

    CSpoolSlot() = default;
    ~CSpoolSlot();
    CSpoolSlot(CSpoolSlot&& other) noexcept;
    CSpoolSlot& operator=(CSpoolSlot&& other) noexcept;

    // Appends an empty slot, made now, to the spool file at `path` (0600;
    // a symlink is never followed) and syncs it. 0, or the errno of why
    // there is no room: nothing is left of a slot that failed.
    int Reserve(const std::string& path);
    bool Reserved() const { return fd_ >= 0; }
    // Where the slot's line begins in the file: its name among the spool's lines.
    long long Offset() const { return line_; }

    // The record's bytes so far, from its BEL; what exceeds the room is
    // dropped, for no record is longer.
    void Fill(const std::uint8_t* bytes, int n);
    // Syncs what was filled and lets the file go.
    void Finish();

    // The slot's time and bytes from one line of the spool; false for a
    // line that is no slot.
    static bool FromLine(std::string_view line, std::string& timeText, std::string& bytes);

private:
    void close();

    int fd_ = -1;
    long long line_ = -1;
    long long data_ = 0;  // where the hex digits begin
    int filled_ = 0;
};

// Two upper-case hex digits per byte.
std::string HexDigits(std::string_view bytes);

} // namespace nb
