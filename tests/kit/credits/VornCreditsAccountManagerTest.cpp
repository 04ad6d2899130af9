/*
 * Exercises the account manager on real files in a temporary directory: tokens are saved, read
 * back and cleared through its public calls, and the JSON is then read directly to see what
 * reached the disk. The fixture moves the user's config and data folders into that directory and
 * blanks the related variables, so a result depends on what the test sets. Other tests here pit
 * candidates against each other, for the gateway address, the account folder and the application
 * name, and check which one wins.
 */
#include "kit/Cloud/VornCreditsAccountManager.hpp"

#include "kit/Cloud/VornAppBundle.hpp"
#include "kit/Cloud/VornFeedbackService.hpp"
#include "kit/System/VornUserDefaults.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/VornAppLogger.hpp"
#include "kit/Utilities/VornAppVersion.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "support/unit/FileMode.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace vorn;
using vorn::test::ScopedEnvironment;

namespace {

// "<missing>" stands for a file that cannot be read, so a comparison fails with that word in its
// message instead of on an empty optional.
std::string contents(const fs::path& file) { return readWholeFile(file).value_or("<missing>"); }

// An unreadable file parses as JSON null, on which a later value() call throws, as does malformed
// JSON here; GoogleTest reports either as a failure.
json fileJSON(const fs::path& file) { return json::parse(readWholeFile(file).value_or("null")); }

// The folders come first because an ofstream does not create them. The stream is a temporary, so
// the file is closed, and its bytes written, when the statement ends.
void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Every test owns its user defaults and account folders; no gateway variable leaks in.
class VornCreditsAccountManagerTest : public ::testing::Test {
protected:
    // Declared first: the members below build their paths from it, and as members are destroyed in
    // reverse order, the directory outlives them.
    test::TemporaryDirectory temp_;
    ScopedEnvironment config_{"XDG_CONFIG_HOME", (temp_ / "config").string()};
    ScopedEnvironment data_{"XDG_DATA_HOME", (temp_ / "data").string()};
    ScopedEnvironment gateway_{"QUILLMERE_API_URL", std::nullopt};
    ScopedEnvironment accountDir_{"QUILLMERE_ACCOUNT_DIR", std::nullopt};
    ScopedEnvironment siblingDir_{"QUILLRANK_ACCOUNT_DIR", std::nullopt};
    fs::path primary_ = temp_ / "account";
    // The second account folder: saving writes its account.json too, and reading turns to it when
    // the primary file has no usable token.
    fs::path legacy_ = temp_ / "legacy";
    VornAppLogger logger_{"CreditsTest", temp_ / "logs"};

    // Managers made in one test share both folders, so one sees what another saved. Without an
    // override the address is left to the environment, the user default and the built-in address.
    VornCreditsAccountManager manager(std::optional<std::string> gatewayOverride = std::nullopt) {
        return VornCreditsAccountManager({primary_, legacy_, std::move(gatewayOverride), &logger_});
    }
    // Tokens are filed under the gateway's normalized address, without a trailing slash.
    std::string defaultKey() const { return "account-token " + std::string(VornGatewayAddress::defaultGatewayURL); }
};

}  // namespace

// The order is argument, environment, user default, built-in address. The test adds the candidates
// from the weakest up, so each step shows the new one beating those before it.
TEST_F(VornCreditsAccountManagerTest, TheGatewayAddressComesFromTheFirstNonBlankCandidate) {
    EXPECT_EQ(VornCreditsAccountManager::resolvedGatewayURL(std::nullopt), VornGatewayAddress::defaultGatewayURL);
    EXPECT_EQ(VornCreditsAccountManager::resolvedGatewayURL("  https://gw.example//  "), "https://gw.example");
    // Slashes alone are not blank, so this candidate wins and is then stripped to nothing; it does
    // not fall through to the default.
    EXPECT_EQ(VornCreditsAccountManager::resolvedGatewayURL("///"), "");
    ASSERT_TRUE(VornUserDefaults::standard().set(VornCreditsAccountManager::gatewayURLDefaultsKey,
                                                 "https://defaults.example/"));
    EXPECT_EQ(VornCreditsAccountManager::resolvedGatewayURL(" \n"), "https://defaults.example");
    ScopedEnvironment fromEnvironment("QUILLMERE_API_URL", "https://env.example/");
    EXPECT_EQ(VornCreditsAccountManager::resolvedGatewayURL(" \n"), "https://env.example");
    EXPECT_EQ(VornCreditsAccountManager::resolvedGatewayURL("https://given.example"), "https://given.example");
}

