/*
 * Parses INI text into sections and entries in file order, lets them be looked up and changed, and
 * writes them out again. Parse is strict: one line that is neither blank, comment, heading nor
 * name=value makes the whole document fail. Comments and blank lines are dropped, so Text gives
 * back the content and not the layout. Text quotes the values that a bare line would damage, and
 * Parse undoes that.
 */
#include "core/settings/ini_document.h"

#include <algorithm>

namespace nb {
namespace {

// Folds only A to Z, whatever the locale; other letters must match byte for byte.
bool SameName(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string_view Trim(std::string_view s) {
    // With the carriage return among the blanks, files with CRLF line ends parse too.
    const char* blanks = " \t\r";
    size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    size_t last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

// True for values that may not come back unchanged from a bare line: a line break would end it,
// blanks at the edges would be trimmed, a leading quote could be taken for quoting. A backslash
// alone needs no quotes, as bare values are not unescaped.
bool NeedsQuotes(std::string_view v) {
    if (v.empty()) return false;
    return v.find_first_of("\n\r") != std::string_view::npos || v.front() == '"' || v.front() == ' ' ||
           v.front() == '\t' || v.back() == ' ' || v.back() == '\t';
}

std::string Quote(std::string_view v) {
    std::string out = "\"";
    for (char c : v) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

std::optional<std::string> Unquote(std::string_view q) {
    if (q.size() < 2 || q.back() != '"') return std::nullopt;
    std::string out;
    for (size_t i = 1; i + 1 < q.size(); ++i) {
        char c = q[i];
        // A bare quote inside means Quote did not write this: for "a" and "b" the scan stops at
        // the second quote, and Parse keeps the raw text as the value.
        if (c == '"') return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        // The last quote is the end mark and cannot be the escaped character: in "a\" nothing is
        // left for the backslash.
        if (++i + 1 >= q.size()) return std::nullopt;
        switch (q[i]) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

} // namespace

std::optional<IniDocument> IniDocument::Parse(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    // A byte order mark would otherwise stand before the first bracket and hide the heading.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    IniDocument doc;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            // Also stops a lone "[", for which size() - 2 below would wrap around.
            if (line.back() != ']') return std::nullopt;
            doc.sections_.push_back({std::string(Trim(line.substr(1, line.size() - 2))), {}});
            continue;
        }
        // Only the first sign splits: a=b=c is the name a with the value b=c.
        size_t eq = line.find('=');
        if (eq == std::string_view::npos || doc.sections_.empty()) return std::nullopt;
        std::string_view name = Trim(line.substr(0, eq));
        std::string_view raw = Trim(line.substr(eq + 1));
        if (name.empty()) return std::nullopt;
        // A quote that is not ours (an old hand-written file) is part of the value.
        std::optional<std::string> unquoted;
        if (!raw.empty() && raw.front() == '"') unquoted = Unquote(raw);
        std::string value = unquoted ? std::move(*unquoted) : std::string(raw);
        Section& section = doc.sections_.back();
        // The first of two equal names counts, as a registry holds one value per name.
        auto same = [&](const Entry& e) { return SameName(e.name, name); };
        if (std::none_of(section.entries.begin(), section.entries.end(), same))
            section.entries.push_back({std::string(name), std::move(value)});
    }
    return doc;
}

// Gives the first section of that name; entries under a later heading of the same name stay in
// Text but are not looked up.
IniDocument::Section* IniDocument::Find(std::string_view section) {
    for (Section& s : sections_)
        if (SameName(s.name, section)) return &s;
    return nullptr;
}

const IniDocument::Section* IniDocument::Find(std::string_view section) const {
    // The cast only lets both overloads share one search, which changes nothing.
    return const_cast<IniDocument*>(this)->Find(section);
}

bool IniDocument::HasSection(std::string_view section) const { return Find(section) != nullptr; }

// An entry with an empty value is returned as an empty string; nullopt means there is no such
// entry.
std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view name) const {
    const Section* s = Find(section);
    if (!s) return std::nullopt;
    for (const Entry& e : s->entries)
        if (SameName(e.name, name)) return e.value;
    return std::nullopt;
}

// Makes the section when it is missing. An existing entry keeps its place and the spelling of its
// name; only its value changes.
void IniDocument::Set(std::string_view section, std::string_view name, std::string_view value) {
    Section* s = Find(section);
    if (!s) {
        sections_.push_back({std::string(section), {}});
        s = &sections_.back();
    }
    for (Entry& e : s->entries) {
        if (SameName(e.name, name)) {
            e.value = value;
            return;
        }
    }
    s->entries.push_back({std::string(name), std::string(value)});
}

// A section left without entries stays, so HasSection still finds it and Text still writes its
// heading.
void IniDocument::Remove(std::string_view section, std::string_view name) {
    Section* s = Find(section);
    if (!s) return;
    std::erase_if(s->entries, [&](const Entry& e) { return SameName(e.name, name); });
}

std::string IniDocument::Text() const {
    std::string out;
    // Only values are quoted, so a name must hold no line break and no equals sign to be read
    // back.
    for (const Section& s : sections_) {
        if (!out.empty()) out += '\n';
        out += "[" + s.name + "]\n";
        for (const Entry& e : s.entries)
            out += e.name + "=" + (NeedsQuotes(e.value) ? Quote(e.value) : e.value) + "\n";
    }
    return out;
}

} // namespace nb
