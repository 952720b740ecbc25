/*
 * Reads address book files, vCard or CSV, into contact records, writes such records back out and
 * helps to fold an import into an existing book. ReadContactFile picks the reader by the first
 * bytes. Both readers pass the bytes through asText, which settles size and encoding, and list a
 * bad entry by line in "refused" while the rest goes on. vCard text runs through unfold,
 * readProperty and decodedValue; CSV text is cut into rows whose header chooses the fields.
 * PlanImport sorts records into matches and fresh ones by phone number, and Merged fills the gaps
 * of a matched contact.
 */
#include "core/store/contact_cards.h"

#include "core/platform/text_codec.h"
#include "core/store/number_key.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>

namespace nb {
namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool validUtf8(std::string_view s) { return Utf8ToUtf16(s).has_value(); }

// The file as UTF-8 text, or why it is none.
CardFileError asText(std::string_view bytes, std::string& text) {
    if (bytes.size() > kMaxCardFileBytes) return CardFileError::TooBig;
    if (bytes.find('\0') != std::string_view::npos) return CardFileError::Binary;
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (validUtf8(bytes)) {
        text = std::string(bytes);
    } else {
        // Older address books write the system's code page.
        text = GbkToUtf8(bytes);
        // U+FFFD in the result is taken as a sign that the bytes were not GBK either.
        if (text.find("\xEF\xBF\xBD") != std::string::npos) return CardFileError::NotUtf8;
    }
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return CardFileError::Empty;
    return CardFileError::None;
}

struct ContentLine {
    int number;
    std::string text;
};

// Physical lines joined into content lines: a line that begins with a blank
// or tab continues the one before, and so does the line after a
// quoted-printable value that ends in "=".
std::vector<ContentLine> unfold(const std::string& text) {
    std::vector<ContentLine> lines;
    std::size_t at = 0;
    int number = 0;
    bool softBreak = false;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++number;
        at = end + 1;
        // After a soft break the whole line is joined, leading blanks included, as they belong to
        // the value; this test must therefore come before the one for folded lines.
        if (!lines.empty() && softBreak) {
            lines.back().text.pop_back();  // the "="
            lines.back().text += line;
        } else if (!lines.empty() && !line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            lines.back().text += line.substr(1);
        } else {
            // The number of the first physical line is kept, so a refusal points to where the
            // property begins.
            lines.push_back({number, line});
        }
        // Taken anew from the joined line each time, since a value may run over several soft
        // breaks. The encoding must stand before the colon, so a base64 value that ends in "="
        // padding is not joined to the next line.
        const std::string head = upper(lines.back().text.substr(0, lines.back().text.find(':')));
        softBreak = !lines.back().text.empty() && lines.back().text.back() == '=' &&
                    head.find("QUOTED-PRINTABLE") != std::string::npos;
        if (end == text.size()) break;
    }
    return lines;
}

struct CardProperty {
    std::string name;                 // upper case, without a group
    std::vector<std::string> types;   // upper case
    bool quotedPrintable = false;
    std::string charset;              // upper case; empty for UTF-8
    std::string value;
};

