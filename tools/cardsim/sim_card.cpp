/*
 * Plays a serial card on a pseudo-terminal. A server thread polls the master side, passes what the
 * program wrote to CardLogic and sends the replies back through handle and send; timeouts,
 * hang-ups and a dropped DTR yield exchanges that take the same path. Callers on other threads
 * query or change the same card, and Control can send bytes of its own between replies. Start
 * opens a fresh pty and launches the thread; stopServing ends the thread before it closes the pty,
 * after which Start may be called again.
 */
#include "sim_card.h"

#include "card_logic.h"
#include "control_commands.h"
#include "pty_master.h"
#include "slave_link.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace nb::cardsim {
namespace {

using Clock = CardLogic::Clock;
using namespace std::chrono_literals;

// While nobody holds the slave, the master reports hang-up at once: look
// again at this pace instead of spinning.
constexpr auto kClosedPortPoll = 20ms;
// A pty has no DTR line: the speed B0 on the slave stands for DTR dropped
// (what pppd's hang-up sets). It is looked for at this pace during a data
// call, when it matters.
constexpr auto kDtrPoll = 20ms;
// A program that stops reading loses what does not fit after this.
constexpr auto kWriteLimit = 1000ms;

std::string escape(std::string_view bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char ch : bytes) {
        // Where char is signed, a byte of 0x80 or more would be negative and index hex out of
        // bounds below.
        auto c = static_cast<unsigned char>(ch);
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else if (c >= 0x20 && c < 0x7F) out += ch;
        else {
            // Two digits, high half first: byte 0x1A has halves 1 and 10 and comes out as \x1A.
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

std::string describeReceived(const Exchange& e, const std::optional<SentMessage>& sent) {
    switch (e.kind) {
    case Exchange::Kind::Line: return "--> " + escape(e.received);
    case Exchange::Kind::Block:
        return "--> " + escape(e.received) + "  (message block to " + (sent ? sent->number + ": " + sent->text : "?") + ")";
    case Exchange::Kind::Data: return "--> data " + escape(e.received);
    case Exchange::Kind::Note: break;
    }
    // Only notes get here, through the break above; their text is passed on unescaped.
    return "--- " + e.received;
}

} // namespace

// The locks nest in one order: lifecycle, then writeLock, then lock. None is recursive, so note,
// send and handle, which take lock themselves, must be called without it.
struct SimCard::Impl {
    explicit Impl(CardState initial) : card(std::move(initial)) {}

    mutable std::mutex lock;  // card, lines, slavePath, listeners
    CardLogic card;
    std::vector<std::string> lines;
    std::condition_variable linesChanged;
    std::string slavePath;
    TrafficLog log;
    SlaveListener slaveListener;

    std::mutex writeLock;  // one reply at a time on the line; guards pty
    // The server thread uses Fd() without writeLock. That holds because the pty is opened before
    // the thread starts and closed after it is joined.
    PtyMaster pty;
    int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::mutex lifecycle;  // plugging in and pulling out, one at a time; guards link
    std::unique_ptr<SlaveLink> link;
    std::thread server;
    std::atomic<bool> plugged{false};
    std::atomic<bool> stop{false};

    // Copies the sink and calls it without lock, so a sink may query the card. It can still run
    // under writeLock or on the server thread, so it must neither send nor unplug: either could
    // deadlock.
    void note(const std::string& text) {
        TrafficLog sink;
        {
            std::lock_guard g(lock);
            sink = log;
        }
        if (sink) sink(text);
    }

    void send(std::string_view bytes) {
        int chunk = 0;
        int delayMs = 0;
        {
            std::lock_guard g(lock);
            chunk = card.State().chunkSize;
            delayMs = card.State().chunkDelayMs;
        }
        // Held through the pauses between chunks too, so a reply from the server thread and bytes
        // from Control never interleave.
        std::lock_guard g(writeLock);
        if (!pty.IsOpen()) {
            note("--- not sent, card unplugged: " + escape(bytes));
            return;
        }
        note("<-- " + escape(bytes));
        // With chunkSize 5, a reply of 12 bytes goes out as 5, 5 and 2, with the delay before the
        // second and third piece. A chunkSize of 0 or less sends it whole.
        std::size_t step = chunk > 0 ? static_cast<std::size_t>(chunk) : bytes.size();
        std::size_t sent = 0;
        for (std::size_t at = 0; at < bytes.size(); at += step) {
            if (at > 0 && delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            std::string_view piece = bytes.substr(at, step);
            std::size_t n = pty.Write(piece, kWriteLimit);
            sent += n;
            // A short write ends the reply; the rest is counted as dropped and not tried again. If
            // the second piece of those 12 bytes takes only 3, sent is 8 and 4 are lost.
            if (n < piece.size()) break;
        }
        if (sent < bytes.size()) note("--- the port is not reading: " + std::to_string(bytes.size() - sent) + " bytes dropped");
    }

    // Finishes exchanges in order: records the line, wakes WaitForLine, logs, then replies. A
    // waiter can therefore wake before the reply is on the line.
    void handle(std::vector<Exchange> exchanges) {
        for (Exchange& e : exchanges) {
            std::optional<SentMessage> sent;
            {
                std::lock_guard g(lock);
                if (e.kind == Exchange::Kind::Line) lines.push_back(e.received);
                if (e.kind == Exchange::Kind::Block) sent = card.LastSent();
            }
            if (e.kind == Exchange::Kind::Line) linesChanged.notify_all();
            note(describeReceived(e, sent));
            if (!e.reply.empty()) send(e.reply);
        }
    }

    // Gives the longest sleep poll may take: 20 ms while the port is closed or in a data call,
    // otherwise no limit (-1), and less if the card has an earlier deadline.
    int pollTimeoutMs(bool portClosed) {
        std::optional<Clock::time_point> deadline;
        bool dataCall = false;
        {
            std::lock_guard g(lock);
            deadline = card.NextDeadline();
            dataCall = card.LineMode() == CardLogic::Mode::Data;
        }
        auto limit = portClosed ? std::chrono::milliseconds(kClosedPortPoll)
                     : dataCall ? std::chrono::milliseconds(kDtrPoll)
                                : std::chrono::milliseconds(-1);
        if (deadline) {
            // Rounded up, since a deadline 0.4 ms away would otherwise become 0 and make the loop
            // spin until it is reached. One already past gives 0, so Tick runs at once.
            auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
            left = std::max(left, 0ms);
            limit = limit.count() < 0 ? left : std::min(limit, left);
        }
        return static_cast<int>(limit.count());
    }

    // A zero timeout makes this a look, not a wait; no POLLHUP means some program has the slave
    // open. A failed poll counts as not held.
    bool portHeld() const {
        pollfd p{pty.Fd(), POLLIN, 0};
        return ::poll(&p, 1, 0) >= 0 && !(p.revents & POLLHUP);
    }

    // The master's view of the slave's settings is the slave's own.
    bool dtrDropped() const {
        termios t{};
        // A failed tcgetattr counts as DTR still up, so an error does not end a data call.
        return ::tcgetattr(pty.Fd(), &t) == 0 && ::cfgetospeed(&t) == B0;
    }

    void portClosed() {
        std::string why;
        {
            std::lock_guard g(writeLock);
            // The pty outlives the program that had it open, so an exclusive mode left set would
            // keep the next program out.
            if (pty.IsOpen() && !pty.ClearExclusiveMode(why)) note("--- the port stays exclusive: " + why);
        }
        note("--- port closed");
        std::vector<Exchange> ended;
        {
            std::lock_guard g(lock);
            ended = card.PortClosed();
        }
        handle(std::move(ended));
    }

    // Reads what the program wrote and answers it: >0 bytes taken, 0 or -1
    // as read() gives them.
    ssize_t takeInput() {
        char buffer[4096];
        ssize_t n = ::read(pty.Fd(), buffer, sizeof buffer);
        if (n <= 0) return n;
        std::vector<Exchange> exchanges;
        {
            std::lock_guard g(lock);
            exchanges = card.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), Clock::now());
        }
        handle(std::move(exchanges));
        return n;
    }

    // While the port is closed: has it been opened since the last look?
    // Bytes waiting mean it was, perhaps only briefly.
    bool lookForOpenPort() {
        pollfd p{pty.Fd(), POLLIN, 0};
        if (::poll(&p, 1, 0) < 0) return false;
        bool held = !(p.revents & POLLHUP);
        // Bytes together with a hang-up mean the port was opened, written and closed between two
        // looks. The bytes are answered first, then the close is reported, so the card sees both
        // in order.
        if ((p.revents & POLLIN) && takeInput() > 0 && !held) portClosed();
        if (held) note("--- port opened");
        return held;
    }

    // The server thread's loop: wait, take input or notice a close or opening, then let the card
    // act on DTR and elapsed time. It runs until stop is set or poll fails for a reason other than
    // EINTR.
    void serve() {
        bool closed = !portHeld();
        while (!stop) {
            pollfd fds[2] = {{wakeFd, POLLIN, 0}, {pty.Fd(), POLLIN, 0}};
            // A closed port is left out of the set, as its standing hang-up would end each poll at
            // once; the 20 ms timeout paces the looks instead.
            int r = ::poll(fds, closed ? 1 : 2, pollTimeoutMs(closed));
            if (r < 0 && errno != EINTR) break;
            if (fds[0].revents & POLLIN) {
                eventfd_t ignored;
                eventfd_read(wakeFd, &ignored);
            }
            if (stop) break;
            if (closed) {
                closed = !lookForOpenPort();
            } else if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
                // While read still gives bytes the port counts as open, so what a program wrote
                // just before closing is answered before the close. EAGAIN without hang-up or
                // error only means there is nothing to read.
                ssize_t n = takeInput();
                // A hang-up counts even when the port was opened again
                // before we looked: it closed in between.
                if (n == 0 || (n < 0 && errno != EINTR && (errno != EAGAIN || (fds[1].revents & (POLLHUP | POLLERR))))) {
                    closed = true;
                    portClosed();
                }
            }
            const bool hungUp = !closed && dtrDropped();
            std::vector<Exchange> expired;
            {
                std::lock_guard g(lock);
                if (hungUp) expired = card.DtrDropped();
                // Tick runs on each pass, whatever woke the loop, and its exchanges follow those
                // of a dropped DTR. They are handled after lock is released.
                for (Exchange& e : card.Tick(Clock::now())) expired.push_back(std::move(e));
            }
            handle(std::move(expired));
        }
    }

