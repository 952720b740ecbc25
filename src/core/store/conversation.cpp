/*
 * Builds threads, single conversations and text searches from five history tables by reading their
 * rows under one number key. One shared SELECT feeds both loaders, and its first column is an
 * index into the source table that turns each row back into its item kind. Times become strings
 * that compare in time order, which the newest-row choice, the sorting and the joining of split
 * messages depend on. A conversation is sorted before its parts are joined, because joining looks
 * only forward from each item.
 */
#include "core/store/conversation.h"

#include "core/store/db_connection.h"
#include "core/store/db_statement.h"
#include "core/store/db_table.h"
#include "core/store/number_key.h"
#include "core/store/part_prefix.h"
#include "core/store/schema_step.h"
#include "core/store/search_query.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

namespace nb {
namespace {

struct Source {
    const char* table;
    ItemKind kind;
};

// The position here is the number historyRows writes into the source column, and both loaders
// index this array with it.
constexpr Source kSources[] = {
    {"sms_get", ItemKind::Received},  {"sms_send", ItemKind::Sent},         {"phone_call", ItemKind::Dialled},
    {"phone_recept_yes", ItemKind::Answered}, {"phone_recept_no", ItemKind::Missed},
};

// Counted in whole minutes with seconds dropped, and the limit itself still joins: 14:05:59 and
// 14:15:00 are 10 apart.
constexpr long long kPartWindowMinutes = 10;
// Enough messages to find every thread a typed word is in, few enough to
// read at once.
constexpr std::size_t kThreadSearchHits = 5000;

bool digits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The "(k/n)" of a received message; none for anything else.
std::optional<PartPrefix> receivedPart(const ConversationItem& item) {
    if (item.kind != ItemKind::Received) return std::nullopt;
    return ReadPartPrefix(item.text);
}

// Minutes since 1970 of a sortable time; nullopt for a text that is none.
std::optional<long long> minutesOf(std::string_view t) {
    // The digit checks come first because std::stoll throws on text without a number. Separators
    // and ranges are not checked.
    if (t.size() < 16 || !digits(t.substr(0, 4)) || !digits(t.substr(5, 2)) || !digits(t.substr(8, 2)) ||
        !digits(t.substr(11, 2)) || !digits(t.substr(14, 2)))
        return std::nullopt;
    const auto num = [&](std::size_t at, std::size_t n) { return std::stoll(std::string(t.substr(at, n))); };
    long long y = num(0, 4), m = num(5, 2), d = num(8, 2);
    // Days from the civil date (proleptic Gregorian).
    y -= m <= 2;
    // Years here begin in March, so a leap day falls at the end and shifts no later month. January
    // of year 0 becomes year -1, and subtracting 399 makes the division round down to era -1.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the year is 1969, era 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080
    // - 719468 gives day 0.
    const long long days = era * 146097 + doe - 719468;
    return days * 1440 + num(11, 2) * 60 + num(14, 2);
}

// The union of the five history tables with the number key, the sortable
// time and the unread mark of each row.
std::string historyRows(const std::string& where) {
    // The condition goes unchanged into every SELECT, so it must name columns through the alias t.
    // Callers read the columns by position, 0 for source to 7 for unread, so a new one belongs at
    // the end.
    std::string sql;
    for (std::size_t i = 0; i < std::size(kSources); ++i) {
        const std::string table = kSources[i].table;
        if (i) sql += " UNION ALL ";
        sql += "SELECT " + std::to_string(i) + " AS source, t.ContactId AS id, t.MobilePhone AS number, "
               "coalesce(t.FirstName,'') AS name, coalesce(t.Notes,'') AS text, coalesce(t.SmsTime,'') AS time, " +
               NumberKeySql("t.MobilePhone") + " AS k, " +
               (table == "sms_get" ? "(SELECT count(*) FROM " + std::string(kUnreadTable) +
                                         " u WHERE u.ContactId = t.ContactId)"
                                   : std::string("0")) +
               " AS unread FROM " + table + " t";
        if (!where.empty()) sql += " WHERE " + where;
    }
    return sql;
}

} // namespace

// Both stored forms get the same width, so plain string comparison orders them:
// "03-09-29,14:05:07" becomes "2003-09-29,14:05:07" and "2003-09-29,14:05" becomes
// "2003-09-29,14:05:00".
std::string SortableTime(std::string_view s) {
    // "03-09-29,14:05:07": a call's two-digit year.
    if (s.size() == 17 && s[2] == '-' && s[8] == ',') return "20" + std::string(s);
    // "2003-09-29,14:05": a message's minutes.
    if (s.size() == 16 && s[4] == '-' && s[10] == ',') return std::string(s) + ":00";
    return std::string(s);
}

Result<std::vector<ConversationThread>> LoadThreads(const std::string& directory) {
    std::unordered_map<std::string, std::string> names;  // number key -> phone-book name
    CDbTable book(directory, "Contacts");
    const auto visited = book.Visit([](std::size_t) {}, [&](ContactRecord& c) {
        // When several contacts share a number key, the one visited last gives the name.
        for (const std::string* n : {&c.HomePhone, &c.WorkPhone, &c.MobilePhone})
            if (!n->empty()) names[NumberKey(*n)] = ContactName(c);
    });
    if (!visited) return visited.failure();

    std::map<std::string, ConversationThread> byKey;
    const auto read = InDatabase(book.FilePath(), [&](DbConnection& db) {
        // The condition drops NULL numbers too, since a comparison with NULL is not true in SQL.
        DbStatement st(db.Handle(), historyRows("t.MobilePhone <> ''"));
        while (st.Step()) {
            const std::string key = st.Text(6);
            // A number that is not empty can still give an empty key; such rows belong to no
            // thread.
            if (key.empty()) continue;
            ConversationThread& t = byKey[key];
            const std::string when = SortableTime(st.Text(5));
            ++t.items;
            t.unread += static_cast<int>(st.Integer(7));
            // The rows come in no set order, so the newest is tracked here. On equal times the row
            // read later wins.
            if (t.key.empty() || when >= t.lastTime) {
                t.key = key;
                t.lastTime = when;
                t.number = st.Text(2);
                t.lastKind = kSources[static_cast<std::size_t>(st.Integer(0))].kind;
                t.lastText = st.Text(4);
                // A newer row without a name leaves the name found so far in place.
                if (!st.Text(3).empty()) t.name = st.Text(3);
            }
        }
        return true;
    });
    if (!read) return read.failure();
    std::vector<ConversationThread> threads;
    for (auto& [key, t] : byKey) {
        if (const auto known = names.find(key); known != names.end()) t.name = known->second;
        threads.push_back(std::move(t));
    }
    // The map hands the threads over in key order, and the stable sort keeps that order among
    // equal times.
    std::stable_sort(threads.begin(), threads.end(),
                     [](const ConversationThread& a, const ConversationThread& b) { return a.lastTime > b.lastTime; });
    return threads;
}

Result<std::vector<ConversationItem>> LoadConversation(const std::string& directory, const std::string& key) {
    auto read = InDatabase(CDbTable(directory, "sms_get").FilePath(), [&](DbConnection& db) {
        std::vector<ConversationItem> items;
        // The same expression as the tables' number indexes, so each is used.
        DbStatement st(db.Handle(), historyRows(NumberKeySql("t.MobilePhone") + " = ?1"));
        // Each of the five SELECTs uses ?1, which is one parameter, so a single bind serves them
        // all.
        st.Bind(1, key);
        while (st.Step()) {
            ConversationItem item;
            item.kind = kSources[static_cast<std::size_t>(st.Integer(0))].kind;
            item.keys = {st.Integer(1)};
            item.number = st.Text(2);
            item.text = st.Text(4);
            item.time = st.Text(5);
            item.sortTime = SortableTime(item.time);
            item.unread = st.Integer(7) > 0;
            items.push_back(std::move(item));
        }
        return items;
    });
    if (!read) return read;
    std::vector<ConversationItem>& items = read.value();
    // Messages stored to the minute often tie, so the row id decides between them and keeps the
    // order repeatable.
    std::stable_sort(items.begin(), items.end(), [](const ConversationItem& a, const ConversationItem& b) {
        return a.sortTime != b.sortTime ? a.sortTime < b.sortTime : a.keys.front() < b.keys.front();
    });
    JoinParts(items);
    return read;
}

Result<std::vector<std::string>> SearchThreads(const std::string& directory, std::string_view query) {
    // Returns before the database is opened when the query gives no terms the index can use.
    if (!MakeSearchTerms(query).Indexed()) return std::vector<std::string>{};
    std::vector<std::string_view> tables;
    for (const Source& s : kSources) tables.push_back(s.table);
    return InDatabase(CDbTable(directory, "sms_get").FilePath(), [&](DbConnection& db) {
        std::vector<SearchHit> hits;
        SearchRowsOn(db, query, tables, hits, kThreadSearchHits);
        // Many hits can fall in one thread; the set keeps each key once.
        std::set<std::string> found;
        for (const Source& s : kSources) {
            DbStatement st(db.Handle(), "SELECT " + NumberKeySql("MobilePhone") + " FROM " + s.table +
                                            " WHERE ContactId = ?1");
            for (const SearchHit& h : hits) {
                if (h.table != s.table) continue;
                const std::string id = std::to_string(h.key);
                st.Bind(1, id);
                if (st.Step()) found.insert(st.Text(0));
                st.Reset();
            }
        }
        return std::vector<std::string>(found.begin(), found.end());
    });
}

// Numbers are not compared here, so the items must all belong to one thread, as LoadConversation
// passes them. They must also be in time order.
void JoinParts(std::vector<ConversationItem>& items) {
    std::vector<bool> used(items.size(), false);
    std::vector<ConversationItem> out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (used[i]) continue;
        const ConversationItem& first = items[i];
        const std::optional<PartPrefix> prefix = receivedPart(first);
        const auto start = minutesOf(first.sortTime);
        if (!prefix || !start) {
            out.push_back(first);
            continue;
        }
        // Part k of the set at index k - 1; the first found of each k counts.
        std::vector<std::size_t> parts(static_cast<std::size_t>(prefix->n), items.size());
        parts[static_cast<std::size_t>(prefix->k - 1)] = i;
        // Since the items are in time order, the first one past the window ends the search. One
        // whose time can't be read ends it too.
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            const auto when = minutesOf(items[j].sortTime);
            if (!when || *when - *start > kPartWindowMinutes) break;
            const std::optional<PartPrefix> p = receivedPart(items[j]);
            if (used[j] || !p || p->n != prefix->n) continue;
            std::size_t& slot = parts[static_cast<std::size_t>(p->k - 1)];
            // A repeated part is not marked used, so it is later tried as the start of a set of
            // its own.
            if (slot == items.size()) slot = j;
        }
        // A slot still holding items.size() means a part is missing. Only this item is put out;
        // the others found stay unused and get their own turn.
        if (std::find(parts.begin(), parts.end(), items.size()) != parts.end()) {
            out.push_back(first);
            continue;
        }
        // The copy keeps the number and time of the earliest part, whichever k it has.
        ConversationItem joined = first;
        joined.text.clear();
        joined.keys.clear();
        joined.unread = false;
        // Slots run in order of k, not arrival: if "(2/2)" came before "(1/2)", parts is {1, 0},
        // so the text and keys start with the second item while the result stands at the first
        // one's place.
        for (std::size_t at : parts) {
            used[at] = true;
            const ConversationItem& part = items[at];
            // Every slot was filled only after a prefix was read from that text, so the optional
            // holds a value here.
            joined.text += part.text.substr(ReadPartPrefix(part.text)->length);
            joined.keys.push_back(part.keys.front());
            joined.unread = joined.unread || part.unread;
        }
        out.push_back(std::move(joined));
    }
    items = std::move(out);
}

} // namespace nb
