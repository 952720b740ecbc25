/*
 * Checks where the dial password is taken from and how it is kept on disk. ReadDialPassword asks a
 * list of stores in order and then turns to the settings file; FileCredentials works on real files
 * in a temporary directory, while FakeStore plays the keyring. The fixture gathers debug output in
 * said, so tests can look for the expected warnings and make sure that no secret was printed.
 */
#include "core/settings/dial_password.h"
#include "core/settings/file_credentials.h"
#include "core/settings/settings_store.h"

#include "core/platform/debug.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace nb;

namespace {

// The dial's read, with stores that answer at once.
std::string ReadNow(std::vector<CredentialStore*> stores, const std::string& settingsFile) {
    // This text remains if the callback never runs, which tells "no answer" from an empty
    // password. Returning right away works only because these stores answer inside the call.
    std::string secret = "not answered";
    ReadDialPassword(std::move(stores), settingsFile, [&secret](std::string s) { secret = std::move(s); });
    return secret;
}

using nb::test::ReadWholeFile;

// A keyring stand-in: answers at once as configured, from what it holds.
class FakeStore : public CredentialStore {
public:
    // Any mode but Ok is the answer to every read, whatever kept holds. With Ok, kept decides
    // between a value and NotFound.
    explicit FakeStore(CredentialResult mode = CredentialResult::Ok) : mode_(mode) {}
    void ReadThen(const std::string& n, ReadDone done) override {
        auto it = kept.find(n);
        if (mode_ != CredentialResult::Ok) done(mode_, {});
        else if (it == kept.end()) done(CredentialResult::NotFound, {});
        else done(CredentialResult::Ok, it->second);
    }
    std::map<std::string, std::string> kept;

private:
    CredentialResult mode_;
};

class CredentialsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDebugSink([this](std::string_view t) { said += std::string(t) + "\n"; });
    }
    // The sink captures this fixture, so it has to be removed before said is destroyed.
    void TearDown() override { SetDebugSink(nullptr); }
    std::string Settings_() const { return dir.File("settings.ini"); }
    // The path is derived from the settings path: settings.ini gives a file named credentials in
    // the same directory.
    std::string Secrets() const { return FileCredentials::PathBeside(Settings_()); }
    nb::test::TempDir dir;
    std::string said;
};

