/*
 * Tests a text's length, then its nesting in a single scan without recursion, and only then parses
 * it. The scan does not check syntax or match bracket kinds; that is left to the parser. Texts
 * exactly at a limit pass.
 */
#include "kit/Utilities/BoundedJson.hpp"

#include <algorithm>

namespace vorn {

tl::expected<nlohmann::json, BoundedJson::Failure> BoundedJson::parse(std::string_view text, std::size_t maxBytes,
                                                                      std::size_t maxDepth) {
    if (text.size() > maxBytes) return tl::unexpected(Failure::tooLarge);
    if (nestingDepth(text) > maxDepth) return tl::unexpected(Failure::tooDeep);
    // With exceptions turned off, malformed text comes back as a discarded value.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return tl::unexpected(Failure::malformed);
    return parsed;
}

nlohmann::json BoundedJson::parseObject(std::string_view text, std::size_t maxBytes, std::size_t maxDepth) {
    auto parsed = parse(text, maxBytes, maxDepth);
    // A null value stands for each failure alike; callers who need the reason use parse.
    if (!parsed || !parsed->is_object()) return nlohmann::json();
    return std::move(*parsed);
}

std::size_t BoundedJson::nestingDepth(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // In "a\"[" the escaped quote does not end the string, so the bracket stays uncounted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                deepest = std::max(deepest, ++depth);
                break;
            case ']':
            case '}':
                // Without the guard, "][" would wrap the count and bring it back to 0, hiding a
                // level.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

}  // namespace vorn
