#pragma once
// Shown text in the GBK bytes the phone book's export and sort work on.
// Only these forms are lossy; what is stored keeps every character.
#include <string>
#include <string_view>

namespace nb {

// GBK bytes; a character GBK lacks, or a byte that is not UTF-8, becomes "?".
std::string ToGbkLossy(std::string_view utf8);

// Bytes that order texts as a case-insensitive GBK comparison does: ASCII
// letters without regard to case, every other character by its code value.
std::string GbkSortKey(std::string_view utf8);

} // namespace nb