    // Needs lifecycle held, and must not run on the server thread, which would then join itself.
    // Does no harm if the card was never started.
    void stopServing() {
        // The link goes before the pty it names: the freed number is the
        // next pty's, anyone's.
        if (link) link->Remove();
        plugged = false;
        stop = true;
        // The thread may be in a poll without time limit; stop is set first so that it finds it on
        // waking.
        eventfd_write(wakeFd, 1);
        if (server.joinable()) server.join();
        // Waits for a send under way on another thread; a later one finds the pty closed and only
        // logs.
        std::lock_guard g(writeLock);
        pty.Close();
    }
};

SimCard::SimCard(CardState initial) : impl_(std::make_unique<Impl>(std::move(initial))) {}

SimCard::~SimCard() {
    {
        std::lock_guard life(impl_->lifecycle);
        impl_->stopServing();
    }
    if (impl_->wakeFd >= 0) ::close(impl_->wakeFd);
}

// Calling it while the card is plugged in changes nothing and returns true.
bool SimCard::Start() {
    Impl& d = *impl_;
    std::lock_guard life(d.lifecycle);
    if (d.server.joinable()) return true;
    if (d.wakeFd < 0) return false;
    {
        std::lock_guard g(d.writeLock);
        if (!d.pty.Open()) return false;
    }
    SlaveListener listener;
    {
        std::lock_guard g(d.lock);
        d.slavePath = d.pty.SlavePath();
        listener = d.slaveListener;
    }
    std::string linkError;
    // A link that cannot be made is only logged; the card still starts. It is set before the
    // listener runs, so whoever is told of the new port finds the link in place.
    if (d.link && !d.link->PointTo(d.pty.SlavePath(), linkError)) d.note("--- " + linkError);
    // stopServing leaves stop set, and serve would return at once if the thread started before
    // this.
    d.stop = false;
    d.server = std::thread([&d] { d.serve(); });
    d.plugged = true;
    d.note("--- card plugged in at " + d.pty.SlavePath());
    // Called with lifecycle held, so the listener must not call Start, Unplug or KeepLinkAt.
    if (listener) listener(d.pty.SlavePath());
    return true;
}

