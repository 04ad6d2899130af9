#pragma once

#include "kit/Utilities/JsonFields.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace vorn::test {

// A record's reader and writer follow one list of members: `full` (every member set away from its
// default, every option present) reads back equal to itself; each member written is read, so a
// value of the wrong type there fails the record and names that member; and a member left out
// either fails the record or leaves every other member as written.
template <typename Record, typename Read, typename Same = std::equal_to<>>
void expectReadAndWriteAgree(const Record& full, Read&& read, Same same = {}) {
    const nlohmann::json written = full.toJSON();
    const auto back = read(written);
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_TRUE(same(*back, full)) << "read back as " << back->toJSON().dump();
    for (const auto& [key, value] : written.items()) {
        SCOPED_TRACE(key);
        auto damaged = written;
        damaged[key] = value.is_object() ? nlohmann::json::array() : nlohmann::json::object();
        const auto failed = read(damaged);
        ASSERT_FALSE(failed) << "a damaged member is not read";
        EXPECT_NE(failed.error().message.find("." + key + ":"), std::string::npos) << failed.error().message;

        auto missing = written;
        missing.erase(key);
        if (const auto partial = read(missing)) {
            auto rewritten = partial->toJSON();
            rewritten.erase(key);
            EXPECT_EQ(rewritten, missing);
        }
    }
}

}  // namespace vorn::test
