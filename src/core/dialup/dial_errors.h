#pragma once
// Error codes of a dial and their texts. pppd reports why it ended by its
// exit status; each status, a death by a signal, and each reason a dial
// can be refused before pppd runs has its own code and text.
#include <string>

namespace nb {

inline constexpr int kDialExitBase = 1000;    // + pppd's exit status (0..255)
inline constexpr int kDialSignalBase = 1300;  // + the signal that ended pppd
inline constexpr int kDialPppdMissing = 1400;
inline constexpr int kDialPppdNotPermitted = 1401;
inline constexpr int kDialPppdNotStarted = 1402;
// The system's dial-up files hold another number or device, and the helper
// that rewrites them could not run (no polkit), was not allowed to, or failed.
inline constexpr int kDialSetupMissing = 1403;
inline constexpr int kDialSetupRefused = 1404;
inline constexpr int kDialSetupFailed = 1405;
// A number or port the system's dial-up files cannot hold.
inline constexpr int kDialSetupBadValue = 1406;

// The code for a status as waitpid reports it.
int DialErrorForWaitStatus(int waitStatus);
// The code for a failed start of pppd (errno of the spawn).
int DialErrorForSpawnFailure(int error);

// UTF-8 text for any code of this file or of ras_types.h.
std::string DialErrorText(int code);

} // namespace nb
