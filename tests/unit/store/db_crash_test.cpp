/*
 * Kills a child process in the middle of appending rows, twenty times over on the same file, then
 * checks that the database is sound and that the rows in it are complete. Rows are computed from a
 * number, so the parent can rebuild what the child meant to write.
 */
#include "store_fixture.h"

#include <csignal>
#include <random>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace nb;

namespace {

// Every field of row n is derived from n, so a torn row shows.
ContactRecord RowFor(int n) {
    // Row 100000, for example, has 200 times 'e' as Notes and SmsTime "700000".
    ContactRecord r;
    r.FirstName = "row" + std::to_string(n);
    r.MobilePhone = std::to_string(n);
    r.Notes = std::string(static_cast<size_t>(100 + n % 900), static_cast<char>('a' + n % 26));
    r.SmsTime = std::to_string(n * 7);
    return r;
}

class DbCrashTest : public nb::test::StoreFixture {};

TEST_F(DbCrashTest, AppendsKilledAtRandomMomentsLeaveWholeRowsOnly) {
    std::mt19937 rng(std::random_device{}());
    int next = 0;
    for (int round = 0; round < 20; ++round) {
        int firstRow[2];
        ASSERT_EQ(pipe(firstRow), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop below has no end, so the child must die with the test process.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(firstRow[0]);
            SetStoreFailureHandler([](const StoreError&) {});
            // Created after the fork, because an SQLite connection must not be carried into a
            // child.
            CDbTable table(dir.Path(), "sms_send");
            std::string key;
            for (int n = next;; ++n) {
                table.AddRecord(RowFor(n), key);
                if (n == next) (void)!write(firstRow[1], "r", 1);
            }
        }
        // Without this the read below would hang if the child died before writing its byte.
        close(firstRow[1]);
        // The first rounds strike while the file is still being created; the
        // others once a row is in, so a slow machine still leaves rows to check.
        if (round < 3) {
            usleep(round * 500);
        } else {
            char c;
            (void)!read(firstRow[0], &c, 1);
            usleep(rng() % 20000);
        }
        close(firstRow[0]);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        // Keeps the row numbers of the rounds apart.
        next += 100000;
    }

    EXPECT_EQ(RawText("PRAGMA integrity_check"), "ok");
    CDbTable table(dir.Path(), "sms_send");
    std::vector<ContactRecord> rows;
    int count = 0;
    ASSERT_EQ(table.LoadAll(rows, count), 1);
    EXPECT_TRUE(failures.empty());
    RecordProperty("rows", count);
    long long previousKey = 0;
    for (const ContactRecord& r : rows) {
        int n = std::stoi(r.MobilePhone);
        ContactRecord expected = RowFor(n);
        // The key is given by the store, so it is copied before comparing.
        expected.ContactId = r.ContactId;
        EXPECT_EQ(r, expected) << "row " << n << " is torn";
        long long key = std::stoll(r.ContactId);
        EXPECT_GT(key, previousKey);
        previousKey = key;
    }
}

} // namespace
