/*
 * Reads the dial password through KeyringOnDemand where no keyring can be reached: once with the
 * module present but no session bus, once without the module file. Both times the keyring answers
 * Unavailable and the file store supplies the password. The first answer arrives through Qt's
 * event loop and the second inside the call, so the helpers process events until a result is
 * there.
 */
#include "core/settings/dial_password.h"
#include "core/settings/file_credentials.h"
#include "core/platform/debug.h"
#include "core/settings/keyring_on_demand.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cstdlib>
#include <optional>

using namespace nb;

namespace {

// Waits on the event loop, where a keyring answers.
template <typename Done>
bool AnsweredFromLoop(Done answered) {
    // The limit of 20 s turns an answer that never comes into a failed check instead of a hang.
    QDeadlineTimer limit(20000);
    while (!answered() && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return answered();
}

// The dial's read.
std::optional<std::string> ReadFromLoop(std::vector<CredentialStore*> stores, const std::string& settingsFile) {
    // Stays empty until the callback runs, so a read that ran out of time differs from one that
    // found an empty password.
    std::optional<std::string> secret;
    ReadDialPassword(std::move(stores), settingsFile, [&secret](std::string s) { secret = std::move(s); });
    AnsweredFromLoop([&] { return secret.has_value(); });
    return secret;
}

// The keyring's own answer, and whether it came inside the call.
std::optional<CredentialResult> AskKeyring(CredentialStore& keyring, bool& answeredInsideTheCall) {
    std::optional<CredentialResult> result;
    keyring.ReadThen(kDialPasswordName, [&result](CredentialResult r, std::string) { result = r; });
    // Noted before any events are processed, so true can only mean that the callback ran during
    // ReadThen.
    answeredInsideTheCall = result.has_value();
    AnsweredFromLoop([&] { return result.has_value(); });
    return result;
}

TEST(KeychainCredentialsTest, WithoutAKeyringThePasswordComesFromThePrivateFile) {
    nb::test::TempDir dir;
    // A session bus that does not exist: what a desktop without a keyring gives.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir.File("no-bus")).c_str(), 1);
    // Made after the bus address is changed, so that a connection it opens looks for the missing
    // socket.
    KeyringOnDemand keyring(NB_KEYCHAIN_MODULE, "lumo-nb3150-test");
    // Starts as the opposite of what is expected, so the check below cannot pass on the initial
    // value.
    bool inside = true;
    EXPECT_EQ(AskKeyring(keyring, inside), CredentialResult::Unavailable);
    EXPECT_FALSE(inside) << "a keyring answers from the event loop";
    FileCredentials file(dir.File("credentials"));
    ASSERT_EQ(file.Write(kDialPasswordName, "via-file"), CredentialResult::Ok);
    EXPECT_EQ(ReadFromLoop({&keyring, &file}, dir.File("settings.ini")), "via-file");
}

TEST(KeychainCredentialsTest, WithoutTheModuleTheFileStoreTakesOverAndTheReasonIsSaidOnce) {
    nb::test::TempDir dir;
    std::vector<std::string> said;
    SetDebugSink([&said](std::string_view text) { said.emplace_back(text); });
    // The temporary directory is new and empty, so there is no module at this path to load.
    KeyringOnDemand keyring(dir.File("nb3150-keychain.so"), "lumo-nb3150-test");
    bool inside = false;
    EXPECT_EQ(AskKeyring(keyring, inside), CredentialResult::Unavailable);
    EXPECT_TRUE(inside) << "nothing to wait for";
    FileCredentials file(dir.File("credentials"));
    ASSERT_EQ(file.Write(kDialPasswordName, "via-file"), CredentialResult::Ok);
    EXPECT_EQ(ReadFromLoop({&keyring, &file}, dir.File("settings.ini")), "via-file");
    // The sink refers to the local said, so it is removed before the assertion below can leave the
    // function early.
    SetDebugSink(nullptr);
    // The keyring has been asked twice by now, by AskKeyring and by ReadFromLoop, yet the reason
    // appears once.
    ASSERT_EQ(said.size(), 1u);
    // rfind with position 0 matches only at the start, which makes this a prefix test.
    EXPECT_EQ(said[0].rfind("keychain: ", 0), 0u) << said[0];
}

} // namespace

int main(int argc, char** argv) {
    // Must exist before the tests run, since their helpers process events through it.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
