#pragma once

#include "core/Services/KavoBridgeMessage.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace vorn {

// Validates what a page posted to the bridge handler before anything else reads it. The handler
// is reachable from every frame of the page, so only messages that carry the web view's secret
// (known to the document-start script alone) are taken; everything malformed is dropped.
class KavoBridgeMessageReader {
public:
    // `body` is the message as JSON text (the engine's JSON form of the posted value).
    static std::optional<KavoBridgeMessage> read(std::string_view body, std::string_view secret);
    static std::optional<KavoBridgeMessage> readValue(const nlohmann::json& body, std::string_view secret);
};

}  // namespace vorn
