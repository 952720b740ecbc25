/*
 * Passes texts through an optional, atomically stored lookup function and fills in their argument.
 */
#include "core/platform/translate.h"

#include <atomic>

namespace nb {
namespace {
std::atomic<TextLookup> lookup{nullptr};
} // namespace

void SetTextLookup(TextLookup l) { lookup.store(l); }

std::string Tr(const char* context, const char* text) {
    // Loaded once, so the null test and the call use the same pointer.
    const TextLookup l = lookup.load();
    return l ? l(context, text) : std::string(text);
}

std::string WithArg(std::string text, const std::string& value) {
    // Replaces the first "%1" only; a text without one comes back unchanged.
    const std::size_t at = text.find("%1");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

} // namespace nb
