/*
 * Exercises the lock files that keep two programs off one serial port, using real files, processes
 * and a pseudo-terminal. Each fixture test gets its own temporary folder, plants a lock file or
 * takes one through Acquire, and then looks at the returned code and at the file itself. Acquire
 * gives 0 when the port may be used and EBUSY when another owner holds it, so most tests turn on
 * whether an existing file counts as live or stale.
 */
#include "core/card/uucp_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nb {
namespace {

class UucpLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        char templ[] = "/tmp/nb-uucp-XXXXXX";
        ASSERT_NE(::mkdtemp(templ), nullptr);
        dir_ = templ;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    std::string lockFile() const { return dir_ + "/LCK..ttyS0"; }
    std::string read() const {
        std::ifstream in(lockFile());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void writeLock(const std::string& content) const { std::ofstream(lockFile()) << content; }

    std::string dir_;
};

// Gives the PID of a process that has ended. The wait matters: until it is reaped, an ended child
// still occupies its PID. The child leaves through _exit so that it does not run the test
// program's exit handlers.
pid_t deadPid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(UucpLockTest, TheLockIsReadableByOthersWhateverTheUmask) {
    // With this umask a file created as 0644 would end up as 0600, so the mode must be set
    // independently of it. The old mask is put back before the first check that can leave the
    // test.
    const mode_t old = ::umask(077);
    UucpLock lock(dir_);
    EXPECT_EQ(lock.Acquire("/dev/ttyS0"), 0);
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(lockFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(UucpLockName, NamesTheDeviceLikeOtherDialers) {
    EXPECT_EQ(UucpLock::LockName("/dev/ttyS0"), "LCK..ttyS0");
    EXPECT_EQ(UucpLock::LockName("/dev/ttyUSB2"), "LCK..ttyUSB2");
    EXPECT_EQ(UucpLock::LockName("/dev/pts/3"), "LCK..pts_3");
    EXPECT_EQ(UucpLock::LockName("/elsewhere/ttyX"), "LCK..ttyX");
}

TEST_F(UucpLockTest, HoldsThePidAsTenCharactersAndANewline) {
    UucpLock lock(dir_);
    ASSERT_EQ(lock.Acquire("/dev/ttyS0"), 0);
    char expected[16];
    // PID 1234, for example, is written as six blanks, the four digits and a newline.
    std::snprintf(expected, sizeof expected, "%10d\n", static_cast<int>(::getpid()));
    EXPECT_EQ(read(), expected);
    lock.Release();
    EXPECT_NE(::access(lockFile().c_str(), F_OK), 0);
}

TEST_F(UucpLockTest, ALiveOwnerKeepsOthersOut) {
    UucpLock first(dir_);
    UucpLock second(dir_);
    ASSERT_EQ(first.Acquire("/dev/ttyS0"), 0);
    EXPECT_EQ(second.Acquire("/dev/ttyS0"), EBUSY);
    second.Release();  // must not remove the first one's file
    EXPECT_EQ(::access(lockFile().c_str(), F_OK), 0);
    first.Release();
    EXPECT_EQ(second.Acquire("/dev/ttyS0"), 0);
}

TEST_F(UucpLockTest, AStaleLockIsReplaced) {
    for (const std::string& stale : {std::to_string(deadPid()), std::string("garbage")}) {
        writeLock("  " + stale + "\n");
        if (stale == "garbage") {
            // A file without a PID may be one being written just now; an old one is garbage.
            struct timespec old[2] = {{0, 0}, {0, 0}};
            ::utimensat(AT_FDCWD, lockFile().c_str(), old, 0);
        }
        UucpLock lock(dir_);
        EXPECT_EQ(lock.Acquire("/dev/ttyS0"), 0) << stale;
        // Acquire also returns 0 when it cannot write a lock at all, so the content is checked to
        // prove that the file was replaced.
        EXPECT_NE(read().find(std::to_string(::getpid())), std::string::npos);
    }
}

// A lock older than the pseudo-terminal it names was taken for an earlier
// terminal of that number; its PID may have been given to another process.
TEST_F(UucpLockTest, ALockOlderThanItsPseudoTerminalIsStaleWhateverItsPid) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string pty = ::ptsname(master);
    const std::string file = dir_ + "/" + UucpLock::LockName(pty);
    // Plants a lock of the given age in seconds. The stream is a temporary, closed at the end of
    // its statement; a later write would overwrite the time set after it.
    auto lockedBy = [&](pid_t pid, time_t age) {
        std::ofstream(file) << std::string(10 - std::to_string(pid).size(), ' ') << pid << "\n";
        const timespec when[2] = {{::time(nullptr) - age, 0}, {::time(nullptr) - age, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), when, 0), 0);
    };

    // The PID is this live process, so only the file's age can make the lock stale.
    lockedBy(::getpid(), 3600);
    UucpLock lock(dir_);
    EXPECT_EQ(lock.Acquire(pty), 0) << "a lock from before this terminal was made";
    lock.Release();

    // A negative age dates the file five seconds ahead, which keeps it clear of the terminal's own
    // creation time.
    lockedBy(::getpid(), -5);
    EXPECT_EQ(lock.Acquire(pty), EBUSY) << "a live owner's lock taken on this terminal";
    ::unlink(file.c_str());

    // Devices that are not made on opening keep the PID rule alone.
    std::ofstream(lockFile()) << "     " << ::getpid() << "\n";
    const timespec old[2] = {{1, 0}, {1, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, lockFile().c_str(), old, 0), 0);
    EXPECT_EQ(lock.Acquire("/dev/ttyS0"), EBUSY);
    ::close(master);
}

// In the shared lock folder (sticky, open to all) an ordinary user may not
// remove another user's file: a stale one must not keep the port refused.
TEST_F(UucpLockTest, AStaleLockOfAnotherUserHoldsNobodyOut) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to leave a lock that another user cannot remove";
    // The sticky bit lets only a file's owner, the folder's owner or root remove it.
    ASSERT_EQ(::chmod(dir_.c_str(), 01777), 0);
    const std::string dead = std::to_string(deadPid());
    const std::string live = std::to_string(::getpid());
    for (const std::string& owner : {dead, live}) {
        writeLock(std::string(10 - owner.size(), ' ') + owner + "\n");
        const pid_t child = ::fork();
        if (child == 0) {
            // The group goes first: once the user is no longer root, changing it would be refused.
            // Exit code 99 marks a failure here, apart from the codes Acquire returns.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
            UucpLock lock(dir_);
            ::_exit(lock.Acquire("/dev/ttyS0"));
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // The child's exit code is what Acquire returned. The live PID is this process, which is
        // waiting for the child.
        EXPECT_EQ(WEXITSTATUS(status), owner == dead ? 0 : EBUSY) << "lock of pid " << owner;
        EXPECT_EQ(::access(lockFile().c_str(), F_OK), 0) << "root's file stays";
    }
}

TEST_F(UucpLockTest, AFreshFileWithoutPidIsRespected) {
    // Empty but new: its writer may not have put the PID in yet.
    writeLock("");
    UucpLock lock(dir_);
    EXPECT_EQ(lock.Acquire("/dev/ttyS0"), EBUSY);
}

TEST_F(UucpLockTest, AFolderThatCannotBeWrittenLocksNobodyOut) {
    // The folder does not exist, so no lock can be made, yet the port stays usable and Release has
    // to cope with having no file.
    UucpLock lock(dir_ + "/missing");
    EXPECT_EQ(lock.Acquire("/dev/ttyS0"), 0);
    lock.Release();
}

} // namespace
} // namespace nb
