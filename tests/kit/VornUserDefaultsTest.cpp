/*
 * Tests a preferences store kept in a JSON file, and a notification center that delivers within
 * the process. The store's tests cover sharing one file between two objects, recovery from a
 * damaged file, and how the environment decides where the standard file lies. The last test ties
 * delivery to the lifetime of the observation that addObserver returns.
 */
#include "kit/System/VornUserDefaults.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "kit/System/VornNotificationCenter.hpp"
#include "kit/System/VornSupportFolders.hpp"
#include "support/unit/FileMode.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

namespace fs = std::filesystem;
using vorn::VornUserDefaults;

namespace {

TEST(VornUserDefaultsTest, StoresValuesPrivatelyAndSeesWritesFromOutside) {
    vorn::test::TemporaryDirectory temp;
    const fs::path file = temp / "prefs" / "App.json";
    VornUserDefaults defaults(file);
    EXPECT_FALSE(defaults.value("missing"));

    ASSERT_TRUE(defaults.set("com.quillmere.preferredLanguage", "de"));
    ASSERT_TRUE(defaults.set("count", 3));
    EXPECT_EQ(defaults.string("com.quillmere.preferredLanguage"), "de");
    EXPECT_FALSE(defaults.string("count"));  // not a string
    EXPECT_EQ(defaults.value("count"), nlohmann::json(3));
    EXPECT_EQ(vorn::test::fileModeOf(file), 0600u);
    EXPECT_EQ(vorn::test::fileModeOf(file.parent_path()), 0700u);

    VornUserDefaults other(file);  // another process, as far as the file is concerned
    // The first object has already read the file, so it must notice this write instead of
    // answering from memory, and the second must keep the key it did not set.
    ASSERT_TRUE(other.set("count", 4));
    EXPECT_EQ(defaults.value("count"), nlohmann::json(4));
    EXPECT_EQ(defaults.string("com.quillmere.preferredLanguage"), "de");

    ASSERT_TRUE(defaults.remove("count"));
    EXPECT_FALSE(other.value("count"));
    // Removing an absent key counts as success.
    EXPECT_TRUE(defaults.remove("never there"));
}

TEST(VornUserDefaultsTest, ADamagedFileIsKeptAsideBeforeTheNextWrite) {
    vorn::test::TemporaryDirectory temp;
    const fs::path file = temp / "App.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // store reads it.
    std::ofstream(file) << "{\"half\": ";
    VornUserDefaults defaults(file);
    EXPECT_FALSE(defaults.value("half"));
    // The unreadable file counted as empty; this write first moves its bytes to ".damaged".
    ASSERT_TRUE(defaults.set("fresh", true));
    EXPECT_EQ(defaults.value("fresh"), nlohmann::json(true));
    std::ifstream aside(file.string() + ".damaged");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), "{\"half\": ");

    std::ofstream(file, std::ios::trunc) << "[1, 2]";  // valid JSON but not an object
    EXPECT_FALSE(defaults.value("fresh"));
}

TEST(VornUserDefaultsTest, StandardFileFollowsTheConfigFolder) {
    vorn::test::TemporaryDirectory temp;
    vorn::test::ScopedEnvironment config("XDG_CONFIG_HOME", temp.path().string());
    EXPECT_EQ(VornUserDefaults::standard().file(), temp / "Quillmere/VornKavo.json");
    EXPECT_EQ(&VornUserDefaults::standard(), &VornUserDefaults::forApplication("VornKavo"));
    // A relative path is ignored, as the XDG rules demand, and HOME takes over. The same object
    // must follow the change, so its path cannot be fixed at first use.
    vorn::test::ScopedEnvironment relative("XDG_CONFIG_HOME", "relative/ignored");
    vorn::test::ScopedEnvironment home("HOME", temp.path().string());
    EXPECT_EQ(VornUserDefaults::standard().file(), temp / ".config/Quillmere/VornKavo.json");
    vorn::test::ScopedEnvironment data("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(vorn::VornSupportFolders::applicationSupportDirectory("VornKavo"),
              temp / ".local/share/Quillmere/VornKavo");
}

TEST(VornNotificationCenterTest, DeliversByNameUntilCancelled) {
    vorn::VornNotificationCenter center;
    std::vector<int> seen;
    // The cast throws for anything but an int, so "a" must be posted with ints only.
    auto first = center.addObserver("a", [&](const std::any& o) { seen.push_back(std::any_cast<int>(o)); });
    auto second = center.addObserver("b", [&](const std::any&) { seen.push_back(-1); });
    center.post("a", 1);
    center.post("c", 2);
    {
        // Moving hands over the subscription without doubling it: 3 arrives once, and 4, posted
        // after the block, not at all.
        auto moved = std::move(first);
        EXPECT_FALSE(first.active());
        center.post("a", 3);
    }  // the moved observation ends here
    center.post("a", 4);
    center.post("b");
    EXPECT_EQ(seen, (std::vector<int>{1, 3, -1}));
}

}  // namespace
