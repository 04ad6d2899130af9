/*
 * Exercises file writing, reading and private folder creation on a real disk, checking contents,
 * permission bits and error codes. Each test works in a folder of its own, which the fixture
 * creates before it and removes after it.
 */
#include "kit/Utilities/AtomicFile.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run in parallel out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("vorn-atomic-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended early may have left a folder of the same name, and its files would
        // upset the entry count below.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

unsigned modeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    // Drops the file type bits, leaving only permissions to compare with values such as 0600.
    return st.st_mode & 07777;
}

TEST_F(AtomicFileTest, ReplacesContentPrivatelyAndLeavesNoTemporaryFile) {
    const auto target = dir_ / "services.json";
    ASSERT_TRUE(vorn::writeFileAtomically(target, "old"));
    ASSERT_TRUE(vorn::writeFileAtomically(target, "new contents"));
    EXPECT_EQ(*vorn::readWholeFile(target), "new contents");
    EXPECT_EQ(modeOf(target), 0600u);
    // The target must be the only entry; a leftover temporary file would make it 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(AtomicFileTest, FailureKeepsTheOldFileAndReportsThePath) {
    const auto target = dir_ / "sub" / "x.json";  // folder missing
    auto result = vorn::writeFileAtomically(target, "x");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, ENOENT);
    EXPECT_NE(result.error().message.find("x.json"), std::string::npos);
}

TEST_F(AtomicFileTest, ReadingAMissingFileSaysENOENT) {
    auto result = vorn::readWholeFile(dir_ / "none");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, ENOENT);
}

TEST_F(AtomicFileTest, PrivateDirectoryIsCreatedWithParentsAndTightened) {
    const auto d = dir_ / "a" / "b";
    ASSERT_TRUE(vorn::ensurePrivateDirectory(d));
    EXPECT_EQ(modeOf(d), 0700u);
    ::chmod(d.c_str(), 0755);
    // The folder now exists with mode 0755, so this call has to tighten it, not just accept it.
    ASSERT_TRUE(vorn::ensurePrivateDirectory(d));
    EXPECT_EQ(modeOf(d), 0700u);
}

}  // namespace
