#include "core/card/modem_port.h"

#include "core/card/client_list.h"
#include "core/card/command_queue.h"
#include "core/card/final_result_count.h"
#include "core/card/serial_line.h"
#include "core/card/traffic_log.h"
#include "core/platform/debug.h"
#include "core/platform/worker.h"
#include "core/messages.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace nb {
namespace {

// After a wait that brought no event the reader pauses, so a dead line is
// looked at five times a second instead of in a tight loop.
constexpr int kFailurePauseMs = 200;
// UM_PORT_FAILED goes out at this failed wait, once per reader.
constexpr int kFailuresToReport = 2;

} // namespace

struct CModemPort::Impl {
    explicit Impl(unsigned baud) : line(baud) {}

    void readerLoop(int wake);
    void readerFailed(int& failures, int wake);
    // Delivers what is queued, in chunks; the byte count, or -1 when the
    // line turned out to be dead.
    int deliverQueued();

    void countResults(const std::uint8_t* bytes, int n);

    std::mutex stateLock;  // Open and Close, one at a time
    std::mutex writeLock;  // writes one at a time; the line is not closed under one
    SerialLine line;
    ClientList clients;
    std::thread reader;
    std::atomic<bool> running{false};
    std::atomic<bool> open{false};
    std::atomic<int> lastOpenError{0};
    std::atomic<HWND> notifyWindow{kNoWindow};
    // Readable once Close has begun: ends the reader's wait and a writer's.
    int wakeFd = -1;
    mutable std::mutex resultsLock;
    mutable std::condition_variable resultsSeen;
    FinalResultCount results;
    std::unique_ptr<CommandQueue> queue;
};

void CModemPort::Impl::countResults(const std::uint8_t* bytes, int n) {
    std::uint64_t before;
    {
        std::lock_guard g(resultsLock);
        before = results.Count();
        results.Feed(bytes, n);
        if (results.Count() == before) return;
    }
    resultsSeen.notify_all();
}

void CModemPort::Impl::readerLoop(int wake) {
    pthread_setname_np(pthread_self(), "PortReader");
    RaiseCurrentThreadPriority();
    int failures = 0;
    while (running.load()) {
        pollfd fds[2] = {{line.fd(), POLLIN, 0}, {wake, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno != EINTR) readerFailed(failures, wake);
            continue;
        }
        // Close's wake-up is no failure of the line.
        if (fds[1].revents != 0) break;
        const short got = fds[0].revents;
        const int delivered = (got & POLLIN) != 0 ? deliverQueued() : 0;
        // A hung-up line keeps reporting itself; it is a failed wait each time.
        const bool hungUp = (got & (POLLHUP | POLLERR | POLLNVAL)) != 0;
        if (delivered < 0 || (delivered == 0 && hungUp)) readerFailed(failures, wake);
    }
}

int CModemPort::Impl::deliverQueued() {
    std::uint8_t chunk[SerialLine::kMaxChunk];
    int n = line.ReadChunk(chunk, true);
    if (n < 0) return -1;
    int total = 0;
    // A card that never stops talking must not keep Close waiting.
    while (n > 0 && running.load()) {
        LogTraffic(kReceivedMarker, chunk, n);
        // Counted only once every client holds the bytes: the count lets the
        // next run take the line, and that run clears its buffer first, so an
        // answer owed to the last run never lands in the next one's.
        clients.Deliver(chunk, n);
        countResults(chunk, n);
        total += n;
        n = line.ReadChunk(chunk, false);
    }
    return total;
}

void CModemPort::Impl::readerFailed(int& failures, int wake) {
    ++failures;
    if (failures == kFailuresToReport) {
        DebugOut("port: the line has failed");
        PostMessage(notifyWindow.load(), UM_PORT_FAILED, 0, 0);
    } else if (failures > kFailuresToReport) {
        failures = kFailuresToReport + 4;  // never reported again
    }
    pollfd fds[1] = {{wake, POLLIN, 0}};
    ::poll(fds, 1, kFailurePauseMs);
}

CModemPort::CModemPort(unsigned baud) : impl_(new Impl(baud)) {
    impl_->queue = std::make_unique<CommandQueue>(*this);
}

