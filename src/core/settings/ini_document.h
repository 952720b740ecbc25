#pragma once
// An INI text: [section] lines and name=value entries, kept in file order so
// a rewrite changes only what was set. Section and entry names compare
// without regard to ASCII case, as registry key and value names do.
//
// A value is stored as it stands, unless it holds a line break, starts with
// a double quote or has blanks at either end: then it is written quoted with
// \\ \" \n \r escapes, so no value can add a line, an entry or a section.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nb {

class IniDocument {
public:
    // nullopt when the text is not an INI file (a NUL byte, a line that is
    // neither blank, a comment, a section nor an entry, an entry before any
    // section).
    static std::optional<IniDocument> Parse(std::string_view text);

    bool HasSection(std::string_view section) const;
    std::optional<std::string> Get(std::string_view section, std::string_view name) const;
    // Adds the section and the entry when missing; else replaces the value.
    void Set(std::string_view section, std::string_view name, std::string_view value);
    void Remove(std::string_view section, std::string_view name);
    std::string Text() const;

private:
    struct Entry {
        std::string name;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    Section* Find(std::string_view section);
    const Section* Find(std::string_view section) const;

    std::vector<Section> sections_;
};

} // namespace nb
