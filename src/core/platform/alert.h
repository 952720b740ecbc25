#pragma once
// Messages the user must see that arise in core code (a refused record, a
// store failure). Core code calls Alert from any thread; the UI installs the
// handler that shows a message box on its own thread. Without a handler the
// text goes to the debug channel.
#include <functional>
#include <string>

namespace nb {

enum class AlertIcon { Stop, Information, Warning };

// `text` is UTF-8. Handler calls made from the UI thread are shown before
// Alert returns; from other threads they are queued to the UI thread.
using AlertHandler = std::function<void(const std::string& text, AlertIcon icon)>;

void SetAlertHandler(AlertHandler handler);
void Alert(const std::string& text, AlertIcon icon = AlertIcon::Stop);

} // namespace nb
