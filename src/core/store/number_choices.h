#pragma once
// What a number field offers as the user types: each number of each
// phone-book entry, labelled with the entry's name.
#include "core/store/db_table.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nb {

struct NumberChoice {
    std::string label;   // "张 三  13800138000"
    std::string number;  // what the field takes
};

// Mobile, work and home numbers, in that order, of each entry in turn;
// entries without a number offer nothing.
std::vector<NumberChoice> NumberChoices(const std::vector<ContactRecord>& contacts);

// The choices of at most `entries` entries of `contacts` whose name or
// number holds `part`, as the search finds them, oldest entry first.
Result<std::vector<NumberChoice>> FindNumberChoices(CDbTable contacts, std::string_view part, std::size_t entries);

// The mobile number of the oldest entry that has one; empty for none.
Result<std::string> FirstMobileNumber(const CDbTable& contacts);

} // namespace nb
