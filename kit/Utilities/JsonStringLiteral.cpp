/*
 * Lets nlohmann quote and escape the text, then walks the resulting bytes once to escape what JSON
 * leaves as it is.
 */
#include "kit/Utilities/JsonStringLiteral.hpp"

#include <nlohmann/json.hpp>

namespace vorn {

std::string jsonStringLiteral(std::string_view text) {
    const std::string json =
        nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string out;
    out.reserve(json.size() + 8);
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '<') {
            out += "\\u003c";
        } else if (c == '\xE2' && i + 2 < json.size() && json[i + 1] == '\x80' &&
                   (json[i + 2] == '\xA8' || json[i + 2] == '\xA9')) {
            out += json[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            // Both separators take three bytes in UTF-8 (E2 80 A8 or A9); the loop's own step
            // skips the first.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace vorn