// While unplugged this only stores the path and returns true; the next Start makes the link. An
// earlier SlaveLink removes its own link as it is replaced, before PointTo makes the new one.
bool SimCard::KeepLinkAt(const std::string& path, std::string& error) {
    Impl& d = *impl_;
    std::lock_guard life(d.lifecycle);
    d.link = std::make_unique<SlaveLink>(path);
    return !d.plugged || d.link->PointTo(d.pty.SlavePath(), error);
}

// Empty before the first Start; after Unplug it still gives the last path.
std::string SimCard::SlavePath() const {
    std::lock_guard g(impl_->lock);
    return impl_->slavePath;
}

void SimCard::SetTrafficLog(TrafficLog log) {
    std::lock_guard g(impl_->lock);
    impl_->log = std::move(log);
}

void SimCard::SetSlaveListener(SlaveListener listener) {
    std::lock_guard g(impl_->lock);
    impl_->slaveListener = std::move(listener);
}

// RunControl changes the card under lock and returns what remains to be done. That is done after
// the lock is released, because the actions take locks themselves and Wait may block up to its
// limit.
std::string SimCard::Control(const std::string& line) {
    Impl& d = *impl_;
    d.note("ctl " + escape(line));
    ControlOutcome o;
    {
        std::lock_guard g(d.lock);
        o = RunControl(d.card, line, CardLogic::Clock::now());
    }
    switch (o.action) {
    case ControlOutcome::Action::Unplug: Unplug(); break;
    case ControlOutcome::Action::Plug:
        if (Plugged()) o.answer = "ERROR already plugged in";
        else o.answer = Start() ? "OK " + SlavePath() : "ERROR no pseudo-terminal";
        break;
    case ControlOutcome::Action::Wait:
        if (!WaitForLine(o.waitLine, o.waitLimit)) o.answer = "ERROR not received: " + o.waitLine;
        break;
    case ControlOutcome::Action::ClearLines: ClearReceivedLines(); break;
    case ControlOutcome::Action::ListLines:
        // Lines AT and ATI give OK, a space, AT, a tab, ATI. A tab inside a line is escaped, so a
        // bare one only separates.
        for (const std::string& received : ReceivedLines()) o.answer += (o.answer == "OK" ? " " : "\t") + escape(received);
        break;
    case ControlOutcome::Action::None: break;
    }
    if (!o.bytes.empty()) {
        if (Plugged()) d.send(o.bytes);
        else o.answer = "OK nothing sent, card unplugged";
    }
    d.note("ctl => " + o.answer);
    return o.answer;
}

