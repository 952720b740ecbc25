/*
 * Turns one line of text into a change of the simulated card or a question about it. RunControl
 * takes the first word as the command, checks the remaining arguments, and then writes the card's
 * state, calls a method of CardLogic or names an action for the caller to carry out. The outcome
 * keeps the answer line apart from the bytes meant for the program; nothing here writes to the
 * port or waits. Arguments are checked before a setting is stored, so a refused value leaves the
 * old one in place.
 */
#include "control_commands.h"

#include <charconv>
#include <random>

namespace nb::cardsim {

// The help command answers with a separate list of names in RunControl, because this text spans
// many lines and an answer is a single line. A new command has to be entered in both.
const char* const kControlHelp =
    "ring [NUMBER]          incoming call: RING and the caller-id line (no number: withheld)\n"
    "missed                 MISSED_CALL line; a ringing call is over\n"
    "answer | end           the far end answers the dialled call / hangs up\n"
    "sms NUMBER TEXT        store a UCS-2 message and announce it with SMSR\n"
    "sms8 NUMBER TEXT       the same with an 8-bit GBK body\n"
    "store NUMBER TEXT      put a UCS-2 message on the RUIM without a notice\n"
    "record HEX             put a record of any bytes on the RUIM without a notice\n"
    "count | last-sent | state\n"
    "signal N | volume N | ruim STATE | pin PIN | attempts PIN_LEFT [PUK_LEFT]\n"
    "echo on|off | silent on|off | autoanswer on|off\n"
    "chunk N [DELAY_MS]     split every reply into N-byte writes (0: whole)\n"
    "burst COMMAND HEX      the next reply to COMMAND carries the given bytes in the same write\n"
    "sendstatus D [POLLS]   at+smss? answers 3 for POLLS polls after a send, then D\n"
    "refuse [NUMBER]        sends to NUMBER end with status 2 (no number: none refused)\n"
    "noise N | raw HEX      write N random bytes / the given bytes\n"
    "wait [MS] LINE         until the program has written LINE (default 10000 ms)\n"
    "lines                  the lines received so far, escaped, separated by tabs\n"
    "clear                  forget the lines received so far\n"
    "unplug | plug          pull the card (hang-up on the port) / insert it again\n";

namespace {

using Outcome = ControlOutcome;

// Line ends are stripped at the back only, so a line that still carries its CR or LF is accepted.
// The result points into the caller's text and is valid only as long as that text is.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// Takes the first word off `rest`; what remains keeps its inner blanks.
std::string_view nextWord(std::string_view& rest) {
    rest = trim(rest);
    // For "5551  a  b" the word is "5551" and "a  b" stays in `rest`. Without a blank, `end` is
    // npos and the word is the whole text.
    std::size_t end = rest.find_first_of(" \t");
    std::string_view word = rest.substr(0, end);
    // substr(npos) would throw, so a line of one word sets an empty remainder explicitly.
    rest = end == std::string_view::npos ? std::string_view{} : trim(rest.substr(end));
    return word;
}

// The whole text has to be a number: "12x" stops before its end and fails, as do "+5" and a value
// too large for int. `value` may have been written even then (12 for "12x"), so callers use it
// only after true.
bool toInt(std::string_view s, int& value) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return !s.empty() && ec == std::errc{} && end == s.data() + s.size();
}

bool toSwitch(std::string_view s, bool& value) {
    if (s == "on" || s == "off") {
        value = s == "on";
        return true;
    }
    return false;
}

Outcome answered(std::string answer, std::string bytes = {}) {
    Outcome o;
    o.answer = std::move(answer);
    o.bytes = std::move(bytes);
    return o;
}
Outcome ok(const std::string& detail = {}) { return answered(detail.empty() ? "OK" : "OK " + detail); }
Outcome error(const std::string& reason) { return answered("ERROR " + reason); }
Outcome send(std::string bytes) { return answered("OK", std::move(bytes)); }

// Blanks are skipped wherever they stand, even inside a pair; a tab is refused. `high` holds the
// first digit of a pair and is -1 between pairs: "4a" gives 4 * 16 + 10 = 74.
std::optional<std::string> fromHex(std::string_view hex) {
    std::string out;
    int high = -1;
    for (char c : hex) {
        if (c == ' ') continue;
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (v < 0) return std::nullopt;
        if (high < 0) {
            high = v;
        } else {
            out += static_cast<char>(high * 16 + v);
            high = -1;
        }
    }
    // A digit without its partner is an error, and so is input with no digits, so a successful
    // result has at least one byte.
    if (high >= 0 || out.empty()) return std::nullopt;
    return out;
}

std::string noise(int n) {
    // Seeded once and kept, so later calls continue the sequence instead of starting a new one.
    static std::mt19937 generator{std::random_device{}()};
    // The distribution runs over int because the standard does not allow it for char types; the
    // cast below brings the value back to one byte.
    std::uniform_int_distribution<int> byte(0, 255);
    std::string out;
    for (int i = 0; i < n; ++i) out += static_cast<char>(byte(generator));
    return out;
}

bool knownRuim(std::string_view s) {
    return s == "NOLOCK" || s == "READY" || s == "NORUIM" || s == "PIN" || s == "PUK" || s == "LOCK";
}

const char* callName(CardLogic::Call c) {
    switch (c) {
    case CardLogic::Call::Ringing: return "ringing";
    case CardLogic::Call::Dialling: return "dialling";
    case CardLogic::Call::Up: return "up";
    case CardLogic::Call::None: break;
    }
    return "none";
}

const char* modeName(CardLogic::Mode m) {
    switch (m) {
    case CardLogic::Mode::Block: return "block";
    case CardLogic::Mode::Data: return "data";
    case CardLogic::Mode::Command: break;
    }
    return "command";
}

// Stays on one line of name=value pairs, as the answer to a command must.
std::string describe(const CardLogic& card) {
    const CardState& s = card.State();
    return "signal=" + std::to_string(s.signal) + " volume=" + std::to_string(s.volume) + " ruim=" + s.ruim +
           " attempts=" + std::to_string(s.pinAttempts) + " stored=" + std::to_string(card.StoredCount()) +
           " call=" + callName(card.CallState()) + " mode=" + modeName(card.LineMode()) +
           " echo=" + (s.echo ? "on" : "off") + " silent=" + (s.silent ? "on" : "off");
}

// "NUMBER TEXT...": announced with SMSR, or put on the RUIM quietly.
Outcome message(CardLogic& card, std::string_view args, char coding, bool announce) {
    // nextWord moves `args` past the number, so what is left is the message text with its inner
    // blanks intact.
    std::string_view number = nextWord(args);
    StoredMessage m;
    m.number = std::string(number);
    m.text = std::string(args);
    m.coding = coding;
    std::optional<std::string> notice;
    // NewMessage returns the notice to send, while Store only tells whether it worked. A quiet
    // success becomes an empty string, so that a missing value means failure on both paths.
    if (announce) notice = card.NewMessage(std::move(m));
    else if (card.Store(std::move(m))) notice = std::string{};
    if (!notice) return error("message cannot be stored (number 1..13 characters, body at most 255 bytes)");
    return send(*notice);
}

Outcome waitFor(std::string_view args) {
    Outcome o = ok();
    o.action = Outcome::Action::Wait;
    std::string_view rest = args;
    int ms = 0;
    std::string_view first = nextWord(rest);
    // A leading number is the limit only when something follows it. "wait 500 OK" waits up to 500
    // ms for "OK"; "wait 500" waits for the line "500" with the default limit.
    if (toInt(first, ms) && !rest.empty()) {
        if (ms < 0) return error("negative wait");
        o.waitLimit = std::chrono::milliseconds(ms);
        args = rest;
    }
    if (args.empty()) return error("wait needs a line");
    o.waitLine = std::string(args);
    return o;
}

Outcome withAction(Outcome::Action a) {
    Outcome o = ok();
    o.action = a;
    return o;
}

} // namespace

