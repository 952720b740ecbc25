#pragma once
// The program on a test's desktop as its user has it: on the X server, its
// message boxes shown and answered from the keyboard, and clicks fed from a
// file of commands.
#include "app_run.h"
#include "desktop_session.h"

#include <string>

namespace nb::test {

// A card whose RUIM waits for the PIN 1234.
cardsim::CardState LockedRuim();

// Starts `app` on `desk`, with `extra` added to its environment; returns the
// file of commands, empty so far, that the test appends its clicks to.
std::string StartOnDesktop(AppRun& app, const DesktopSession& desk, const QProcessEnvironment& extra = {});

} // namespace nb::test