TEST_F(VornCreditsAccountManagerTest, SavingWritesBothFilesKeepsOtherEntriesAndIsPrivate) {
    // The folder is made here with ordinary permissions, so the 0700 checked below shows that
    // saving also tightens a folder that already exists.
    writeText(primary_ / "account.json", R"({"other-app":"keep me"})");
    auto m = manager();
    m.saveToken("  tok-123 \n");
    const auto primary = fileJSON(primary_ / "account.json");
    EXPECT_EQ(primary.value(defaultKey(), ""), "tok-123");
    EXPECT_EQ(primary.value("other-app", ""), "keep me");
    EXPECT_EQ(fileJSON(legacy_ / "account.json").value(defaultKey(), ""), "tok-123");  // created
    for (const auto& folder : {primary_, legacy_}) {
        EXPECT_EQ(test::fileModeOf(folder), 0700u);
        EXPECT_EQ(test::fileModeOf(folder / "account.json"), 0600u);
    }
    EXPECT_EQ(m.savedToken(), "tok-123");

    // A blank token writes nothing at all.
    const auto before = contents(primary_ / "account.json");
    m.saveToken(" \t\n ");
    EXPECT_EQ(contents(primary_ / "account.json"), before);
}

TEST_F(VornCreditsAccountManagerTest, EachGatewayHasItsOwnTokenAndTheLegacyFileFillsIn) {
    auto builtIn = manager();
    builtIn.saveToken("built-in");
    auto other = manager("https://other.example/");
    // Both managers read the same files; the lookup misses because the key holds the other
    // gateway's address.
    EXPECT_EQ(other.savedToken(), std::nullopt);
    other.saveToken("other");
    EXPECT_EQ(builtIn.savedToken(), "built-in");
    EXPECT_EQ(fileJSON(primary_ / "account.json").value("account-token https://other.example", ""), "other");

    // A blank entry in the primary file gives way to the legacy file's token.
    writeText(primary_ / "account.json", json{{defaultKey(), "   "}}.dump());
    writeText(legacy_ / "account.json", json{{defaultKey(), " legacy-token "}}.dump());
    EXPECT_EQ(builtIn.savedToken(), "legacy-token");
    // So does a damaged primary file, which reading leaves alone.
    writeText(primary_ / "account.json", "{not json");
    EXPECT_EQ(builtIn.savedToken(), "legacy-token");
    EXPECT_EQ(contents(primary_ / "account.json"), "{not json");

    // The gateway can also change under a running manager, through the user default.
    ASSERT_TRUE(
        VornUserDefaults::standard().set(VornCreditsAccountManager::gatewayURLDefaultsKey, "https://other.example"));
    // builtIn was made without an override and works out its address at each call, so the same
    // object now looks under the other key.
    writeText(primary_ / "account.json", json{{"account-token https://other.example", "switched"}}.dump());
    EXPECT_EQ(builtIn.savedToken(), "switched");
}

TEST_F(VornCreditsAccountManagerTest, ClearingRemovesOnlyTheTokenAndLeavesOtherFilesUntouched) {
    auto m = manager();
    m.saveToken("t");
    // Replaces the legacy file with one that has no token, so that clearing finds nothing in it to
    // remove.
    writeText(legacy_ / "account.json", json{{"someone", "else"}}.dump());
    struct stat before {};
    ASSERT_EQ(::stat((legacy_ / "account.json").c_str(), &before), 0);
    const auto legacyBytes = contents(legacy_ / "account.json");

    m.clearLocalToken();
    EXPECT_EQ(m.savedToken(), std::nullopt);
    // The file stays behind as an empty object; clearing does not delete it.
    EXPECT_EQ(fileJSON(primary_ / "account.json"), json::object());
    struct stat after {};
    ASSERT_EQ(::stat((legacy_ / "account.json").c_str(), &after), 0);
    EXPECT_EQ(contents(legacy_ / "account.json"), legacyBytes);
    // Equal bytes do not prove the file was left alone: a rewrite in place would move the time, a
    // replacement by rename would change the inode.
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_ino, before.st_ino);  // not rewritten

    // A damaged file is not touched by clearing.
    writeText(primary_ / "account.json", "[1,2]");
    m.clearLocalToken();
    EXPECT_EQ(contents(primary_ / "account.json"), "[1,2]");
}

