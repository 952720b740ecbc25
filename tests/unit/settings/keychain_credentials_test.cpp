#include "core/settings/dial_password.h"
#include "core/settings/file_credentials.h"
#include "core/platform/debug.h"
#include "core/settings/keyring_on_demand.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>

using namespace nb;

namespace {

TEST(KeychainCredentialsTest, WithoutAKeyringThePasswordGoesToThePrivateFile) {
    nb::test::TempDir dir;
    // A session bus that does not exist: what a desktop without a keyring gives.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir.File("no-bus")).c_str(), 1);
    KeyringOnDemand keyring(NB_KEYCHAIN_MODULE, "lumo-nb3150-test");
    FileCredentials file(dir.File("credentials"));
    std::string secret;
    EXPECT_EQ(keyring.Read(kDialPasswordName, secret), CredentialResult::Unavailable);
    ASSERT_EQ(WriteDialPassword({&keyring, &file}, "via-file"), 1);
    ASSERT_EQ(ReadDialPassword({&keyring, &file}, dir.File("settings.ini"), secret), 1);
    EXPECT_EQ(secret, "via-file");
}

TEST(KeychainCredentialsTest, WithoutTheModuleTheFileStoreTakesOverAndTheReasonIsSaidOnce) {
    nb::test::TempDir dir;
    std::vector<std::string> said;
    SetDebugSink([&said](std::string_view text) { said.emplace_back(text); });
    KeyringOnDemand keyring(dir.File("nb3150-keychain.so"), "lumo-nb3150-test");
    FileCredentials file(dir.File("credentials"));
    std::string secret;
    EXPECT_EQ(keyring.Erase(kDialPasswordName), CredentialResult::Unavailable);
    ASSERT_EQ(WriteDialPassword({&keyring, &file}, "via-file"), 1);
    ASSERT_EQ(ReadDialPassword({&keyring, &file}, dir.File("settings.ini"), secret), 1);
    EXPECT_EQ(secret, "via-file");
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
