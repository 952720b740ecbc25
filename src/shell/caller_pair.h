#pragma once
// The ringing caller's name and number, in that order, as the main window
// hands them to the incoming-call page with UM_ANSWER (wParam = address).
// The page copies both before the main window clears them.
#include <string>

namespace nb {

struct CallerPair {
    std::string name;
    std::string number;
    std::string recordKey{};  // the call's row in phone_recept_yes, for its length
};

} // namespace nb