// The first word is matched exactly, capitals included, and the branch that matches returns.
// `args` is already trimmed at both ends, so a command that takes one number also refuses extra
// words after it. `now` matters only to answer and end, which pass it on to the card.
ControlOutcome RunControl(CardLogic& card, std::string_view line, CardLogic::Clock::time_point now) {
    std::string_view args = line;
    const std::string_view command = nextWord(args);
    // A reference to the card's own state: assignments below take effect at once, which is why
    // they come after the checks.
    CardState& s = card.State();
    int n = 0;
    int m = 0;
    bool on = false;

    if (command == "ring") return send(card.IncomingCall(std::string(args)));
    if (command == "missed") return send(card.MissedCall());
    if (command == "answer") {
        // No value means that no call was waiting for an answer; otherwise the string is what the
        // card sends to the program.
        std::optional<std::string> begin = card.FarEndAnswers(now);
        return begin ? send(*begin) : error("no call is being dialled");
    }
    if (command == "end") {
        std::optional<std::string> end = card.FarEndHangsUp(now);
        return end ? send(*end) : error("no call");
    }
    if (command == "sms") return message(card, args, '4', true);
    if (command == "sms8") return message(card, args, '2', true);
    if (command == "store") return message(card, args, '4', false);
    if (command == "record") {
        // Only the hex notation is checked. The decoded bytes go to the card without a test of
        // their form as a record.
        std::optional<std::string> bytes = fromHex(args);
        if (!bytes) return error("record needs pairs of hex digits");
        card.StoreRecord(std::move(*bytes));
        return ok();
    }
    if (command == "count") return ok(std::to_string(card.StoredCount()));
    if (command == "last-sent") {
        const std::optional<SentMessage>& sent = card.LastSent();
        return sent ? ok(sent->number + " " + sent->text) : error("nothing sent");
    }
    if (command == "state") return ok(describe(card));
    if (command == "signal") {
        // 31 and 99 pass; 32 to 98 and negative values are refused.
        if (!toInt(args, n) || ((n < 0 || n > 31) && n != 99)) return error("signal is 0..31 or 99");
        s.signal = n;
        return ok();
    }
    if (command == "volume") {
        if (!toInt(args, n) || n < 0 || n > 4) return error("volume is 0..4");
        s.volume = n;
        return ok();
    }
    if (command == "ruim") {
        if (!knownRuim(args)) return error("ruim is NOLOCK, READY, NORUIM, PIN, PUK or LOCK");
        s.ruim = std::string(args);
        return ok();
    }
    if (command == "pin") {
        // The ends are already trimmed, so a blank found here lies between two words.
        if (args.empty() || args.find_first_of(" \t") != std::string_view::npos) return error("pin needs one word");
        s.pin = std::string(args);
        return ok();
    }
    if (command == "attempts") {
        std::string_view pin = nextWord(args);
        // Once the first word is taken, an empty `args` means that the second number was left out,
        // and pukAttempts keeps its value. Both are checked before either is stored: "attempts 3
        // x" changes nothing.
        if (!toInt(pin, n) || n < 0 || (!args.empty() && (!toInt(args, m) || m < 0)))
            return error("attempts PIN [PUK], both 0 or more");
        s.pinAttempts = n;
        if (!args.empty()) s.pukAttempts = m;
        return ok();
    }
    if (command == "echo" || command == "silent" || command == "autoanswer") {
        // The word is checked first because the next statement selects one of three fields and
        // assigns to it directly.
        if (!toSwitch(args, on)) return error(std::string(command) + " is on or off");
        (command == "echo" ? s.echo : command == "silent" ? s.silent : s.autoAnswer) = on;
        return ok();
    }
    if (command == "chunk") {
        std::string_view size = nextWord(args);
        if (!toInt(size, n) || n < 0 || (!args.empty() && (!toInt(args, m) || m < 0)))
            return error("chunk N [DELAY_MS], both 0 or more");
        s.chunkSize = n;
        // A delay left out keeps the earlier one: after "chunk 8 50", "chunk 4" still uses 50 ms.
        s.chunkDelayMs = args.empty() ? s.chunkDelayMs : m;
        return ok();
    }
    if (command == "sendstatus") {
        std::string_view digit = nextWord(args);
        if (!toInt(digit, n) || n < 0 || n > 9 || (!args.empty() && (!toInt(args, m) || m < 0)))
            return error("sendstatus D [POLLS]: D one digit, POLLS 0 or more");
        s.sendStatus = n;
        // Unlike the delay of chunk, a count left out is reset to 0, so "sendstatus 2" cancels the
        // polls set by an earlier "sendstatus 2 3".
        s.sendingPolls = args.empty() ? 0 : m;
        return ok();
    }
    if (command == "burst") {
        const std::string_view after = nextWord(args);
        // `args` now holds only the hex digits, as the command word was taken off. There is room
        // for one burst, so a later one replaces it.
        std::optional<std::string> bytes = fromHex(args);
        if (after.empty() || !bytes) return error("burst needs a command and pairs of hex digits");
        s.burstAfter = std::string(after);
        s.burstBytes = std::move(*bytes);
        return ok();
    }
    if (command == "refuse") {
        // One number is held at a time, and an empty argument overwrites it, which lifts the
        // refusal.
        s.refusedNumber = std::string(trim(args));
        return ok();
    }
    if (command == "noise") {
        // A bare "noise" fails in toInt, so it is refused instead of sending nothing.
        if (!toInt(args, n) || n < 1 || n > 4096) return error("noise is 1..4096 bytes");
        return send(noise(n));
    }
    if (command == "raw") {
        std::optional<std::string> bytes = fromHex(args);
        return bytes ? send(*bytes) : error("raw needs pairs of hex digits");
    }
    // From here to plug the card is not touched: the outcome only names the action, and the caller
    // that owns the pty has to perform it.
    if (command == "wait") return waitFor(args);
    if (command == "lines") return withAction(Outcome::Action::ListLines);
    if (command == "clear") return withAction(Outcome::Action::ClearLines);
    if (command == "unplug") return withAction(Outcome::Action::Unplug);
    if (command == "plug") return withAction(Outcome::Action::Plug);
    if (command == "help") return ok("commands: ring missed answer end sms sms8 store record count last-sent state signal volume ruim "
                                     "pin attempts echo silent autoanswer chunk burst sendstatus refuse noise raw wait lines clear unplug plug");
    // Reached by a line of blanks as well, since nextWord trims before it looks for a word.
    if (command.empty()) return error("empty command");
    return error("unknown command " + std::string(command));
}

} // namespace nb::cardsim
