#include "core/dialup/entry_name.h"

namespace nb {

bool IsValidEntryName(std::string_view name) {
    if (name.empty() || name.size() > kMaxEntryNameBytes) return false;
    if (name.front() == '.' || name.front() == '-') return false;
    if (name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos) return false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

} // namespace nb
