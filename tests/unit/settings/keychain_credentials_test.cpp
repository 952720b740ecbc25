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

// The dial's read: the keyring answers from the event loop.
std::optional<std::string> ReadFromLoop(std::vector<CredentialStore*> stores, const std::string& settingsFile,
                                        bool* answeredInsideTheCall = nullptr) {
    std::optional<std::string> secret;
    ReadDialPassword(std::move(stores), settingsFile, [&secret](std::string s) { secret = std::move(s); });
    if (answeredInsideTheCall) *answeredInsideTheCall = secret.has_value();
    QDeadlineTimer limit(20000);
    while (!secret && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return secret;
}

TEST(KeychainCredentialsTest, WithoutAKeyringThePasswordGoesToThePrivateFile) {
    nb::test::TempDir dir;
    // A session bus that does not exist: what a desktop without a keyring gives.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir.File("no-bus")).c_str(), 1);
    KeyringOnDemand keyring(NB_KEYCHAIN_MODULE, "lumo-nb3150-test");
    FileCredentials file(dir.File("credentials"));
    std::string secret;
    EXPECT_EQ(keyring.Read(kDialPasswordName, secret), CredentialResult::Unavailable);
    ASSERT_EQ(WriteDialPassword({&keyring, &file}, "via-file"), 1);
    bool inside = true;
    EXPECT_EQ(ReadFromLoop({&keyring, &file}, dir.File("settings.ini"), &inside), "via-file");
    EXPECT_FALSE(inside) << "a keyring answers from the event loop";
}

TEST(KeychainCredentialsTest, WithoutTheModuleTheFileStoreTakesOverAndTheReasonIsSaidOnce) {
    nb::test::TempDir dir;
    std::vector<std::string> said;
    SetDebugSink([&said](std::string_view text) { said.emplace_back(text); });
    KeyringOnDemand keyring(dir.File("nb3150-keychain.so"), "lumo-nb3150-test");
    FileCredentials file(dir.File("credentials"));
    EXPECT_EQ(keyring.Erase(kDialPasswordName), CredentialResult::Unavailable);
    ASSERT_EQ(WriteDialPassword({&keyring, &file}, "via-file"), 1);
    EXPECT_EQ(ReadFromLoop({&keyring, &file}, dir.File("settings.ini")), "via-file");
    SetDebugSink(nullptr);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("keychain: ", 0), 0u) << said[0];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
