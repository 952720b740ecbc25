#pragma once
// What the simulated card knows about itself: its readings, its RUIM, its
// stored messages and how it behaves on the line.
#include <string>

namespace nb::cardsim {

struct CardState {
    int signal = 31;              // +CSQ reading 0..31, or 99 for no signal
    int volume = 2;               // 0..4
    std::string ruim = "NOLOCK";  // NOLOCK, READY, NORUIM, PIN, PUK, LOCK
    std::string pin = "1234";
    int pinAttempts = 3;
    int pukAttempts = 10;
    bool echo = false;
    int chunkSize = 0;            // 0: each reply in one write; N: N-byte writes
    int chunkDelayMs = 0;         // pause between two chunks
    int sendStatus = 1;           // at+smss? digit after a send: 1 sent, 2 failed, 3/4/5 sending, 6 unsupported
    int sendingPolls = 0;         // polls after a send that still answer 3
    std::string refusedNumber;    // a send to this number ends with status 2; empty: none
    bool autoAnswer = false;      // the far end answers a dialled call at once
    bool silent = false;          // replies to nothing the program writes
    std::string burstAfter;       // a command line (any case); its next reply
    std::string burstBytes;       // carries these bytes behind it, in the same write
};

// A message on the RUIM, handed over by at+smsr.
struct StoredMessage {
    std::string number;           // 1..13 ASCII characters
    std::string text;             // UTF-8; encoded by the coding below
    std::string timestamp;        // YYYYMMDDhhmm; empty: the time it is stored
    char coding = '4';            // '4' UCS-2 big-endian, '2' 8-bit GBK
    std::string rawBody;          // bytes; when not empty, sent instead of the encoded text
};

// The block the program wrote after AT+SMSG=1, decoded.
struct SentMessage {
    std::string number;           // blank padding removed
    std::string text;             // UTF-8
    std::string block;            // every byte as it arrived
};

} // namespace nb::cardsim
