#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn {

// Percent-encoding for addresses the kit builds itself.
struct VornURLQuery {
    using Items = std::vector<std::pair<std::string, std::string>>;

    // Unreserved characters and those of `allowed` stay as they are; everything else is escaped.
    static std::string percentEncoded(std::string_view text, const char* allowed = nullptr);
    // `address` followed by "?" and the items in order, names and values percent-encoded.
    static std::string withItems(std::string address, const Items& items);
};

}  // namespace vorn
