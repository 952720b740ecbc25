/*
 * Runs the name search on the store's worker and numbers the lookups, so that an answer overtaken
 * by a newer Start is refused.
 */
#include "core/hub/caller_name_lookup.h"

#include "core/messages.h"

namespace nb {

void CCallerNameLookup::Start(HWND owner, const std::string& number) {
    const std::uint64_t lookup = ++current_;
    pending_ = true;
    // The task holds its own copies and does not touch this object from the worker's thread.
    worker_.Run([find = find_, owner, lookup, number] {
        PostEvent(owner, UM_CALLER_NAME, CallerNameEvent{lookup, number, find(number)});
    });
}

bool CCallerNameLookup::Take(const CallerNameEvent& answer) {
    if (answer.lookup != current_) return false;
    pending_ = false;
    return true;
}

} // namespace nb
