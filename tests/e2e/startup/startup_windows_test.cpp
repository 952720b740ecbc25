// The pages and the speed window are made while the card answers the
// start-up; whichever way it answers, they are there once the window is.
#include "fault_run.h"

#include <gtest/gtest.h>

namespace nb::test {
namespace {

TEST(StartUpWindows, EveryPageTakesItsInputOnceTheCardHasAnswered) {
    FaultRun run;
    run.Start();
    ASSERT_TRUE(run.app().WaitForEvent("activity 10", 30s)) << run.Trace();
    for (const char* line : {"click SMS_SEND", "type 1000 13800138000", "click PHONE_CALL", "type 1000 10086",
                             "click SETUP", "click 1020"})
        ASSERT_TRUE(run.Feed(line)) << line << run.Trace();
    EXPECT_TRUE(run.app().WaitForEvent("history 3", 10s)) << run.Trace();
}

TEST(StartUpWindows, TheHistoriesOpenWhenTheRuimStaysLocked) {
    // The PIN is asked for before the start-up commands, whose wait would
    // have given time to make the pages: they must be made all the same.
    cardsim::CardState locked;
    locked.ruim = "PIN";
    FaultRun run(locked);
    QProcessEnvironment env;
    env.insert("NB3150_TEST_PIN_ANSWERS", "cancel");
    run.Start({}, env);
    ASSERT_TRUE(run.app().WaitForEvent("nocard RUIM卡已被锁定！", 30s)) << run.Trace();
    for (const char* line : {"click SETUP", "click 1022"}) ASSERT_TRUE(run.Feed(line)) << line << run.Trace();
    EXPECT_TRUE(run.app().WaitForEvent("history 5", 10s)) << run.Trace();
}

} // namespace
} // namespace nb::test
