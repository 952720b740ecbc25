#pragma once
// The manual page is made from the program's usage text, so that --help
// and the manual cannot drift apart.
#include <string>
#include <string_view>

namespace nb {

// Text made safe for roff: backslashes and minus signs escaped, a line
// that would start with a control character guarded.
std::string RoffEscape(std::string_view text);

// A section 1 page: NAME, SYNOPSIS, DESCRIPTION and OPTIONS taken from
// `usage` ("Usage: PROGRAM ..." line, a paragraph, a blank line, one
// "  --option ARG   text" entry per option with indented continuation
// lines), followed by `moreSections`, which is roff already.
std::string UsageToManPage(const std::string& usage, const std::string& version,
                           const std::string& moreSections);

} // namespace nb
