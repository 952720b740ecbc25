#pragma once
// What a number field offers as the user types: each number of each
// phone-book entry, labelled with the entry's name.
#include "core/store/db_table.h"

#include <string>
#include <vector>

namespace nb {

struct NumberChoice {
    std::string label;   // "张 三  13800138000"
    std::string number;  // what the field takes
};

// Mobile, work and home numbers, in that order, of each entry in turn;
// entries without a number offer nothing.
std::vector<NumberChoice> NumberChoices(const std::vector<ContactRecord>& contacts);

} // namespace nb
