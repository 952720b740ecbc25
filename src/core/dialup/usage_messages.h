#pragma once
// Messages of the data plan and of dialling again, added to the program's
// own table; their values lie above every value of that table.
#include "core/platform/window_message.h"

namespace nb {

// Session to main window: an allowance notice is due. wParam AllowanceKind, lParam 80 or 100.
inline constexpr UINT UM_ALLOWANCE = WM_USER + 200;
// Session to main window, sent: may a dial start now? 1 when no call or message
// transaction runs and the card is usable.
inline constexpr UINT UM_MAY_REDIAL = WM_USER + 201;
// Main window to the dial-up page: the desktop is about to sleep (wParam 1) or
// has woken (wParam 0).
inline constexpr UINT UM_SLEEP = WM_USER + 202;

} // namespace nb