TEST_F(VornCreditsAccountManagerTest, AnUnreadableFileIsKeptAsideBeforeTheNewOneIsWritten) {
    // Unreadable covers more than broken syntax: an object with a value that is not a string and a
    // top-level array are set aside as well.
    for (const std::string damaged : {"{\"other-app\": \"secret\", broken", R"({"other-app": 42})", "[]"}) {
        SCOPED_TRACE(damaged);
        // Each round starts without the folder, so exactly one file set aside can be expected
        // below.
        fs::remove_all(primary_);
        writeText(primary_ / "account.json", damaged);
        auto m = VornCreditsAccountManager({primary_, std::nullopt, std::nullopt, &logger_});
        m.saveToken("tok-SECRET-77");
        // Nothing is merged from the damaged file: the new one holds the token and no other entry.
        EXPECT_EQ(fileJSON(primary_ / "account.json"), json({{defaultKey(), "tok-SECRET-77"}}));
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(primary_))
            if (entry.path().filename().string().starts_with("account.json.unreadable-")) aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(contents(aside[0]), damaged);
    }
    const auto entries = logger_.recentEntries(10);
    ASSERT_FALSE(entries.empty());
    EXPECT_NE(entries[0].message.find("kept as account.json.unreadable-"), std::string::npos) << entries[0].message;
    for (const auto& entry : entries) EXPECT_EQ(entry.message.find("SECRET"), std::string::npos);  // no token in logs
}

TEST_F(VornCreditsAccountManagerTest, TheAccountFolderComesFromTheArgumentsTheEnvironmentOrTheSupportFolder) {
    using Locations = VornCreditsAccountFile::Locations;
    const auto support = temp_ / "data" / "Quillmere" / "account.json";
    const auto sibling = temp_ / "data" / "com.quillrank.quillrank" / "account.json";
    EXPECT_EQ(VornCreditsAccountFile::resolveLocations(std::nullopt, std::nullopt), (Locations{support, sibling}));
    // An explicit primary folder stands alone: the sibling application's file is not added as a
    // legacy source.
    EXPECT_EQ(VornCreditsAccountFile::resolveLocations(primary_, std::nullopt),
              (Locations{primary_ / "account.json", std::nullopt}));
    {
        // A blank variable still counts as set: it leads to the default pair, and the sibling's
        // variable is not consulted. In the next block it is unset, and the sibling's folder is
        // used.
        ScopedEnvironment blank("QUILLMERE_ACCOUNT_DIR", "  ");
        ScopedEnvironment siblingSet("QUILLRANK_ACCOUNT_DIR", legacy_.string());
        EXPECT_EQ(VornCreditsAccountFile::resolveLocations(std::nullopt, std::nullopt), (Locations{support, sibling}));
    }
    {
        ScopedEnvironment siblingSet("QUILLRANK_ACCOUNT_DIR", legacy_.string());
        EXPECT_EQ(VornCreditsAccountFile::resolveLocations(std::nullopt, std::nullopt),
                  (Locations{legacy_ / "account.json", std::nullopt}));
        ScopedEnvironment own("QUILLMERE_ACCOUNT_DIR", primary_.string());
        EXPECT_EQ(VornCreditsAccountFile::resolveLocations(std::nullopt, std::nullopt),
                  (Locations{primary_ / "account.json", std::nullopt}));
    }
}

TEST_F(VornCreditsAccountManagerTest, PortalPagesAndTheAppHeader) {
    using M = VornCreditsAccountManager;
    // Turkish has its own page paths; the other languages tried, German included, go to the
    // English ones. Trailing slashes of the portal address are dropped first.
    EXPECT_EQ(M::topUpURL("https://portal.example/", VornLanguage::tr), "https://portal.example/kredi");
    EXPECT_EQ(M::budgetsURL("https://portal.example//", VornLanguage::tr), "https://portal.example/kullanim");
    EXPECT_EQ(M::topUpURL("https://portal.example", VornLanguage::en), "https://portal.example/en/credits");
    EXPECT_EQ(M::budgetsURL("https://portal.example", VornLanguage::de), "https://portal.example/en/usage");
    EXPECT_EQ(M::topUpURL("not a url", VornLanguage::en), std::nullopt);

    // The expected header is put together from the running program's own name and version, since
    // the test binary decides both.
    const auto name = VornFeedbackService::resolvedCurrentAppName(VornAppBundle::main(), "Quillmere");
    EXPECT_EQ(M::currentAppHeader(), name + "/" + VornAppVersion::current().shortVersion + " Linux");
}

// The three names are tried in order. Outer white space is trimmed and inner space kept, so "
// Vorn Kavo " gives "Vorn Kavo"; when all three are blank, the fallback is used.
TEST(VornAppName, TheFirstNonBlankNameWins) {
    struct Case {
        VornAppBundle bundle;
        std::string expected;
    } cases[] = {
        {{"  Vorn Kavo ", "vornkavo", "proc"}, "Vorn Kavo"},
        {{" ", "vornkavo\n", "proc"}, "vornkavo"},
        {{std::nullopt, std::nullopt, "proc"}, "proc"},
        {{"", " ", " "}, "Fallback App"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VornFeedbackService::resolvedCurrentAppName(c.bundle, "Fallback App"), c.expected);
}
