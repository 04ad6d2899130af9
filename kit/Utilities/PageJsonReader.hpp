#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// Reads JSON that a page produced. Pages cut text by UTF-16 length, which can split a surrogate
// pair; the page's JSON writer then emits a lone "\udXXX" escape that a strict reader rejects,
// losing the whole message. Here every broken half (escaped or as raw bytes) becomes U+FFFD.
class PageJsonReader {
public:
    static std::optional<nlohmann::json> parse(std::string_view text);
    // The text with invalid UTF-8 and lone surrogate escapes replaced by U+FFFD.
    static std::string repaired(std::string_view text);
};

}  // namespace vorn
