#pragma once
// Texts that core code shows the user are written in Chinese. The UI may
// install a lookup that gives them in the desktop's language; without one,
// and for a text the lookup does not know, a text stays as written.
// The translation tools collect the texts of Tr and NB_TRANSLATE_NOOP.
#include <string>

namespace nb {

// `context` groups the texts of one part of the program; both are UTF-8.
using TextLookup = std::string (*)(const char* context, const char* text);

// Set once at start-up, before any worker runs; nullptr removes it.
void SetTextLookup(TextLookup lookup);

// `text` in the user's language. Safe from any thread.
std::string Tr(const char* context, const char* text);

// `text` with `value` in the place of its "%1", which a translation may move.
std::string WithArg(std::string text, const std::string& value);

} // namespace nb

// Marks a text kept in a constant; pass it through Tr where it is shown.
#define NB_TRANSLATE_NOOP(context, text) text
