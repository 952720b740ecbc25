#pragma once
// The ringing caller's name and number, in that order, as the main window
// hands them to the incoming-call page with UM_ANSWER.
#include "core/platform/translate.h"
#include "core/store/store_worker.h"

#include <string>

namespace nb {

struct CallerPair {
    std::string name;
    std::string number;
    RowTicket record = kNoRow;  // the call's row in phone_recept_yes, for its length
};

// The caller's number as the user sees it: a withheld one is named so.
inline std::string ShownCallerNumber(const std::string& number) {
    return number.empty() ? Tr("CallerPair", "未知号码") : number;
}

} // namespace nb
