/*
 * Turns stored setting texts into bounded numbers and lists, and lists back into text. Nothing
 * here reports an error: odd input ends as 0, as a limit or as fewer items.
 */
#include "core/settings/settings_conversions.h"

#include <climits>

namespace nb {

int ParseDecimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Held at INT_MAX + 1 after each digit, so a long run of digits cannot overflow. The extra
        // one lets "-2147483648" come out exactly; a positive value is cut to INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

// The cast makes a negative value huge, so one comparison covers both ends: -1 becomes 31.
int ClampMinSignal(int value) { return static_cast<unsigned>(value) > 31u ? 31 : value; }

int ClampCheckSignal(int value) {
    if (value == 0) return 1;
    return static_cast<unsigned>(value) > 10u ? 10 : value;
}

std::vector<std::string> SplitList(std::string_view text) {
    std::vector<std::string> items;
    std::string item;
    for (char c : text) {
        if (c == ',' || c == ' ' || c == '\t') {
            if (!item.empty()) items.push_back(std::move(item));
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.empty()) items.push_back(std::move(item));
    return items;
}

std::string JoinList(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) {
        if (!out.empty()) out += ',';
        out += item;
    }
    return out;
}

} // namespace nb
