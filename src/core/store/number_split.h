#pragma once
// A phone-book number as the dial page takes it: the number to dial and the
// extension to send after it, split at the later of the first "-" and the
// first "*" (an exchange number such as 12-3*4 keeps its "-").
#include <string>
#include <string_view>

namespace nb {

struct NumberAndExtension {
    std::string number;
    std::string extension;  // empty when the text has no separator
};

NumberAndExtension SplitExtension(std::string_view text);

} // namespace nb
