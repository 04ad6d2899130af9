/*
 * Checks a bookmark store that keeps its entries as a JSON object under one key of a user-defaults
 * file. The tests save and remove paths of real files in a temporary folder, then compare what
 * resolves back with what the defaults hold, because the two can differ. The store and the tests
 * work on the same defaults object, so a value written directly there is what the store reads
 * next.
 */
#include "kit/System/VornSecurityBookmarkStore.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "support/unit/TemporaryDirectory.hpp"

using namespace vorn;
namespace fs = std::filesystem;

namespace {

class BookmarkStoreTest : public ::testing::Test {
protected:
    fs::path makeFile(const std::string& name) {
        const auto path = dir_ / name;
        // An ofstream does not create folders, so the parents have to exist before the file is
        // opened.
        fs::create_directories(path.parent_path());
        std::ofstream(path) << name;
        return path;
    }
    std::vector<fs::path> saved() const { return store_.resolveAllBookmarks(); }

    // Order matters: the defaults path is built from the folder, and the store is built on the
    // defaults.
    test::TemporaryDirectory dir_;
    VornUserDefaults defaults_{dir_ / "config" / "App.json"};
    VornSecurityBookmarkStore store_{"grants", defaults_};
};

TEST_F(BookmarkStoreTest, OneEntryPerStandardizedPathSortedByPath) {
    const auto b = makeFile("docs/B.txt");
    const auto a = makeFile("docs/A.txt");
    ASSERT_TRUE(store_.saveBookmark(b));
    // The folder "sub" is never created, so this path works only if its dots are resolved as text.
    // It then becomes docs/B.txt and replaces the first entry instead of adding a third.
    ASSERT_TRUE(store_.saveBookmark(dir_ / "docs/./sub/../B.txt"));
    ASSERT_TRUE(store_.saveBookmark(a));
    EXPECT_EQ(saved(), (std::vector<fs::path>{a, b}));
    EXPECT_EQ(defaults_.value("grants")->size(), 2u);

    // A second store on the same key sees the first one's changes.
    VornSecurityBookmarkStore other("grants", defaults_);
    EXPECT_EQ(other.resolveAllBookmarks(), saved());
}

TEST_F(BookmarkStoreTest, RemovesOnlyByTheExactStoredPath) {
    const auto a = makeFile("A.txt");
    ASSERT_TRUE(store_.saveBookmark(a));
    // Removal reports success even when no entry matches; the unstandardized spelling leaves the
    // entry in place.
    ASSERT_TRUE(store_.removeBookmark((dir_ / "./A.txt").string()));
    EXPECT_EQ(saved(), std::vector<fs::path>{a});
    ASSERT_TRUE(store_.removeBookmark(a.string()));
    EXPECT_TRUE(saved().empty());
    EXPECT_EQ(defaults_.value("grants"), nlohmann::json::object());
}

TEST_F(BookmarkStoreTest, AMissingFileIsLeftOutButStaysStored) {
    const auto gone = makeFile("gone.txt");
    const auto kept = makeFile("kept.txt");
    ASSERT_TRUE(store_.saveBookmark(gone));
    ASSERT_TRUE(store_.saveBookmark(kept));
    fs::remove(gone);
    EXPECT_EQ(saved(), std::vector<fs::path>{kept});
    EXPECT_TRUE(defaults_.value("grants")->contains(gone.string()));

    EXPECT_FALSE(store_.saveBookmark(dir_ / "never.txt"));
    EXPECT_FALSE(store_.saveBookmark("relative.txt"));
    EXPECT_FALSE(defaults_.value("grants")->contains((dir_ / "never.txt").string()));
}

TEST_F(BookmarkStoreTest, AForeignValueCountsAsEmptyAndIsReplacedByTheNextSave) {
    const auto a = makeFile("A.txt");
    // One entry of the wrong shape spoils the whole value: nothing resolves, and the next save
    // starts from an empty object, which leaves one entry.
    ASSERT_TRUE(defaults_.set("grants", {{a.string(), {{"path", a.string()}}}, {"/odd", "just text"}}));
    EXPECT_TRUE(saved().empty());
    const auto b = makeFile("B.txt");
    ASSERT_TRUE(store_.saveBookmark(b));
    EXPECT_EQ(saved(), std::vector<fs::path>{b});
    EXPECT_EQ(defaults_.value("grants")->size(), 1u);
}

TEST_F(BookmarkStoreTest, ScopedAccessPassesTheBodysValueAndError) {
    const auto a = makeFile("A.txt");
    EXPECT_EQ(VornSecurityBookmarkStore::withScopedAccess(a, [] { return 7; }), 7);
    EXPECT_THROW(VornSecurityBookmarkStore::withScopedAccess(a, []() -> int { throw std::runtime_error("body"); }),
                 std::runtime_error);
}

}  // namespace
