/*
 * Reads real files, links, a FIFO and devices through ReadRegularFile and checks the status,
 * bytes, truncation flag and mode it reports. The fixture gives each test a new temporary
 * directory, in which at() builds paths and write() creates files, and removes it afterwards.
 */
#include "core/platform/regular_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace nb {
namespace {

namespace fs = std::filesystem;
using Status = RegularFileRead::Status;

class RegularFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "nb-regular-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so name must be writable and holds the real
        // path only after this call.
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        dir = name;
    }
    // remove_all deletes a symbolic link itself, so the targets of the links made here stay
    // untouched.
    void TearDown() override { fs::remove_all(dir); }
    std::string at(const char* name) const { return (dir / name).string(); }
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // test reads it.
    void write(const char* name, const std::string& text) const { std::ofstream(at(name), std::ios::binary) << text; }

    fs::path dir;
};

TEST_F(RegularFile, ReadsARegularFileUpToItsLimit) {
    write("small", "abc");
    // A file exactly as long as the limit, 3 bytes here, does not count as truncated.
    RegularFileRead r = ReadRegularFile(at("small"), 3);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.bytes, "abc");
    EXPECT_FALSE(r.truncated);
    ::chmod(at("small").c_str(), 0640);
    // mode carries the permission bits alone, without the file type that st_mode also holds.
    EXPECT_EQ(ReadRegularFile(at("small"), 3).mode, 0640u);

    // The file has 20004 bytes against a limit of 20000, so the four of "tail" are cut off and
    // truncated is set.
    write("large", std::string(20000, 'x') + "tail");
    r = ReadRegularFile(at("large"), 20000);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.bytes, std::string(20000, 'x'));
    EXPECT_TRUE(r.truncated);

    write("empty", "");
    r = ReadRegularFile(at("empty"), 10);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.bytes.empty());
}

// None of these may block or read without end: each is refused at once,
// as a broken file would be.
TEST_F(RegularFile, RefusesWhatIsNoRegularFileWithoutWaitingOrReading) {
    // With no writer, a plain blocking open of a FIFO for reading would hang, and /dev/zero would
    // fill any limit with zero bytes.
    ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", at("zero"));
    fs::create_symlink(at("fifo"), at("to-fifo"));
    fs::create_directory(at("folder"));
    for (const char* name : {"fifo", "zero", "to-fifo", "folder"}) {
        const RegularFileRead r = ReadRegularFile(at(name), 1024);
        EXPECT_EQ(r.status, Status::Refused) << name;
        EXPECT_TRUE(r.bytes.empty()) << name;
        EXPECT_FALSE(r.error.empty()) << name;
    }
    EXPECT_EQ(ReadRegularFile("/dev/null", 1024).status, Status::Refused);
}

TEST_F(RegularFile, MissingFilesAndRefusedLinksAreToldApart) {
    EXPECT_EQ(ReadRegularFile(at("none"), 10).status, Status::Missing);
    fs::create_symlink(at("none"), at("dangling"));
    // A link to nothing is Missing, like the absent file itself, and not Refused.
    EXPECT_EQ(ReadRegularFile(at("dangling"), 10).status, Status::Missing);
    write("real", "text");
    fs::create_symlink(at("real"), at("link"));
    EXPECT_EQ(ReadRegularFile(at("link"), 10).bytes, "text");
    // With noFollow the link is refused although its target is the regular file just read through
    // it.
    EXPECT_EQ(ReadRegularFile(at("link"), 10, /*noFollow=*/true).status, Status::Refused);
}

} // namespace
} // namespace nb
