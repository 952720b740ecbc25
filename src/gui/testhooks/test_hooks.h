#pragma once
// Hooks for the end-to-end tests and the start-up benchmark, in the test
// build nb3150-test only (test_hooks.cpp); the installed nb3150 links
// test_hooks_off.cpp, where none reads a variable. Even there each is off
// unless its environment variable is set:
//
//   NB3150_TEST_EVENT_LOG=FILE        appends one line per milestone of the
//                                     main window ("activity 10", "page 8",
//                                     "nocard <status text>", "tray 0",
//                                     "show", "history 3", "splash" once
//                                     the splash is painted, "window" once
//                                     the window is up, "ended 0").
//   NB3150_TEST_MESSAGEBOX_LOG=FILE   every message box is written to FILE as
//                                     one line of its text and answered OK
//                                     (the default button) without showing.
//   NB3150_TEST_PROBE_PAUSE_MS=N      pause between two unanswered "AT"
//                                     probes at start-up (normally 5000).
//   NB3150_TEST_RING_SECOND_MS=N      the ring's quiet spells (after the
//                                     start, a rejected and a missed call)
//                                     count seconds of N ms (normally 1000).
//   NB3150_TEST_NO_COMMAND_PAUSES=1   no settling pause after the start-up
//                                     commands (the start-up benchmark).
//   NB3150_TEST_PIN_ANSWERS=A,B,...   answers for the PIN dialog, one per
//                                     time it waits for the user: a PIN is
//                                     typed and confirmed, "cancel" gives up.
//   NB3150_TEST_DIAL_SETUP=PROGRAM    run PROGRAM NUMBER DEVICE, without
//                                     pkexec, where the system's dial-up
//                                     files must be rewritten.
//   NB3150_TEST_SYSFS=ROOT            the dial-up page reads the link's
//                                     counters under ROOT instead of /sys.
//   NB3150_TEST_HEARTBEAT_LOG=FILE    from the start-up on, a 10 ms timer
//                                     on its thread; FILE holds the worst
//                                     lateness so far in whole milliseconds;
//                                     removing FILE starts over.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nb {
class CPinDlg;
}

namespace nb::testhooks {

void Event(const std::string& line);
void InstallMessageBoxLog();
std::chrono::milliseconds ProbePause(std::chrono::milliseconds normal);
bool CommandPausesOff();
// The ring's clock of whole seconds; empty (the wall clock) unless NB3150_TEST_RING_SECOND_MS is set.
std::function<std::int64_t()> RingClock();
// The stand-in for the dial-up helper; empty when none is set.
std::string DialSetupStandIn();
// Where the link's counters are read; `normal` unless NB3150_TEST_SYSFS is set.
std::string SysfsRoot(std::string normal);
// Answers `pinDialog` from NB3150_TEST_PIN_ANSWERS once it is shown.
void AnswerPinDialog(CPinDlg& pinDialog);
// Starts the heartbeat when NB3150_TEST_HEARTBEAT_LOG is set.
void StartHeartbeat();

} // namespace nb::testhooks