// Quotes hide separators and are themselves dropped: a;"b;c" split at the semicolon gives a and
// b;c. Empty parts are kept, and even empty text gives one part, so a caller may read the first
// without a check.
std::vector<std::string> splitUnquoted(std::string_view s, char separator) {
    std::vector<std::string> parts(1);
    bool quoted = false;
    for (char c : s) {
        if (c == '"') quoted = !quoted;
        else if (c == separator && !quoted) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

std::optional<CardProperty> readProperty(const std::string& line) {
    // The colon that ends the name and parameters is the first outside quotes.
    bool quoted = false;
    std::size_t colon = std::string::npos;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        else if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    std::vector<std::string> head = splitUnquoted(std::string_view(line).substr(0, colon), ';');
    CardProperty p;
    // A group prefix ends at the first dot: "item1.TEL" is read as TEL.
    p.name = upper(head[0].substr(head[0].find('.') == std::string::npos ? 0 : head[0].find('.') + 1));
    for (std::size_t i = 1; i < head.size(); ++i) {
        const std::string param = upper(head[i]);
        const std::size_t eq = param.find('=');
        // vCard 2.1 allows bare parameters: in "TEL;CELL:" the word CELL counts as TYPE=CELL.
        const std::string key = eq == std::string::npos ? "TYPE" : param.substr(0, eq);
        const std::string value = eq == std::string::npos ? param : param.substr(eq + 1);
        // Testing the value too catches a bare QUOTED-PRINTABLE, which would otherwise land among
        // the types. An ENCODING with another value turns the flag off.
        if (key == "ENCODING" || value == "QUOTED-PRINTABLE") p.quotedPrintable = value == "QUOTED-PRINTABLE";
        else if (key == "CHARSET") p.charset = value;
        else if (key == "TYPE")
            for (const std::string& t : splitUnquoted(value, ',')) p.types.push_back(t);
    }
    p.value = line.substr(colon + 1);
    return p;
}

std::string decodeQuotedPrintable(std::string_view s) {
    std::string out;
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        // "=41" decodes to 4 * 16 + 1 = 65, the letter A. An "=" without two hex digits after it
        // is copied as it stands.
        if (s[i] == '=' && i + 2 < s.size()) {
            const int hi = hex(s[i + 1]);
            const int lo = hex(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// The property's raw value as UTF-8.
std::string decodedValue(const CardProperty& p) {
    std::string raw = p.quotedPrintable ? decodeQuotedPrintable(p.value) : p.value;
    if (!p.charset.empty() && p.charset != "UTF-8" && p.charset != "US-ASCII") return GbkToUtf8(raw);
    // Quoted-printable text looks like plain ASCII to asText, so bytes of another encoding come to
    // light only after decoding and are checked again here.
    return validUtf8(raw) ? raw : GbkToUtf8(raw);
}

// The components of a structured value, each unescaped.
std::vector<std::string> components(std::string_view value, char separator) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // An escaped character is taken as text before the separator test, so a\;b;c splits at
        // semicolons into a;b and c. A backslash at the very end is kept.
        if (c == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            parts.back() += next == 'n' || next == 'N' ? '\n' : next;
        } else if (c == separator) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// A value of one component, unescaped.
std::string unescaped(std::string_view value) { return components(value, '\0').front(); }

std::string part(const std::vector<std::string>& parts, std::size_t i) { return i < parts.size() ? parts[i] : std::string(); }

bool hasType(const CardProperty& p, std::string_view type) {
    return std::find(p.types.begin(), p.types.end(), type) != p.types.end();
}

void takeNumber(ContactRecord& c, const CardProperty& p, const std::string& value) {
    std::string number = value;
    // vCard 4.0 may give the number as a tel: URI; the scheme is not part of the number.
    if (upper(number).starts_with("TEL:")) number.erase(0, 4);
    if (number.empty()) return;
    // CELL is tested first, so a number marked both WORK and CELL goes to the mobile field.
    std::string* slot = hasType(p, "CELL") || hasType(p, "MOBILE") ? &c.MobilePhone
                        : hasType(p, "WORK")                      ? &c.WorkPhone
                        : hasType(p, "HOME")                      ? &c.HomePhone
                                                                  : nullptr;
    // A number without a kind goes where there is room, mobile first.
    for (std::string* free : {&c.MobilePhone, &c.HomePhone, &c.WorkPhone})
        if (!slot && free->empty()) slot = free;
    if (!slot || !slot->empty()) return;  // the first of each kind is kept
    *slot = number;
}

bool worthKeeping(const ContactRecord& c) {
    return !(c.LastName.empty() && c.FirstName.empty() && c.MobilePhone.empty() && c.HomePhone.empty() &&
             c.WorkPhone.empty() && c.EmailAddress.empty());
}

// The phone book's mobile field holds digits only.
void tidyMobile(ContactRecord& c) {
    if (c.MobilePhone.empty()) return;
    std::string key = NumberKey(c.MobilePhone);
    // A key of 1 to 13 digits replaces the number as written. Any other number moves to the home
    // field or, if that is taken, to an empty work field.
    const bool digits = !key.empty() && key.size() <= 13 &&
                        std::all_of(key.begin(), key.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    if (digits) {
        c.MobilePhone = key;
    } else if (c.HomePhone.empty()) {
        c.HomePhone = std::exchange(c.MobilePhone, {});
    } else if (c.WorkPhone.empty()) {
        c.WorkPhone = std::exchange(c.MobilePhone, {});
    }
}

std::string escapeVCard(std::string_view s) {
    std::string out;
    for (char c : s) {
        // A bare comma or semicolon could be read back as a separator. A line break becomes a
        // backslash and an n, so it cannot start a new property; a carriage return is dropped, so
        // CR LF gives one break.
        if (c == '\\' || c == ',' || c == ';') out += '\\';
        if (c == '\n') out += "\\n";
        else if (c != '\r') out += c;
    }
    return out;
}

// A content line folded at 75 octets, never inside a UTF-8 character.
std::string folded(const std::string& line) {
    std::string out;
    std::size_t width = 0;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t n = 1;
        const auto lead = static_cast<unsigned char>(line[i]);
        if (lead >= 0xF0) n = 4;
        else if (lead >= 0xE0) n = 3;
        else if (lead >= 0xC0) n = 2;
        // With 74 octets on the line a three-octet character would make 77, so it moves whole to
        // the next line. Width starts at 1 there because the leading blank counts.
        if (width + n > 75) {
            out += "\r\n ";
            width = 1;
        }
        // append stops at the end of the line, so a character cut short there is copied as far as
        // it goes.
        out.append(line, i, n);
        width += n;
        i += n;
    }
    return out + "\r\n";
}

// --- CSV

struct CsvField {
    const char* header;
    std::string ContactRecord::*field;
};

// The columns written, and the headers read for each (ours first).
constexpr std::array<CsvField, 11> kCsvFields = {{
    {"LastName", &ContactRecord::LastName},
    {"FirstName", &ContactRecord::FirstName},
    {"MobilePhone", &ContactRecord::MobilePhone},
    {"HomePhone", &ContactRecord::HomePhone},
    {"WorkPhone", &ContactRecord::WorkPhone},
    {"EmailAddress", &ContactRecord::EmailAddress},
    {"BusinessCountry", &ContactRecord::BusinessCountry},
    {"BusinessState", &ContactRecord::BusinessState},
    {"BusinessCity", &ContactRecord::BusinessCity},
    {"BusinessStreet", &ContactRecord::BusinessStreet},
    {"PostalCode", &ContactRecord::PostalCode},
}};

struct HeaderAlias {
    const char* header;  // upper case
    std::string ContactRecord::*field;
};

const HeaderAlias kAliases[] = {
    {"姓", &ContactRecord::LastName},           {"LAST NAME", &ContactRecord::LastName},
    {"FAMILY NAME", &ContactRecord::LastName},  {"SURNAME", &ContactRecord::LastName},
    {"名", &ContactRecord::FirstName},          {"FIRST NAME", &ContactRecord::FirstName},
    {"GIVEN NAME", &ContactRecord::FirstName},  {"NAME", &ContactRecord::FirstName},
    {"姓名", &ContactRecord::FirstName},        {"手机号码", &ContactRecord::MobilePhone},
    {"MOBILE PHONE", &ContactRecord::MobilePhone}, {"MOBILE", &ContactRecord::MobilePhone},
    {"家庭电话", &ContactRecord::HomePhone},    {"HOME PHONE", &ContactRecord::HomePhone},
    {"工作电话", &ContactRecord::WorkPhone},    {"BUSINESS PHONE", &ContactRecord::WorkPhone},
    {"WORK PHONE", &ContactRecord::WorkPhone},  {"E_MAIL地址", &ContactRecord::EmailAddress},
    {"E-MAIL ADDRESS", &ContactRecord::EmailAddress}, {"EMAIL", &ContactRecord::EmailAddress},
    {"E-MAIL", &ContactRecord::EmailAddress},   {"国家", &ContactRecord::BusinessCountry},
    {"省", &ContactRecord::BusinessState},      {"市", &ContactRecord::BusinessCity},
    {"街道", &ContactRecord::BusinessStreet},   {"邮政编码", &ContactRecord::PostalCode},
    {"邮编", &ContactRecord::PostalCode},
};

// Null stands for an unknown header, and ReadCsv skips such a column. ASCII case and outer blanks
// do not matter.
std::string ContactRecord::*fieldOfHeader(std::string_view header) {
    std::string h = upper(header);
    // For a cell of blanks alone find_first_not_of returns npos and this erases everything; in the
    // next step npos + 1 wraps to 0, which suits the empty text.
    h.erase(0, h.find_first_not_of(' '));
    h.erase(h.find_last_not_of(' ') + 1);
    for (const CsvField& f : kCsvFields)
        if (upper(f.header) == h) return f.field;
    for (const HeaderAlias& a : kAliases)
        if (a.header == h) return a.field;
    return nullptr;
}

// Quotes are put only around a cell that needs them, and those inside are doubled: a"b is written
// "a""b".
std::string csvCell(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

} // namespace

CardFile ReadVCards(std::string_view bytes) {
    CardFile file;
    std::string text;
    if ((file.error = asText(bytes, text)) != CardFileError::None) return file;
    std::optional<ContactRecord> card;
    // Line of the open card's BEGIN: a card refused as a whole is reported there, a bad line at
    // its own number.
    int cardLine = 0;
    std::string fullName;
    for (const ContentLine& line : unfold(text)) {
        if (line.text.find_first_not_of(" \t") == std::string::npos) continue;
        const std::optional<CardProperty> p = readProperty(line.text);
        if (!p) {
            file.refused.push_back({line.number, CardRefusal::BadLine});
            continue;
        }
        const std::string value = decodedValue(*p);
        if (p->name == "BEGIN" && upper(value) == "VCARD") {
            // A new BEGIN while a card is open means its END never came; the unfinished card is
            // dropped, not mixed into the next.
            if (card) file.refused.push_back({cardLine, CardRefusal::CutShort});
            card = ContactRecord{};
            cardLine = line.number;
            fullName.clear();
            continue;
        }
        if (!card) {
            file.refused.push_back({line.number, CardRefusal::BadLine});
            continue;
        }
        ContactRecord& c = *card;
        if (p->name == "END") {
            // Decided at END because FN may stand before or after N. The full name is used only
            // when N gave none, and goes undivided into FirstName.
            if (c.LastName.empty() && c.FirstName.empty()) c.FirstName = fullName;
            tidyMobile(c);
            if (worthKeeping(c)) file.contacts.push_back(std::move(c));
            else file.refused.push_back({cardLine, CardRefusal::NoNameOrNumber});
            // Without the reset, stray lines after END would still go into the finished record
            // instead of being refused.
            card.reset();
        } else if (p->name == "N") {
            const std::vector<std::string> n = components(value, ';');
            c.LastName = part(n, 0);
            c.FirstName = part(n, 1);
        } else if (p->name == "FN") {
            fullName = unescaped(value);
        } else if (p->name == "TEL") {
            takeNumber(c, *p, unescaped(value));
        } else if (p->name == "EMAIL") {
            if (c.EmailAddress.empty()) c.EmailAddress = unescaped(value);
        } else if (p->name == "ADR") {
            // Once an address has given a street or city, later ones are passed over.
            if (!c.BusinessStreet.empty() || !c.BusinessCity.empty()) continue;
            const std::vector<std::string> a = components(value, ';');
            c.BusinessStreet = part(a, 2);
            // The extended address, part 1, goes after the street: "Flat 2" and "Main St" become
            // "Main St Flat 2". Part 0, the post office box, is not read.
            if (!part(a, 1).empty()) c.BusinessStreet += (c.BusinessStreet.empty() ? "" : " ") + part(a, 1);
            c.BusinessCity = part(a, 3);
            c.BusinessState = part(a, 4);
            c.PostalCode = part(a, 5);
            c.BusinessCountry = part(a, 6);
        }
    }
    // The text ended before the card did, so what was gathered is reported, not kept.
    if (card) file.refused.push_back({cardLine, CardRefusal::CutShort});
    return file;
}

CardFile ReadCsv(std::string_view bytes) {
    CardFile file;
    std::string text;
    if ((file.error = asText(bytes, text)) != CardFileError::None) return file;
    // Rows by RFC 4180: a quoted cell may hold commas, quotes and line breaks.
    struct Row {
        int line;
        std::vector<std::string> cells;
        // False just for a last row that ends inside open quotes.
        bool closed = true;
    };
    std::vector<Row> rows;
    Row row{1, {std::string()}};
    int line = 1;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote inside quotes is one quote of the text; a single one ends the quoted
            // stretch.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                row.cells.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                // Breaks inside a cell are counted too, so that later rows are reported at their
                // own lines.
                if (c == '\n') ++line;
                row.cells.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.cells.emplace_back();
        } else if (c == '\n' || c == '\r') {
            // CR LF is one break, not two; a CR alone ends a row as well.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++line;
            rows.push_back(std::move(row));
            row = Row{line, {std::string()}};
        } else {
            row.cells.back() += c;
        }
    }
    row.closed = !quoted;
    // The last row has no break after it. If the text did end in one, this row is empty and is
    // erased below with the other blank rows, which also lets blank lines stand before the header.
    rows.push_back(std::move(row));
    std::erase_if(rows, [](const Row& r) { return r.closed && r.cells.size() == 1 && r.cells[0].empty(); });
    if (rows.empty()) {
        file.error = CardFileError::Empty;
        return file;
    }
    std::vector<std::string ContactRecord::*> columns;
    bool known = false;
    for (const std::string& h : rows.front().cells) {
        // Unknown headers keep a null place, so that columns[k] still lines up with cells[k]. One
        // known header is enough to read the file.
        columns.push_back(fieldOfHeader(h));
        known = known || columns.back();
    }
    if (!known) {
        file.error = CardFileError::NoHeader;
        return file;
    }
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const Row& each = rows[r];
        if (!each.closed) {
            file.refused.push_back({each.line, CardRefusal::CutShort});
            continue;
        }
        // A missing or extra comma would shift values into the wrong fields, so the whole row is
        // refused.
        if (each.cells.size() != columns.size()) {
            file.refused.push_back({each.line, CardRefusal::WrongColumns});
            continue;
        }
        ContactRecord c;
        // When several headers name one field, the leftmost cell with text wins.
        for (std::size_t k = 0; k < columns.size(); ++k)
            if (columns[k] && (c.*columns[k]).empty()) c.*columns[k] = each.cells[k];
        tidyMobile(c);
        if (worthKeeping(c)) file.contacts.push_back(std::move(c));
        else file.refused.push_back({each.line, CardRefusal::NoNameOrNumber});
    }
    return file;
}

CardFile ReadContactFile(std::string_view bytes) {
    std::string_view start = bytes.substr(0, 512);
    if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
    // For blanks alone find_first_not_of returns npos, and remove_prefix must not go past the end,
    // hence the min.
    start.remove_prefix(std::min(start.find_first_not_of(" \t\r\n"), start.size()));
    // "BEGIN:VCARD" is 11 characters, accepted in either case. All else goes to ReadCsv, which
    // answers NoHeader when it knows none of the columns.
    return upper(start.substr(0, 11)) == "BEGIN:VCARD" ? ReadVCards(bytes) : ReadCsv(bytes);
}

void AppendVCard(std::string& out, const ContactRecord& c) {
    out += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    const std::string full = c.LastName + c.FirstName;
    // vCard 3.0 requires both N and FN, so they are written even when the names are empty.
    out += folded("N:" + escapeVCard(c.LastName) + ";" + escapeVCard(c.FirstName) + ";;;");
    out += folded("FN:" + escapeVCard(full));
    if (!c.MobilePhone.empty()) out += folded("TEL;TYPE=CELL:" + escapeVCard(c.MobilePhone));
    if (!c.WorkPhone.empty()) out += folded("TEL;TYPE=WORK:" + escapeVCard(c.WorkPhone));
    if (!c.HomePhone.empty()) out += folded("TEL;TYPE=HOME:" + escapeVCard(c.HomePhone));
    if (!c.EmailAddress.empty()) out += folded("EMAIL;TYPE=INTERNET:" + escapeVCard(c.EmailAddress));
    // The two empty parts in front put the street at part 2 and the country at part 6, where
    // ReadVCards looks for them.
    if (!(c.BusinessStreet + c.BusinessCity + c.BusinessState + c.PostalCode + c.BusinessCountry).empty())
        out += folded("ADR:;;" + escapeVCard(c.BusinessStreet) + ";" + escapeVCard(c.BusinessCity) + ";" +
                      escapeVCard(c.BusinessState) + ";" + escapeVCard(c.PostalCode) + ";" +
                      escapeVCard(c.BusinessCountry));
    out += "END:VCARD\r\n";
}

std::string CsvHeading() {
    std::string out;
    // Heading and rows walk the same table in the same order, which keeps cells under their
    // headers; fieldOfHeader knows these names again on reading.
    for (std::size_t k = 0; k < kCsvFields.size(); ++k) out += (k ? "," : "") + std::string(kCsvFields[k].header);
    return out + "\r\n";
}

void AppendCsvRow(std::string& out, const ContactRecord& c) {
    for (std::size_t k = 0; k < kCsvFields.size(); ++k) {
        if (k) out += ',';
        out += csvCell(c.*kCsvFields[k].field);
    }
    out += "\r\n";
}

std::string WriteVCards(const std::vector<ContactRecord>& contacts) {
    std::string out;
    for (const ContactRecord& c : contacts) AppendVCard(out, c);
    return out;
}

std::string WriteCsv(const std::vector<ContactRecord>& contacts) {
    std::string out = CsvHeading();
    for (const ContactRecord& c : contacts) AppendCsvRow(out, c);
    return out;
}

// Pairs each record read with the first existing contact that shares a number, or lists it as
// fresh. Mobile, work and home numbers are compared across each other by NumberKey, so a home
// number can match a work number. A record without numbers is fresh, and the records read are not
// compared with one another.
ImportPlan PlanImport(const std::vector<ContactRecord>& existing, const std::vector<ContactRecord>& read) {
    ImportPlan plan;
    const auto numbers = [](const ContactRecord& c) {
        std::vector<std::string> keys;
        for (const std::string* n : {&c.MobilePhone, &c.WorkPhone, &c.HomePhone})
            if (!n->empty()) keys.push_back(NumberKey(*n));
        return keys;
    };
    for (const ContactRecord& r : read) {
        const std::vector<std::string> mine = numbers(r);
        const auto same = std::find_if(existing.begin(), existing.end(), [&](const ContactRecord& e) {
            for (const std::string& theirs : numbers(e))
                if (std::find(mine.begin(), mine.end(), theirs) != mine.end()) return true;
            return false;
        });
        if (same != existing.end()) plan.matches.push_back({r, *same});
        else plan.fresh.push_back(r);
    }
    return plan;
}

// The existing contact wins: a value read is taken only where its field is empty. Starting from a
// copy keeps whatever the list below does not name.
ContactRecord Merged(const ContactRecord& existing, const ContactRecord& read) {
    ContactRecord m = existing;
    for (std::string ContactRecord::*f :
         {&ContactRecord::LastName, &ContactRecord::FirstName, &ContactRecord::MobilePhone, &ContactRecord::HomePhone,
          &ContactRecord::WorkPhone, &ContactRecord::EmailAddress, &ContactRecord::BusinessCountry,
          &ContactRecord::BusinessState, &ContactRecord::BusinessCity, &ContactRecord::BusinessStreet,
          &ContactRecord::PostalCode})
        if ((m.*f).empty()) m.*f = read.*f;
    return m;
}

} // namespace nb
