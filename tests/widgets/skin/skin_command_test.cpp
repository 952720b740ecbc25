/*
 * Runs a table of object names through SkinCommandFor and compares each answer with the command
 * expected for that name. The rows fix three rules: a listed text counts wherever it stands in the
 * name, letter case must match, and a name that holds no listed text gives an empty command. A
 * failing row prints its name.
 */
#include "gui/skin/skin_command.h"

#include <gtest/gtest.h>

namespace nb::ui {
namespace {

TEST(SkinCommand, FirstListedTextFoundAnywhereInTheNameWins) {
    struct Case {
        const char* name;
        const char* command;
    };
    // "INTERNET" ends in "NET" and so gives NET, while "CONNECT" has C after its "NE" and gives
    // nothing. "PHONE" alone is only the start of the listed PHONE_ texts, which is not enough.
    for (const Case& c : {
             Case{"SMS_GET", "SMS_GET"},
             Case{"SMS_GET_READ", "SMS_GET"},
             Case{"SMS_GET2", "SMS_GET"},
             Case{"help_SMS_GET", "SMS_GET"},  // both: SMS_GET comes first in the list
             Case{"SMS_SEND", "SMS_SEND"},
             Case{"PHONE_CALL", "PHONE_CALL"},
             Case{"NET", "NET"},
             Case{"PHONE_RECEPT", "PHONE_RECEPT"},
             Case{"PHONE_HANGUP", "PHONE_HANGUP"},
             Case{"M_OPEN", "M_OPEN"},
             Case{"M_CLOSE", "M_CLOSE"},
             Case{"BOOK", "BOOK"},
             Case{"SETUP", "SETUP"},
             Case{"help", "help"},
             Case{"v_up", "v_up"},
             Case{"v_down", "v_down"},
             Case{"option", "option"},
             Case{"INTERNET", "NET"},
             Case{"PHONE", ""},
             Case{"HELP", ""},  // case matters
             Case{"MENU_MAIN", ""},
             Case{"back3_s", ""},
             Case{"BACK", ""},
             Case{"CONNECT", ""},
             Case{"signal", ""},
             Case{"WIN_EXIT", ""},
             Case{"", ""},
         }) {
        EXPECT_EQ(SkinCommandFor(QString::fromUtf8(c.name)), QString::fromUtf8(c.command)) << c.name;
    }
}

} // namespace
} // namespace nb::ui
