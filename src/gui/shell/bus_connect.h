#pragma once
// A connection to a D-Bus bus made on a worker: a bus that never answers
// (a hung daemon, a stale address) holds up neither start-up nor the window.
#include "core/platform/later_steps.h"

#include <QDBusConnection>
#include <functional>

namespace nb {

// `connected` runs on the window thread once the bus has answered, unless
// `steps` has been given up first; never when the bus cannot be reached.
void ConnectBusLater(LaterSteps& steps, QDBusConnection::BusType type,
                     std::function<void(const QDBusConnection& bus)> connected);

} // namespace nb
