#pragma once

// What the tests of the store's commands share: the program on a store of its own, and what they look at in it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>

#include "cli/CliRunner.hpp"
#include "cli/StoreFixture.hpp"
#include "kit/Utilities/AtomicFile.hpp"

namespace vorn::test {

class StoreCommands : public ::testing::Test {
protected:
    std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::size_t start = 0;
        while (start < text.size()) {
            auto end = text.find('\n', start);
            out.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return out;
    }
    nlohmann::json runJSON(const std::vector<std::string>& args) {
        auto r = cli_.runOnStore(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return nlohmann::json::parse(r.out);
    }

    CliRunner cli_;
    StoreFixture store_{cli_.storeDir()};
};

// The names in `folder`: the sessions whose website data or cache is kept there.
inline std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) names.insert(entry.path().filename());
    return names;
}

// A folder of the session under `root` with a file in it, as the web engine leaves one.
inline void sessionFolder(const std::filesystem::path& root, const KavoServiceInstance& service) {
    const auto folder = root / service.sessionID.toString();
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(writeFileAtomically(folder / "cookies.sqlite", "signed in"));
}

inline KavoNotificationItem itemOf(const KavoServiceInstance& service) {
    auto item = StoreFixture::item(service.name, "title", "body", false);
    item.serviceID = service.id;
    return item;
}

// What the program says of a file it cannot read: which one and why, and that it changed nothing.
inline void expectCannotRead(const CliResult& r, const std::filesystem::path& file) {
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("Cannot read " + file.string() + " (")) << r.err;
    EXPECT_TRUE(r.err.ends_with("); nothing was changed.\n")) << r.err;
}

}  // namespace vorn::test
