/*
 * Runs a thread that alternates between asking present_ and sleeping in poll. The sleep ends on a
 * udev tty announcement, on the lookEvery_ timeout or on a write to wakeFd_, which is how Stop
 * reaches the thread. Announcements merely shorten the sleep; the decision stays with present_.
 */
#include "core/card/card_watch.h"

#include "core/platform/debug.h"

#include <cerrno>
#include <cstdint>
#include <libudev.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace nb {
namespace {

// The tty announcements of udev; null where there is no udev to ask.
class TtyAnnouncements {
public:
    TtyAnnouncements() {
        udev_ = udev_new();
        if (udev_) monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
        // A monitor that cannot be filtered or enabled is dropped, so Fd gives -1 and the watch
        // goes on by timeout alone.
        if (monitor_ && (udev_monitor_filter_add_match_subsystem_devtype(monitor_, "tty", nullptr) < 0 ||
                         udev_monitor_enable_receiving(monitor_) < 0)) {
            udev_monitor_unref(monitor_);
            monitor_ = nullptr;
        }
        if (!monitor_) DebugOut("card watch: no udev announcements; the port is looked for");
    }
    ~TtyAnnouncements() {
        if (monitor_) udev_monitor_unref(monitor_);
        if (udev_) udev_unref(udev_);
    }
    TtyAnnouncements(const TtyAnnouncements&) = delete;
    TtyAnnouncements& operator=(const TtyAnnouncements&) = delete;

    int Fd() const { return monitor_ ? udev_monitor_get_fd(monitor_) : -1; }
    // Takes one announcement off the socket; which tty it was does not
    // matter, the card is looked for anyway.
    void Drain() {
        if (udev_device* device = udev_monitor_receive_device(monitor_)) udev_device_unref(device);
    }

private:
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
};

} // namespace

CCardWatch::CCardWatch(Present present, Back back, std::chrono::milliseconds lookEvery)
    : present_(std::move(present)), back_(std::move(back)), lookEvery_(lookEvery) {}

CCardWatch::~CCardWatch() { Stop(); }

bool CCardWatch::Start() {
    // A watch that ended by itself is still joinable: until Stop has joined it, Start returns true
    // without looking again.
    if (thread_.joinable()) return true;
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) return false;
    try {
        thread_ = std::thread(&CCardWatch::run, this);
    } catch (const std::system_error&) {
        ::close(wakeFd_);
        wakeFd_ = -1;
        return false;
    }
    return true;
}

void CCardWatch::Stop() {
    if (!thread_.joinable()) return;
    const std::uint64_t one = 1;
    if (::write(wakeFd_, &one, sizeof one) < 0) DebugOut("card watch: cannot wake the watch");
    // Joined before the close, because run still polls wakeFd_. For the same reason Stop belongs
    // on another thread than the watch's, so not inside back_.
    thread_.join();
    ::close(wakeFd_);
    wakeFd_ = -1;
}

void CCardWatch::run() {
    pthread_setname_np(pthread_self(), "CardWatch");
    TtyAnnouncements announcements;
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {announcements.Fd(), POLLIN, 0}};
    const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
    for (;;) {
        // Asked before the first poll, so a card that is already there is reported without a wait.
        if (present_()) {
            back_();
            return;
        }
        if (::poll(fds, count, static_cast<int>(lookEvery_.count())) < 0 && errno != EINTR) return;
        if (fds[0].revents != 0) return;
        // One announcement is taken per pass; if more are queued, the next poll returns at once
        // and the card is looked for again.
        if (count == 2 && (fds[1].revents & POLLIN) != 0) announcements.Drain();
    }
}

} // namespace nb
