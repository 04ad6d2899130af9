#pragma once

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <cstddef>
#include <string_view>

namespace vorn {

// JSON from outside (AI back ends, the model catalog, sibling programs) is read within limits:
// a text over its size limit or nested deeper than the limit is refused before it is parsed, so
// neither memory nor the stack can be exhausted by it.
class BoundedJson {
public:
    enum class Failure { tooLarge, tooDeep, malformed };

    static constexpr std::size_t defaultMaxBytes = 8u << 20;
    static constexpr std::size_t defaultMaxDepth = 64;

    static tl::expected<nlohmann::json, Failure> parse(std::string_view text, std::size_t maxBytes = defaultMaxBytes,
                                                       std::size_t maxDepth = defaultMaxDepth);
    // The object, or nothing for any text that is not a JSON object within the limits.
    static nlohmann::json parseObject(std::string_view text, std::size_t maxBytes = defaultMaxBytes,
                                      std::size_t maxDepth = defaultMaxDepth);

    // The deepest nesting of arrays and objects in a JSON text, strings skipped.
    static std::size_t nestingDepth(std::string_view text);
};

}  // namespace vorn
