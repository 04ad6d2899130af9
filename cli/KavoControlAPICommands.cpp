/*
 * Turns a command into one blocking call to the application and its answer into printed output and
 * an exit code. The port comes from the store's settings and the client is also given the store's
 * folder, so both follow the store the caller chose.
 */
#include "cli/KavoControlAPICommands.hpp"

#include <algorithm>

#include "cli/KavoCLIOutput.hpp"
#include "cli/KavoStoreReading.hpp"
#include "cli/VornKavoCLIMain.hpp"
#include "core/Services/KavoControlAPIClient.hpp"
#include "core/Services/KavoPersistenceStore.hpp"

namespace vorn {

int KavoControlAPICommands::port(KavoPersistenceStore& store) {
    // Settings that cannot be read stay as they are; the application that kept them aside listens on the default.
    const auto settings = KavoStoreReading::settings(store).value_or(KavoSettings{});
    return static_cast<int>(settings.aiAgentControlAPIPort);
}

int KavoControlAPICommands::handleControlAPI(std::string_view path, std::string_view method,
                                             const std::optional<nlohmann::json>& body, KavoPersistenceStore& store,
                                             double waitSeconds) {
    const KavoControlAPIClient client(port(store), store.baseDirectory());
    auto answer = client.requestSync(path, method, body, waitSeconds);
    if (!answer) {
        KavoCLIOutput::error("Control API error: " + answer.error().description);
        return VornKavoCLIMain::exitFailure;
    }
    // A compactText that is missing, empty or not a string falls through to printing the whole
    // answer as JSON.
    auto compact = answer->find("compactText");
    if (compact != answer->end() && compact->is_string() && !compact->get_ref<const std::string&>().empty())
        KavoCLIOutput::line(compact->get_ref<const std::string&>());
    else
        KavoCLIOutput::json(*answer);
    return VornKavoCLIMain::exitSuccess;
}

std::optional<std::string> KavoControlAPICommands::extractFlag(std::string_view flag,
                                                               const std::vector<std::string>& args) {
    auto it = std::find(args.begin(), args.end(), flag);
    // A flag in last place has no value. Otherwise the next argument is returned as it stands,
    // even if it begins with dashes.
    if (it == args.end() || it + 1 == args.end()) return std::nullopt;
    return *(it + 1);
}

}  // namespace vorn
