#pragma once
// The debug channel: stderr when NB3150_DEBUG=1, otherwise silent. Never a
// file. Tests may install a sink to read what was said.
#include <functional>
#include <string_view>

namespace nb {

void DebugOut(std::string_view text);
bool DebugEnabled();

using DebugSink = std::function<void(std::string_view)>;
// Replaces the channel's destination (nullptr restores stderr/silence).
void SetDebugSink(DebugSink sink);

} // namespace nb
