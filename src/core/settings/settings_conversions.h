#pragma once
// How stored setting texts become numbers and lists.
#include <string>
#include <string_view>
#include <vector>

namespace nb {

// The leading decimal integer of the text, as C's atoi reads it: blanks,
// an optional sign, digits; 0 without digits; saturated to the int range.
int ParseDecimal(std::string_view text);

// 0..31; anything above 31, negatives included, becomes 31.
int ClampMinSignal(int value);
// 1..10; 0 becomes 1, anything above 10, negatives included, becomes 10.
int ClampCheckSignal(int value);

// Items separated by commas or blanks; empty items dropped.
std::vector<std::string> SplitList(std::string_view text);
std::string JoinList(const std::vector<std::string>& items);

} // namespace nb
