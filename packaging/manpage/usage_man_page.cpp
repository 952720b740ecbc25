/*
 * Builds the page in two stages: regular expressions first sort the usage lines into program name,
 * synopsis, description, options and notes, then the sections are put together in order. Usage and
 * version text passes through RoffEscape, directly or by way of formatWords and nameLine, only as
 * it joins the page. So the parsing sees plain text and nothing is escaped twice.
 */
#include "usage_man_page.h"

#include <cctype>
#include <regex>
#include <sstream>
#include <utility>
#include <vector>

namespace nb {
namespace {

// Blank lines inside the text stay as empty strings, since the parser ends paragraphs on them; a
// final newline adds no extra line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Options in bold, argument names in italics, the rest as it stands.
std::string formatWords(const std::string& text) {
    static const std::regex word(R"((--?[A-Za-z0-9][A-Za-z0-9-]*)|([A-Z][A-Z_]*))");
    std::string out;
    std::size_t done = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        const auto at = static_cast<std::size_t>(m.position());
        const bool wordStart = at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
        const auto after = at + static_cast<std::size_t>(m.length());
        const bool wordEnd = after == text.size() || !std::isalnum(static_cast<unsigned char>(text[after]));
        // A match inside a longer word leaves `done` where it is, so the text is copied plain with
        // the next gap: "U" in "Usage" matches, but a letter follows it.
        if (!wordStart || !wordEnd) continue;
        out += RoffEscape(text.substr(done, at - done));
        // The font codes go on after escaping, or their backslashes would be printed: "--port"
        // becomes "\fB\-\-port\fR".
        out += (m[1].matched ? "\\fB" : "\\fI") + RoffEscape(m.str()) + "\\fR";
        done = after;
    }
    return out + RoffEscape(text.substr(done));
}

// "Manager for the card: what it does" gives "manager for the card".
std::string nameLine(const std::string& program, const std::string& description) {
    // With none of these marks the whole description is taken. A second capital keeps the first
    // one, so "SMS tool" is not lowered.
    std::string summary = description.substr(0, description.find_first_of(":.;"));
    if (!summary.empty() && std::isupper(static_cast<unsigned char>(summary[0])) &&
        (summary.size() < 2 || !std::isupper(static_cast<unsigned char>(summary[1]))))
        summary[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(summary[0])));
    return RoffEscape(program) + " \\- " + RoffEscape(trim(summary));
}

struct OptionEntry {
    std::string header;  // "--port TTY"
    std::string text;
};

} // namespace

std::string RoffEscape(std::string_view text) {
    std::string out;
    // Each call starts as if on a new line, so a piece that formatWords puts mid-line may get the
    // guard too; \& prints nothing.
    bool lineStart = true;
    for (char c : text) {
        // A line may not open with a request or a comment.
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        lineStart = c == '\n';
    }
    return out;
}

std::string UsageToManPage(const std::string& usage, const std::string& version,
                           const std::string& moreSections) {
    static const std::regex usageLine(R"(^Usage:\s+(\S+)\s*(.*)$)");
    // Two or more blanks part header and text: "  --port TTY   Serial port" gives "--port TTY" and
    // "Serial port".
    static const std::regex optionLine(R"(^\s+(--?[A-Za-z0-9][A-Za-z0-9-]*(?: [A-Z][A-Z_]*)*)\s{2,}(\S.*)$)");
    static const std::regex continuation(R"(^\s{3,}(\S.*)$)");

    const std::vector<std::string> lines = splitLines(usage);
    // Stays when the first line is no "Usage:" line; that line is then read as description.
    std::string program = "nb3150";
    std::string synopsis;
    std::size_t i = 0;
    std::smatch m;
    if (!lines.empty() && std::regex_match(lines[0], m, usageLine)) {
        program = m[1];
        synopsis = m[2];
        i = 1;
    }
    std::string description;
    for (; i < lines.size() && !trim(lines[i]).empty(); ++i)
        description += (description.empty() ? "" : " ") + trim(lines[i]);

    std::vector<OptionEntry> options;
    std::vector<std::string> notes;  // paragraphs of the options part that are no option
    bool inNote = false;
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Only a note line sets the flag again, so a blank line or an option ends the paragraph.
        const bool wasNote = std::exchange(inNote, false);
        // Tested before the continuation, which an option line indented by three or more blanks
        // would match too.
        if (std::regex_match(line, m, optionLine)) {
            options.push_back({m[1], m[2]});
        } else if (!options.empty() && std::regex_match(line, m, continuation)) {
            options.back().text += " " + m[1].str();
        } else if (!trim(line).empty()) {
            // Lines of one paragraph stay together.
            if (wasNote) notes.back() += " " + trim(line);
            else notes.push_back(trim(line));
            inNote = true;
        }
    }

    std::string upper;
    for (char c : program) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string page;
    // The empty argument holds the place of the date, which keeps the version in the field after
    // it.
    page += ".TH " + RoffEscape(upper) + " 1 \"\" \"" + RoffEscape(trim(version)) + "\" \"User Commands\"\n";
    page += ".SH NAME\n" + nameLine(program, description) + "\n";
    page += ".SH SYNOPSIS\n.B " + RoffEscape(program) + "\n" + formatWords(synopsis) + "\n";
    page += ".SH DESCRIPTION\n" + RoffEscape(description) + "\n";
    if (!options.empty() || !notes.empty()) page += ".SH OPTIONS\n";
    for (const OptionEntry& option : options)
        page += ".TP\n" + formatWords(option.header) + "\n" + RoffEscape(option.text) + "\n";
    for (const std::string& note : notes) page += ".PP\n" + RoffEscape(note) + "\n";
    page += moreSections;
    if (!page.empty() && page.back() != '\n') page += '\n';
    return page;
}

} // namespace nb
