/*
 * Kills a child process at random moments while it saves settings, then checks that the file is
 * one complete version. The parent first records the full text of two variants, and after each
 * kill the file must equal one of them and still load.
 */
#include "core/settings/settings_store.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <random>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace nb;

namespace {

using nb::test::ReadWholeFile;

// The two variants differ in both paths and in MinSignalVar, so a file mixed from them would match
// neither text.
Settings Variant(char c) {
    Settings s;
    s.skin_path = std::string(1, c);
    // Large enough that a write takes more than one system call's worth.
    s.ring_path = std::string(200000, c);
    s.MinSignalVar = c == 'a' ? 3 : 30;
    s.CheckSignalVar = 5;
    return s;
}

TEST(SettingsCrashTest, AKilledSaveLeavesTheOldFileOrTheNewOneNeverAPart) {
    nb::test::TempDir dir;
    const std::string file = dir.File("settings.ini");
    ASSERT_EQ(WriteDefaultSettings(file, {"demo", "/p/sound/ring/a.wav", "/p/sound/sms/b.wav", "card"}), 1);
    const Settings a = Variant('a'), b = Variant('b');
    ASSERT_EQ(SaveSettings(file, b), 1);
    const std::string textB = ReadWholeFile(file);
    ASSERT_EQ(SaveSettings(file, a), 1);
    const std::string textA = ReadWholeFile(file);

    std::mt19937 rng(std::random_device{}());
    for (int round = 0; round < 20; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child's loop has no end of its own; this makes the kernel kill it if the parent
            // dies first.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            // Begins with b and alternates, so successive saves change the contents.
            for (int i = 0;; ++i) SaveSettings(file, i % 2 ? a : b);
        }
        // Waits between 0.5 and about 15.5 ms, so the kill lands at varying points of a save.
        usleep(500 + rng() % 15000);
        kill(child, SIGKILL);
        // Once the child is reaped no save can still be under way, so the read below sees a
        // settled file.
        waitpid(child, nullptr, 0);

        const std::string now = ReadWholeFile(file);
        ASSERT_TRUE(now == textA || now == textB) << "round " << round << ": " << now.size() << " bytes";
        Settings loaded;
        ASSERT_EQ(LoadSettings(file, "/p", loaded), 1);
        ASSERT_EQ(LoadNetSettings(file, loaded), 1);
    }
}

} // namespace
