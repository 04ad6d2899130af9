/*
 * Checks how the control API's token is read, created and compared, working on real files in
 * temporary folders. Reading takes a stored token only if it is long enough after trimming and
 * leaves the file alone, while loadOrCreateToken reuses such a token or writes a new one. Both go
 * through the same "token" file, so several tests create with one and read back with the other.
 */
#include "core/Services/KavoControlAPIContract.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/TemporaryDirectory.hpp"

using vorn::KavoControlAPIContract;

namespace {

// The mask drops the file type and keeps the permission bits. A failed stat leaves the zeroed
// struct, so the result is 0 and matches none of the expected modes.
unsigned modeOf(const std::filesystem::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

// True for an empty string too, so the caller checks the length separately.
bool isLowerHex(const std::string& s) { return s.find_first_not_of("0123456789abcdef") == std::string::npos; }

}  // namespace

TEST(KavoControlAPIContract, TokenFileIsTrimmedAndNeedsTwentyFourCharacters) {
    vorn::test::TemporaryDirectory dir;
    EXPECT_EQ(KavoControlAPIContract::tokenFileURL(dir.path()), dir.path() / "token");
    EXPECT_FALSE(KavoControlAPIContract::readExistingToken(dir.path()));

    // The length counts after trimming: the row with 23 y's takes 28 characters on disk and is
    // still refused, while 24 x's and a newline pass.
    struct Case {
        std::string content;
        std::optional<std::string> expected;
    } cases[] = {
        {"\n\n  abcdefghijklmnopqrstuvwxyz0123  \n\n", "abcdefghijklmnopqrstuvwxyz0123"},
        {std::string(24, 'x') + "\n", std::string(24, 'x')},
        {"  " + std::string(23, 'y') + "  \n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(vorn::writeFileAtomically(dir / "token", c.content));
        EXPECT_EQ(KavoControlAPIContract::readExistingToken(dir.path()), c.expected) << c.content;
    }
    // Reading never rewrites the short file.
    EXPECT_EQ(*vorn::readWholeFile(dir / "token"), "");
}

TEST(KavoControlAPIContract, ShortTokenIsReplacedByAPrivateFortyEightDigitToken) {
    vorn::test::TemporaryDirectory dir;
    // Starts with mode 0644, so the 0600 found later must come from the replacement and not from
    // the old file.
    ASSERT_TRUE(vorn::writeFileAtomically(dir / "token", std::string(23, 'y'), 0644));

    auto token = KavoControlAPIContract::loadOrCreateToken(dir.path());
    ASSERT_TRUE(token);
    EXPECT_EQ(token->size(), 48u);
    EXPECT_TRUE(isLowerHex(*token));
    EXPECT_EQ(*vorn::readWholeFile(dir / "token"), *token + "\n");
    EXPECT_EQ(modeOf(dir / "token"), 0600u);
    // The next run reuses it, and a client reads the same.
    EXPECT_EQ(KavoControlAPIContract::loadOrCreateToken(dir.path()), token);
    EXPECT_EQ(KavoControlAPIContract::readExistingToken(dir.path()), *token);
}

TEST(KavoControlAPIContract, TokenIsMadeInMissingFoldersAndTwoTokensDiffer) {
    vorn::test::TemporaryDirectory a, b;
    // Neither "nested" nor "store" exists yet; the call has to create both.
    auto first = KavoControlAPIContract::loadOrCreateToken(a / "nested/store");
    auto second = KavoControlAPIContract::loadOrCreateToken(b.path());
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(KavoControlAPIContract::readExistingToken(a / "nested/store"), *first);
    EXPECT_EQ(modeOf(a / "nested/store"), 0700u);
}

TEST(KavoControlAPIContract, TokenThatCannotBeStoredIsStillReturned) {
    vorn::test::TemporaryDirectory dir;
    // A plain file stands where the folder should be, so no "token" can be created beneath it. The
    // caller still gets a usable token, which simply is not kept.
    ASSERT_TRUE(vorn::writeFileAtomically(dir / "occupied", "a file, not a folder"));
    auto token = KavoControlAPIContract::loadOrCreateToken(dir / "occupied");
    ASSERT_TRUE(token);
    EXPECT_EQ(token->size(), 48u);
}

// The last row gives its lengths explicitly to keep the embedded zero byte. A comparison that
// stopped there would see "a" on both sides and call them equal. The "abc" and "abcd" row guards
// against accepting a mere prefix.
TEST(KavoControlAPIContract, ConstantTimeEquals) {
    struct Case {
        std::string a, b;
        bool equal;
    } cases[] = {
        {"Bearer 0123456789abcdef", "Bearer 0123456789abcdef", true},
        {"Bearer 0123456789abcdef", "Bearer 0123456789abcdeg", false},
        {"Bearer abc", "Bearer abcd", false},
        {"", "", true},
        {"", "x", false},
        {std::string("a\0b", 3), std::string("a\0c", 3), false},
    };
    for (const auto& c : cases) EXPECT_EQ(KavoControlAPIContract::constantTimeEquals(c.a, c.b), c.equal) << c.a;
}
