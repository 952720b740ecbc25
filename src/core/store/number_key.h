#pragma once
// The form in which numbers are compared by search and conversations:
// blanks and dashes dropped, a leading "+86" dropped. The store computes the
// same form in SQL for its indexes, so both must stay one definition.
#include <string>
#include <string_view>

namespace nb {

std::string NumberKey(std::string_view number);
// The same into `key`, reusing its storage.
void NumberKeyInto(std::string_view number, std::string& key);

// The SQL expression that gives NumberKey of a text column or expression.
std::string NumberKeySql(std::string_view column);

// True when a typed text looks like a number: only digits, "+", "*", "#",
// blanks and dashes, with at least one digit.
bool LooksLikeNumber(std::string_view text);

} // namespace nb
