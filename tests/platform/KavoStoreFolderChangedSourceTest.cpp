// The store's folder as the file system tells of it: a file another program writes is reported once that program
// is done with it, and a folder deleted and made again is heard again.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "kit/Utilities/AtomicFile.hpp"
#include "platform/KavoStoreFolderChangedSource.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/TemporaryDirectory.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

class KavoStoreFolderChangedSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensurePrivateDirectory(folder));
        ASSERT_TRUE(writeFileAtomically(file, "[]"));
        observation = source.observe([this] {
            // What the one the report is for would read now.
            auto text = readWholeFile(file);
            reported.push_back(text ? *text : "(missing)");
        });
        ASSERT_TRUE(observation);
    }

    TemporaryDirectory temp{"vorn-store-folder"};
    const std::filesystem::path folder = temp.path() / "store";
    const std::filesystem::path file = folder / "services.json";
    KavoStoreFolderChangedSource source{folder, {"services.json"}};
    std::vector<std::string> reported;
    std::unique_ptr<KavoObservation> observation;
};

// Emptied at once and written 0.8 s later by a writer that holds it open (`tool > services.json`): nothing is
// reported while the file is empty, and the finished text once.
TEST_F(KavoStoreFolderChangedSourceTest, AFileWrittenInPlaceSlowlyIsReportedOnceItsWriterIsDone) {
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    iterateMainContextFor(std::chrono::milliseconds(800));
    EXPECT_EQ(reported, std::vector<std::string>{}) << "reported while its writer was still at it";
    const std::string text = R"([{"name":"Kilo"}])";
    ASSERT_EQ(::write(descriptor, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(descriptor);
    ASSERT_TRUE(iterateMainContextUntil([&] { return !reported.empty(); }));
    iterateMainContextFor(std::chrono::milliseconds(400));
    EXPECT_EQ(reported, std::vector{text});
}

// The folder deleted is reported; made again by another program, it is watched again, which is reported too, and
// what is written there next is heard.
TEST_F(KavoStoreFolderChangedSourceTest, AFolderDeletedAndMadeAgainIsHeardAgain) {
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(iterateMainContextUntil([&] { return !reported.empty(); }));
    EXPECT_EQ(reported.back(), "(missing)");
    iterateMainContextFor(std::chrono::milliseconds(300));

    reported.clear();
    ASSERT_TRUE(ensurePrivateDirectory(folder));
    ASSERT_TRUE(writeFileAtomically(file, "[1]"));
    ASSERT_TRUE(iterateMainContextUntil([&] { return !reported.empty(); }, std::chrono::seconds(2)))
        << "the folder made again was not heard";
    iterateMainContextFor(std::chrono::milliseconds(300));

    reported.clear();
    std::filesystem::remove(file);
    ASSERT_TRUE(iterateMainContextUntil([&] { return !reported.empty(); }, std::chrono::seconds(2)))
        << "a deletion in the folder made again was not heard";
    EXPECT_EQ(reported, std::vector<std::string>{"(missing)"});
}

}  // namespace
