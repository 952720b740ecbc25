// The pppd option files the dial writes. Any text either is no entry file or
// reads back unchanged after a rewrite; and values cut from the input (a
// number, names, a device, an account) either are refused or stand in the
// written files as exactly one word each, so none can add an option.
#include "core/dialup/entry_file_format.h"
#include "core/dialup/option_words.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    for (std::string w; nb::ReadOptionWord(text, pos, w);) out.push_back(w);
    return out;
}

// Pieces of the input separated by NUL bytes.
std::vector<std::string> pieces(std::string_view text, std::size_t count) {
    std::vector<std::string> out;
    while (out.size() + 1 < count) {
        const std::size_t cut = text.find('\0');
        if (cut == std::string_view::npos) break;
        out.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut + 1);
    }
    out.emplace_back(text);
    out.resize(count);
    return out;
}

void entryRoundTrip(std::string_view text) {
    nb::EntryProperties read;
    if (!nb::ParseEntryFile(text, read) || !nb::EntryPropertiesWritable(read)) return;
    nb::EntryProperties again;
    check(nb::ParseEntryFile(nb::RenderEntryFile(read), again));
    check(again == read);
}

void valuesStayWords(std::string_view text, std::uint32_t options) {
    const std::vector<std::string> v = pieces(text, 6);
    nb::EntryProperties p;
    p.options = options;
    p.localNumber = v[0];
    p.deviceType = v[1];
    p.deviceName = v[2];
    p.devicePath = v[3];
    if (nb::EntryPropertiesWritable(p)) {
        // The same entry with plain values has as many words, the device first.
        nb::EntryProperties plain = p;
        plain.localNumber = "1";
        plain.deviceType = "t";
        plain.deviceName = "n";
        plain.devicePath = "/d";
        const std::string rendered = nb::RenderEntryFile(p);
        const auto got = words(rendered);
        check(got.size() == words(nb::RenderEntryFile(plain)).size());
        check(!got.empty() && got.front() == p.devicePath);
        nb::EntryProperties back;
        check(nb::ParseEntryFile(rendered, back) && back == p);
    }
    if (nb::DialAccountWritable(v[4], v[5])) {
        const std::vector<std::string> expected{"user", v[4], "password", v[5]};
        check(words(nb::RenderSecretsFile(v[4], v[5])) == expected);
    }
    if (nb::IsSafeOptionValue(text, text.size())) {
        const std::string quoted = nb::QuoteOptionWord(text);
        check(words(quoted) == std::vector<std::string>{std::string(text)});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    entryRoundTrip(text);
    if (size >= 4) {
        const std::uint32_t options = std::uint32_t(data[0]) << 24 | std::uint32_t(data[1]) << 16 |
                                      std::uint32_t(data[2]) << 8 | data[3];
        valuesStayWords(text.substr(4), options);
    }
    return 0;
}
