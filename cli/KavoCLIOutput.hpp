#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorn {

// Where the program's words go: results to standard output, messages to standard error.
class KavoCLIOutput {
public:
    static void line(std::string_view text);
    static void error(std::string_view text);
    // Pretty-printed with sorted keys, then a line feed.
    static void json(const nlohmann::json& object);
    // The command's JSON object when asked for JSON, else its text lines.
    static void result(bool asJSON, const nlohmann::json& object, const std::vector<std::string>& lines);
};

}  // namespace vorn
