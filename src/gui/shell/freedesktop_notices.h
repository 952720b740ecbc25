#pragma once
// Notices through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). Nothing waits for the
// service: a desktop without one simply shows nothing.
#include "core/platform/later_steps.h"
#include "core/remote/desktop_notifier.h"

#include <QDBusConnection>
#include <QObject>
#include <map>
#include <memory>

namespace nb {

class CFreedesktopNotices final : public QObject, public DesktopNoticeSink {
    Q_OBJECT
public:
    explicit CFreedesktopNotices(const QDBusConnection& bus);
    // On the session bus once it has answered; the window stands in until then.
    CFreedesktopNotices();
    void Show(const DesktopNotice& notice) override;
    // Once on a bus, until the service is known to be missing: a desktop
    // without one gets the window instead.
    bool Available() const override { return attached_ && !missing_; }

private slots:
    void OnActionInvoked(uint id, const QString& key);
    void OnClosed(uint id, uint reason);

private:
    void attach(const QDBusConnection& bus);

    QDBusConnection bus_{QString()};
    bool attached_ = false;
    bool missing_ = false;
    // The notices still on the desktop, by the service's id.
    std::map<uint, DesktopNotice> shown_;
    // Services that take markup in the body would read "<" or "&" of a
    // contact's name as markup; those that do not would show the escapes.
    bool bodyMarkup_ = true;
    LaterSteps steps_;
};

// On this desktop's session bus, connected to without waiting; null when it
// has none (no bus is started to get one).
std::unique_ptr<DesktopNoticeSink> DesktopNotices();

} // namespace nb
