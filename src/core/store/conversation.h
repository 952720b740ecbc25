#pragma once
// Conversations: the history tables seen per number. A thread is every
// received and sent message and every call with one number (compared in
// NumberKey form), in time order; nothing is copied out of the tables.
// Received "(k/n)" parts from the same number within ten minutes are shown
// as one message; the rows stay as they were received.
#include "core/platform/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace nb {

enum class ItemKind { Received, Sent, Dialled, Answered, Missed };

struct ConversationItem {
    ItemKind kind = ItemKind::Received;
    std::vector<long long> keys;  // ContactIds in the item's table; several for joined parts
    std::string number;           // as stored
    std::string text;             // messages only
    std::string time;             // as stored
    std::string sortTime;         // SortableTime(time)
    bool unread = false;
};

struct ConversationThread {
    std::string key;        // NumberKey of the number
    std::string number;     // as stored in the newest row
    std::string name;       // the phone book's name, else the newest stored one; may be empty
    std::string lastTime;   // SortableTime of the newest row
    std::string lastText;   // of the newest row; empty for a call
    ItemKind lastKind = ItemKind::Received;
    int items = 0;
    int unread = 0;
};

// "YYYY-MM-DD,HH:MM:SS" from either stored form (calls "%y-%m-%d,%H:%M:%S",
// messages "%Y-%m-%d,%H:%M"); other texts are kept as they are, so they
// still order among themselves.
std::string SortableTime(std::string_view stored);

// `directory` holds "db1.mdb", as for CDbTable. A failure is given back
// with the store's text, not told.

// Every thread, newest first.
Result<std::vector<ConversationThread>> LoadThreads(const std::string& directory);

// The thread of `key`, oldest first, parts joined.
Result<std::vector<ConversationItem>> LoadConversation(const std::string& directory, const std::string& key);

// The keys of the threads with a message whose text holds `query` (a
// query too short for the text index finds none here: the window matches
// names and numbers itself).
Result<std::vector<std::string>> SearchThreads(const std::string& directory, std::string_view query);

// Joins received "(k/n)" parts in `items` (oldest first): a full set of
// 1..n from one number, none more than ten minutes after the first, becomes
// one item at the place of its first part. Incomplete sets stay apart.
void JoinParts(std::vector<ConversationItem>& items);

} // namespace nb
