/*
 * Tr loads the atomic lookup once, so a concurrent change cannot fall between test and call; null
 * returns the text unchanged.
 */
#include "platform/translate.h"

#include <atomic>

namespace nb {
namespace {
std::atomic<TextLookup> lookup{nullptr};
} // namespace

void SetTextLookup(TextLookup l) { lookup.store(l); }

std::string Tr(const char* context, const char* text) {
    const TextLookup l = lookup.load();
    return l ? l(context, text) : std::string(text);
}

} // namespace nb
