#pragma once
// A test hook beside those of test_hooks.h, off unless its variable is set:
//
//   NB3150_TEST_COMMANDS=FILE   lines appended to FILE are carried out on the
//                               program's windows, one by one:
//                                 click NAME       presses the shown button or
//                                                  skin object named NAME
//                                 type NAME TEXT   fills the shown edit NAME
//                               and each is logged to the event log as
//                               "feed <line>", or "feed-miss <line>" when
//                               nothing of that name is shown.
//
// It lets end-to-end tests and the soak work the pages as a user would.
namespace nb::testhooks {

void StartCommandFeed();

} // namespace nb::testhooks