TEST_F(CredentialsTest, TheFileStoreKeepsSecretsInA0600FileBesideTheSettings) {
    EXPECT_EQ(Secrets(), dir.File("credentials"));
    FileCredentials store(Secrets());
    std::string secret = "unchanged";
    // A file that does not exist yet counts as NotFound, not as a failure, and the output string
    // is left alone.
    EXPECT_EQ(store.Read(kDialPasswordName, secret), CredentialResult::NotFound);
    EXPECT_EQ(secret, "unchanged");

    // The quotes, the line break, the section header and the blank at the end would each upset a
    // plain key=value line. The secret must come back byte for byte, and "other" must not turn up
    // as an entry of its own.
    const std::string tricky = "p@ss \"word\"\n[secrets]\nother=x ";
    umask(0);  // the mode must not depend on the caller's umask
    ASSERT_EQ(store.Write(kDialPasswordName, tricky), CredentialResult::Ok);
    // The umask belongs to the whole process, so a usual value is set again before anything else
    // creates files.
    umask(022);
    struct stat st {};
    ASSERT_EQ(stat(Secrets().c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions together with the set-id and
    // sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(store.Read(kDialPasswordName, secret), CredentialResult::Ok);
    EXPECT_EQ(secret, tricky);
    EXPECT_EQ(store.Read("other", secret), CredentialResult::NotFound);

    EXPECT_EQ(store.Erase(kDialPasswordName), CredentialResult::Ok);
    EXPECT_EQ(store.Read(kDialPasswordName, secret), CredentialResult::NotFound);
    EXPECT_EQ(said.find("p@ss"), std::string::npos);
}

TEST_F(CredentialsTest, ALinkInPlaceOfTheFileIsNeverFollowed) {
    const std::string target = dir.File("elsewhere");
    { std::ofstream(target) << "[secrets]\nUserPassword=planted\n"; }
    // The target is a well-formed secrets file, so a read that followed the link would return
    // "planted" instead of failing.
    ASSERT_EQ(symlink(target.c_str(), Secrets().c_str()), 0);

    FileCredentials store(Secrets());
    std::string secret;
    EXPECT_EQ(store.Read(kDialPasswordName, secret), CredentialResult::Failed);
    EXPECT_EQ(store.Write(kDialPasswordName, "new"), CredentialResult::Failed);
    EXPECT_EQ(ReadWholeFile(target), "[secrets]\nUserPassword=planted\n");
    struct stat st {};
    // lstat describes the link itself where stat would follow it; this shows that the refused
    // write did not replace the link either.
    ASSERT_EQ(lstat(Secrets().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_NE(said.find("symbolic link"), std::string::npos);
}

TEST_F(CredentialsTest, AWidelyReadableSecretsFileIsReadWithAWarningAndNarrowedOnWrite) {
    { std::ofstream(Secrets()) << "[secrets]\nUserPassword=s1\n"; }
    // chmod sets the mode regardless of the umask in force when the file was created.
    chmod(Secrets().c_str(), 0644);
    FileCredentials store(Secrets());
    std::string secret;
    ASSERT_EQ(store.Read(kDialPasswordName, secret), CredentialResult::Ok);
    EXPECT_EQ(secret, "s1");
    // The warning gives the command that narrows the file, while the next check makes sure the
    // secret is not quoted with it.
    EXPECT_NE(said.find("chmod 600"), std::string::npos);
    EXPECT_EQ(said.find("s1"), std::string::npos);
    ASSERT_EQ(store.Write(kDialPasswordName, "s2"), CredentialResult::Ok);
    struct stat st {};
    stat(Secrets().c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// Sources are added from the lowest rank to the highest: settings file, file store, keyring. The
// earlier ones keep their values, so each new answer shows that the higher source wins.
TEST_F(CredentialsTest, ThePasswordComesFromTheFirstStoreThatHasIt) {
    FakeStore keyring;
    FileCredentials file(Secrets());
    std::string secret = "x";

    secret = ReadNow({&keyring, &file}, Settings_());
    // When no source has a password the callback still runs, with an empty string.
    EXPECT_EQ(secret, "");

    { std::ofstream(Settings_()) << "[SOFTWARE\\LUMO\\NB-3150\\1.00.000\\net]\nUserPassword=from an old install\n"; }
    secret = ReadNow({&keyring, &file}, Settings_());
    EXPECT_EQ(secret, "from an old install");

    ASSERT_EQ(file.Write(kDialPasswordName, "in file"), CredentialResult::Ok);
    secret = ReadNow({&keyring, &file}, Settings_());
    EXPECT_EQ(secret, "in file");

    keyring.kept[kDialPasswordName] = "in keyring";
    secret = ReadNow({&keyring, &file}, Settings_());
    EXPECT_EQ(secret, "in keyring");
}

TEST_F(CredentialsTest, AKeyringWithoutThePasswordLeavesItToTheFileAndItNeverReachesTheSettings) {
    ASSERT_EQ(WriteDefaultSettings(Settings_(), {"blue", "/p/sound/ring/a.wav", "/p/sound/sms/b.wav", "card"}), 1);
    FileCredentials file(Secrets());
    ASSERT_EQ(file.Write(kDialPasswordName, "Secret-42"), CredentialResult::Ok);

    Settings s;
    ASSERT_EQ(LoadSettings(Settings_(), "/p", s), 1);
    ASSERT_EQ(LoadNetSettings(Settings_(), s), 1);
    // Saves once while the file store holds the password, so the next check would catch it being
    // copied into the settings.
    ASSERT_EQ(SaveSettings(Settings_(), s), 1);
    EXPECT_EQ(ReadWholeFile(Settings_()).find("Secret-42"), std::string::npos);
    // A keyring that is unavailable, that fails or that merely lacks the entry must each lead on
    // to the next store.
    for (CredentialResult keyring : {CredentialResult::Unavailable, CredentialResult::Failed, CredentialResult::Ok}) {
        FakeStore store(keyring);  // Ok: a keyring that does not hold it
        EXPECT_EQ(ReadNow({&store, &file}, Settings_()), "Secret-42") << static_cast<int>(keyring);
    }
    EXPECT_EQ(said.find("Secret-42"), std::string::npos);
}

} // namespace