CModemPort::~CModemPort() {
    // Runs still waiting hold links that unregister from this port.
    impl_->queue.reset();
    Close();
    delete impl_;
}

int CModemPort::Open(const std::string& path) { return openLine(path, false); }

int CModemPort::Reopen(const std::string& path) { return openLine(path, true); }

int CModemPort::openLine(const std::string& path, bool sameCard) {
    const auto reopening = sameCard ? SerialLine::Reopening::SameCard : SerialLine::Reopening::AnyCard;
    std::lock_guard state(impl_->stateLock);
    if (impl_->open.load()) {
        impl_->lastOpenError = EBUSY;
        return 0;
    }
    int error = 0;
    {
        std::lock_guard w(impl_->writeLock);
        error = impl_->line.Open(path, reopening);
        if (error == 0) {
            impl_->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
            if (impl_->wakeFd < 0) {
                error = errno;
                impl_->line.Close();
            }
        }
    }
    if (error == 0) {
        impl_->running = true;
        try {
            impl_->reader = std::thread(&Impl::readerLoop, impl_, impl_->wakeFd);
        } catch (const std::system_error& e) {
            impl_->running = false;
            error = e.code().value();
            std::lock_guard w(impl_->writeLock);
            ::close(impl_->wakeFd);
            impl_->wakeFd = -1;
            impl_->line.Close();
        }
    }
    impl_->lastOpenError = error;
    if (error != 0) {
        DebugOut("port: cannot open " + path + ": " + std::strerror(error));
        return 0;
    }
    impl_->open = true;
    DebugOut("port: opened " + path);
    return 1;
}

int CModemPort::Close() {
    std::lock_guard state(impl_->stateLock);
    if (!impl_->open.load()) return 1;
    impl_->running = false;
    const std::uint64_t one = 1;
    if (::write(impl_->wakeFd, &one, sizeof one) < 0) DebugOut("port: cannot wake the reader");
    impl_->reader.join();
    // A transaction still waiting for the card would wait for good.
    impl_->clients.FailAll();
    std::lock_guard w(impl_->writeLock);
    impl_->open = false;
    impl_->line.Close();
    ::close(impl_->wakeFd);
    impl_->wakeFd = -1;
    DebugOut("port: closed");
    return 1;
}

bool CModemPort::IsOpen() const { return impl_->open.load(); }

int CModemPort::Write(const std::uint8_t* bytes, int n) {
    if (bytes == nullptr || n <= 0) return 0;
    std::lock_guard w(impl_->writeLock);
    if (!impl_->open.load()) return 0;
    LogTraffic(kSentMarker, bytes, n);
    const int sent = impl_->line.WriteAll(bytes, n, impl_->wakeFd);
    if (sent < 0) {
        DebugOut(std::string("port: write failed: ") + std::strerror(errno));
        return 0;
    }
    DebugOut(sent == n ? std::to_string(sent) + " bytes written"
                       : "Probable Write Timeout: Total of " + std::to_string(sent) + " bytes sent");
    return 1;
}

void CModemPort::Register(PortClient& client) { impl_->clients.Register(client); }

void CModemPort::Unregister(PortClient& client) { impl_->clients.Unregister(client); }

void CModemPort::SetNotifyWindow(HWND window) { impl_->notifyWindow = window; }

int CModemPort::LastOpenError() const { return impl_->lastOpenError.load(); }

int CModemPort::ClientCount() const { return impl_->clients.Size(); }

CommandQueue& CModemPort::Queue() { return *impl_->queue; }

std::uint64_t CModemPort::FinalResults() const {
    std::lock_guard g(impl_->resultsLock);
    return impl_->results.Count();
}

bool CModemPort::WaitForFinalResults(std::uint64_t count, std::chrono::milliseconds limit) const {
    std::unique_lock g(impl_->resultsLock);
    return impl_->resultsSeen.wait_for(g, limit, [&] { return impl_->results.Count() >= count; });
}

CModemPort& TheModemPort() {
    static CModemPort port(115200);
    return port;
}

} // namespace nb
