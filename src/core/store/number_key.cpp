/*
 * Reduces differently written phone numbers to one key, in C++ and as an SQL expression. Both must
 * follow the same rules, or keys from the two would not match.
 */
#include "core/store/number_key.h"

namespace nb {
namespace {
constexpr std::string_view kCountryPrefix = "+86";
}

void NumberKeyInto(std::string_view number, std::string& key) {
    key.clear();
    for (char c : number)
        if (c != ' ' && c != '-') key += c;
    // Tested after the separators are gone: "+86 10-12" becomes "+861012", then "1012".
    if (key.starts_with(kCountryPrefix)) key.erase(0, kCountryPrefix.size());
}

std::string NumberKey(std::string_view number) {
    std::string key;
    NumberKeyInto(number, key);
    return key;
}

std::string NumberKeySql(std::string_view column) {
    // A NULL column gives an empty key.
    const std::string bare = "replace(replace(coalesce(" + std::string(column) + ",''),' ',''),'-','')";
    return "(CASE WHEN substr(" + bare + ",1,3)='+86' THEN substr(" + bare + ",4) ELSE " + bare + " END)";
}

bool LooksLikeNumber(std::string_view text) {
    bool digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') digit = true;
        else if (c != '+' && c != '*' && c != '#' && c != ' ' && c != '-') return false;
    }
    return digit;
}

} // namespace nb
