/*
 * Checks how the capture folder names, prunes and writes its files, working on real files in a
 * temporary folder that each test gets for itself and that is removed afterwards. The helpers
 * create files of a chosen age and list what is left.
 */
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <set>

#include "app/Web/KavoCaptureFolder.hpp"

namespace vorn::test {
namespace {

class KavoCaptureFolderTest : public testing::Test {
protected:
    KavoCaptureFolderTest() {
        // g_mkdtemp replaces the X characters in place, so the pattern has to be a writable
        // string.
        auto pattern = (std::filesystem::temp_directory_path() / "vorn-captures-XXXXXX").string();
        folder = g_mkdtemp(pattern.data());
    }
    ~KavoCaptureFolderTest() override { std::filesystem::remove_all(folder); }

    // Sets the modification time back, so files of different ages exist without waiting.
    void touch(const std::string& name, int ageSeconds) {
        std::ofstream(folder / name) << name;
        std::filesystem::last_write_time(
            folder / name, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
    }

    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(folder)) out.insert(e.path().filename().string());
        return out;
    }

    std::filesystem::path folder;
};

TEST_F(KavoCaptureFolderTest, RecognisesOnlyItsOwnFileNames) {
    struct Case {
        const char* name;
        bool own;
    };
    // The refused names each break one part of the pattern: lower case letters, a suffix of five
    // characters, an empty or non-numeric time, extra text at either end.
    for (const auto& c :
         {Case{"kavo-1765600000-A1B2C3.png", true}, Case{"kavo-1-000000.png", true},
          Case{"kavo-1765600000-a1b2c3.png", false}, Case{"kavo-1765600000-A1B2C.png", false},
          Case{"kavo--A1B2C3.png", false}, Case{"kavo-12x-A1B2C3.png", false}, Case{"holiday.png", false},
          Case{"kavo-1765600000-A1B2C3.png.bak", false}, Case{".kavo-1765600000-A1B2C3.png", false}})
        EXPECT_EQ(KavoCaptureFolder::isCaptureFileName(c.name), c.own) << c.name;
    EXPECT_TRUE(KavoCaptureFolder::isCaptureFileName(
        KavoCaptureFolder::newFileName(std::chrono::system_clock::from_time_t(1765600000))));
}

TEST_F(KavoCaptureFolderTest, PruningKeepsTheNewestCapturesAndNothingElseIsTouched) {
    // Later files are newer both by the number in the name and by modification time: the first is
    // 1000 and 100 seconds old, the last 1024 and 76 seconds old.
    for (int i = 0; i < 25; ++i)
        touch("kavo-" + std::to_string(1000 + i) + "-AAAAA" + char('A' + i % 6) + ".png", 100 - i);
    touch("holiday.png", 5000);
    touch(".hidden.png", 5000);

    KavoCaptureFolder::prune(folder);

    auto left = names();
    // 20 of the 25 captures stay, plus the two other files, although those are far older than any
    // capture.
    EXPECT_EQ(left.size(), 22u);
    EXPECT_TRUE(left.count("holiday.png"));
    EXPECT_TRUE(left.count(".hidden.png"));
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(left.count("kavo-" + std::to_string(1000 + i) + "-AAAAA" + char('A' + i % 6) + ".png"));
}

TEST_F(KavoCaptureFolderTest, WritesPrivateFilesIntoAFolderItMakes) {
    auto nested = folder / "store" / "captures";
    auto written = KavoCaptureFolder::write(nested, "png bytes", std::chrono::system_clock::from_time_t(1765600000));
    ASSERT_TRUE(written) << written.error().message;
    EXPECT_EQ(written->parent_path(), nested);
    EXPECT_TRUE(written->filename().string().starts_with("kavo-1765600000-"));
    struct stat info {};
    ASSERT_EQ(::stat(written->c_str(), &info), 0);
    // The mask drops the file type bits, leaving read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A plain file in the folder's place makes the write fail whatever rights the user running the
    // test has.
    std::ofstream(folder / "blocker") << "a file where a folder should be";
    auto failed = KavoCaptureFolder::write(folder / "blocker", "png", std::chrono::system_clock::now());
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().domain, KavoCaptureFolder::fileErrorDomain);
}

}  // namespace
}  // namespace vorn::test
