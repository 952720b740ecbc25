#pragma once
// The application: the program folder and its tables, the dial-up account
// settings, the one copy per desktop, then the main window until it ends.
#include "core/remote/command_line.h"

namespace nb {

class CCardApp {
public:
    explicit CCardApp(CommandLine options);
    // The process's exit code. Needs the QApplication.
    int Run();

private:
    CommandLine options_;
};

} // namespace nb
