/*
 * Sends text and JSON to the standard streams through one helper that ends each piece with a line
 * feed.
 */
#include "cli/KavoCLIOutput.hpp"

#include <cstdio>

#include "kit/Utilities/PrettyJson.hpp"

namespace vorn {
namespace {

void write(std::FILE* stream, std::string_view text) {
    // The length is passed explicitly because a string_view need not end in a null character.
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
}

}  // namespace

void KavoCLIOutput::line(std::string_view text) { write(stdout, text); }

void KavoCLIOutput::error(std::string_view text) { write(stderr, text); }

void KavoCLIOutput::json(const nlohmann::json& object) { write(stdout, prettyJSON(object)); }

void KavoCLIOutput::result(bool asJSON, const nlohmann::json& object, const std::vector<std::string>& lines) {
    if (asJSON) {
        json(object);
        return;
    }
    for (const auto& text : lines) line(text);
}

}  // namespace vorn
