// The hooks of the installed program: none watches, each answers what the
// program does on its own. The test build links test_hooks.cpp and
// test_command_feed.cpp instead, so these are never pulled in beside them.
#include "gui/testhooks/test_command_feed.h"
#include "gui/testhooks/test_hooks.h"

namespace nb::testhooks {

void Event(const std::string&) {}
void InstallMessageBoxLog() {}
std::chrono::milliseconds ProbePause(std::chrono::milliseconds normal) { return normal; }
bool CommandPausesOff() { return false; }
std::function<std::int64_t()> RingClock() { return {}; }
std::string DialSetupStandIn() { return {}; }
std::string SysfsRoot(std::string normal) { return normal; }
void AnswerPinDialog(CPinDlg&) {}
void StartHeartbeat() {}
void StartCommandFeed() {}

} // namespace nb::testhooks
