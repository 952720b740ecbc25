/*
 * Keeps a logind delay inhibitor while the program is busy and gives it up once the work has
 * ended. SetBusy, the arrival of the bus and a resume ask for it through take; release closes the
 * descriptor, which is what lets the desktop go on. Logind answers asynchronously, so busy_ and
 * sleeping_ are checked again when the descriptor arrives.
 */
#include "gui/shell/sleep_watch.h"

#include "core/platform/debug.h"
#include "core/platform/translate.h"
#include "gui/shell/bus_connect.h"
#include "gui/shell/qt_dispatcher.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <fcntl.h>
#include <unistd.h>

namespace nb {
namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

} // namespace

CSleepWatch::CSleepWatch(const QDBusConnection& bus, Handlers handlers)
    : handlers_(std::move(handlers)), steps_(QtDispatcher::Instance()) {
    boundRelease();
    attach(bus);
}

CSleepWatch::CSleepWatch(Handlers handlers) : handlers_(std::move(handlers)), steps_(QtDispatcher::Instance()) {
    boundRelease();
    ConnectBusLater(steps_, QDBusConnection::SystemBus, [this](const QDBusConnection& bus) { attach(bus); });
}

// Only sets the timer up; it starts when sleep is announced while an inhibitor is held and the
// work is still running.
void CSleepWatch::boundRelease() {
    bound_.setSingleShot(true);
    bound_.setInterval(kReleaseBoundMs);
    connect(&bound_, &QTimer::timeout, this, [this] {
        DebugOut("sleep: the session or the call did not end in time; letting the desktop sleep");
        release();
    });
}

CSleepWatch::~CSleepWatch() { release(); }

void CSleepWatch::attach(const QDBusConnection& bus) {
    bus_ = bus;
    attached_ = true;
    bus_.connect(kLogind, kLogindPath, kManager, QStringLiteral("PrepareForSleep"), this,
                 SLOT(OnPrepareForSleep(bool)));
    // Busy before the bus answered: the inhibitor is asked for now.
    if (busy_ && !sleeping_) take();
}

void CSleepWatch::SetBusy(bool busy) {
    busy_ = busy;
    // During sleep nothing new is asked for; OnPrepareForSleep(false) catches up if the program is
    // still busy.
    if (busy && !sleeping_) take();
    else if (!busy) release();
}

void CSleepWatch::take() {
    // One request at a time: a second answer would overwrite fd_ and leave the first descriptor
    // open, holding up sleep with nobody to close it.
    if (!attached_ || asking_ || fd_ >= 0) return;
    asking_ = true;
    QDBusMessage call = QDBusMessage::createMethodCall(kLogind, kLogindPath, kManager, QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << QStringLiteral("LUMO NB-3150")
         << QString::fromStdString(Tr("CSleepWatch", "先断开数据连接并保存上网记录")) << QStringLiteral("delay");
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        asking_ = false;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
        // No logind, or it refused: sleep goes on as it would without us.
        if (reply.isError() || !reply.value().isValid()) return;
        // The reply closes its own descriptor when it is destroyed, so a duplicate is kept.
        // Close-on-exec keeps it out of programs started later, where an inherited copy would hold
        // the inhibitor past release.
        const int fd = ::fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 0);
        if (fd < 0) return;
        fd_ = fd;
        // Not busy any more, or asleep meanwhile: no reason to hold it.
        if (!busy_ || sleeping_) release();
    });
}

void CSleepWatch::release() {
    // Also reached with nothing held, as from the destructor or a repeated SetBusy(false); then
    // only the timer is stopped.
    bound_.stop();
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

void CSleepWatch::OnPrepareForSleep(bool starting) {
    // Set before the handler runs, so that a SetBusy(true) from inside it cannot take a new
    // inhibitor.
    sleeping_ = starting;
    if (starting) {
        if (handlers_.beforeSleep) handlers_.beforeSleep();
        // What the handler started (a call's hang-up) may end a moment
        // later: SetBusy(false) lets go then, the bound at the latest.
        if (busy_ && fd_ >= 0) bound_.start();
        else release();
        return;
    }
    if (handlers_.afterResume) handlers_.afterResume();
    // The inhibitor was let go for the sleep, so work that is still running needs a new one.
    if (busy_) take();
}

} // namespace nb
