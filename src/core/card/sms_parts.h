// A text longer than one message goes as several, each beginning with
// "(k/n)" counted inside its 70 UTF-16 units; and a recipient field may name
// several numbers.
#pragma once
#include "core/store/part_prefix.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nb {

// The messages `text` (UTF-8) goes as: itself when it fits one, else the
// fewest "(k/n)" parts that each fit, never splitting a character. Empty
// for an empty text or one that is not UTF-8.
std::vector<std::string> SplitSmsText(std::string_view text);

// The numbers of a recipient field: separated by "," or ";" (also the wide
// forms), blanks around each dropped, empty ones skipped.
std::vector<std::string> SplitRecipients(std::string_view field);
// Where the last recipient of a field begins (after its last separator).
std::size_t LastRecipientAt(std::string_view field);

} // namespace nb
