#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorn {

class KavoPersistenceStore;

// Commands that ask the running application through its Control API.
class KavoControlAPICommands {
public:
    // A page's snapshot or screenshot may take the agent's whole script time; a health check answers at once.
    static constexpr double timeoutSeconds = 20;
    static constexpr double healthTimeoutSeconds = 4;

    // The Control API's port as the stored settings name it, the default one while they cannot be read.
    static int port(KavoPersistenceStore& store);
    // One call with the stored port and token; prints the snapshot text or the answer as JSON.
    static int handleControlAPI(std::string_view path, std::string_view method,
                                const std::optional<nlohmann::json>& body, KavoPersistenceStore& store,
                                double waitSeconds = timeoutSeconds);

    // The argument after the first `flag`, when there is one.
    static std::optional<std::string> extractFlag(std::string_view flag, const std::vector<std::string>& args);
};

}  // namespace vorn
