/*
 * Shows notices through the desktop's notification service over D-Bus and turns clicks on them
 * into calls of Act. attach() does the setup once there is a bus: it asks for the service's
 * capabilities and subscribes to its two signals. A notice with actions is kept in shown_ under
 * the id the service returns, OnActionInvoked finds it there, and OnClosed drops it.
 */
#include "gui/shell/freedesktop_notices.h"

#include "core/platform/debug.h"
#include "gui/shell/bus_connect.h"
#include "gui/shell/qt_dispatcher.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFileInfo>
#include <QVariantMap>

namespace nb {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

QDBusMessage Call(const QString& method) { return QDBusMessage::createMethodCall(kService, kPath, kService, method); }

QString Text(const std::string& s) { return QString::fromStdString(s); }

// "default" is what a click on the notice itself invokes.
QString ActionKey(NoticeAction action) {
    switch (action) {
    case NoticeAction::Reply: return QStringLiteral("reply");
    case NoticeAction::CallBack: return QStringLiteral("call-back");
    case NoticeAction::View: break;
    }
    return QStringLiteral("default");
}

// Only looks for signs of a bus, an address in the environment or an existing "bus" entry in the
// runtime folder; true does not mean that the bus answers.
bool SessionBusExists() {
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo(QDir(runtime).filePath(QStringLiteral("bus"))).exists();
}

} // namespace

CFreedesktopNotices::CFreedesktopNotices(const QDBusConnection& bus) : steps_(QtDispatcher::Instance()) { attach(bus); }

CFreedesktopNotices::CFreedesktopNotices() : steps_(QtDispatcher::Instance()) {
    ConnectBusLater(steps_, QDBusConnection::SessionBus, [this](const QDBusConnection& bus) { attach(bus); });
}

void CFreedesktopNotices::attach(const QDBusConnection& bus) {
    bus_ = bus;
    attached_ = true;
    // Asked without waiting, so a notice shown before the reply still goes by the earlier value of
    // bodyMarkup_.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(Call(QStringLiteral("GetCapabilities"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<QStringList> reply = *w;
        if (!reply.isError()) {
            bodyMarkup_ = reply.value().contains(QStringLiteral("body-markup"));
        } else {
            missing_ = true;
            DebugOut("no desktop notification service: " + reply.error().message().toStdString());
        }
        w->deleteLater();
    });
    bus_.connect(kService, kPath, kService, QStringLiteral("ActionInvoked"), this,
                 SLOT(OnActionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kService, QStringLiteral("NotificationClosed"), this, SLOT(OnClosed(uint, uint)));
}

void CFreedesktopNotices::Show(const DesktopNotice& notice) {
    // Until the bus is attached, notices are dropped, not queued.
    if (!attached_) return;
    // A service with "body-markup" parses the body, so a "<" in a message must be escaped or it
    // would start a tag. One without it would show the escapes literally.
    const QString body = bodyMarkup_ ? Text(notice.body).toHtmlEscaped() : Text(notice.body);
    QStringList actions;
    // The list is flat, key then label: Reply and View give "reply", its label, "default", its
    // label.
    for (const NoticeAction action : notice.actions) actions << ActionKey(action) << Text(NoticeActionLabel(action));
    QDBusMessage call = Call(QStringLiteral("Notify"));
    // Notify takes its arguments in this order and with these types, hence 0u and not 0. The 0
    // replaces no earlier notice, and -1 leaves the display time to the service.
    call << QStringLiteral("LUMO NB-3150") << 0u << QStringLiteral("nb3150") << Text(notice.title) << body << actions
         << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("nb3150")}} << -1;
    if (actions.isEmpty()) {
        bus_.send(call);
        return;
    }
    // Only a notice with actions needs its id, to know what was chosen.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    // The notice is captured by value because the reply comes from the event loop, after Show has
    // returned and its reference may be gone.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, notice](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<uint> reply = *w;
        if (!reply.isError()) shown_[reply.value()] = notice;
        w->deleteLater();
    });
}

void CFreedesktopNotices::OnActionInvoked(uint id, const QString& key) {
    const auto found = shown_.find(id);
    // The signal can also concern notices that are not in shown_, such as another program's; those
    // are ignored.
    if (found == shown_.end()) return;
    for (const NoticeAction action : found->second.actions)
        if (ActionKey(action) == key) Act(found->second, action);
}

// Erasing an unknown id does nothing, which covers notices sent without actions. The reason for
// closing is ignored.
void CFreedesktopNotices::OnClosed(uint id, uint) { shown_.erase(id); }

// Null when there is no sign of a session bus. Otherwise the sink is returned while its connection
// is still being made.
std::unique_ptr<DesktopNoticeSink> DesktopNotices() {
    if (!SessionBusExists()) return nullptr;
    return std::make_unique<CFreedesktopNotices>();
}

} // namespace nb