std::vector<std::string> SimCard::ReceivedLines() const {
    std::lock_guard g(impl_->lock);
    return impl_->lines;
}

void SimCard::ClearReceivedLines() {
    std::lock_guard g(impl_->lock);
    impl_->lines.clear();
}

// Compares whole lines and checks before sleeping. A match is not used up: a second wait for the
// same text succeeds at once until ClearReceivedLines.
bool SimCard::WaitForLine(const std::string& line, std::chrono::milliseconds limit) {
    std::unique_lock g(impl_->lock);
    return impl_->linesChanged.wait_for(g, limit, [&] {
        const auto& lines = impl_->lines;
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    });
}

std::optional<SentMessage> SimCard::LastSentMessage() const {
    std::lock_guard g(impl_->lock);
    return impl_->card.LastSent();
}

std::vector<SentMessage> SimCard::SentMessages() const {
    std::lock_guard g(impl_->lock);
    return impl_->card.AllSent();
}

bool SimCard::Store(StoredMessage m) {
    std::lock_guard g(impl_->lock);
    return impl_->card.Store(std::move(m));
}

int SimCard::StoredCount() const {
    std::lock_guard g(impl_->lock);
    return impl_->card.StoredCount();
}

// A copy taken under lock; the card may have moved on by the time the caller reads it.
CardState SimCard::State() const {
    std::lock_guard g(impl_->lock);
    return impl_->card.State();
}

bool SimCard::InDataMode() const {
    std::lock_guard g(impl_->lock);
    return impl_->card.LineMode() == CardLogic::Mode::Data;
}

void SimCard::Unplug() {
    std::lock_guard life(impl_->lifecycle);
    if (!impl_->server.joinable()) return;
    impl_->stopServing();
    impl_->note("--- card unplugged");
}

bool SimCard::Plugged() const { return impl_->plugged; }

} // namespace nb::cardsim
