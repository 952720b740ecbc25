#include "gui/shell/bus_connect.h"

namespace nb {

void ConnectBusLater(LaterSteps& steps, QDBusConnection::BusType type,
                     std::function<void(const QDBusConnection& bus)> connected) {
    Worker run = steps.OffThread(
        [type] {
            return type == QDBusConnection::SessionBus ? QDBusConnection::sessionBus() : QDBusConnection::systemBus();
        },
        [connected = std::move(connected)](QDBusConnection bus) {
            if (bus.isConnected()) connected(bus);
        });
    // A bus that does not answer keeps its worker until libdbus gives up.
    run.Detach();
}

} // namespace nb
