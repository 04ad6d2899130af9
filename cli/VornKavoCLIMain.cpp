/*
 * Turns the program's arguments into one command run and an exit code. run parses them and hands
 * the invocation to dispatch, which answers help and version itself and creates the store object
 * for the rest. The store commands, the control API commands or the MCP server then do the work,
 * and what they return is the exit code. An exception that escapes any of them is reported and
 * becomes exitFailure.
 */
#include "cli/VornKavoCLIMain.hpp"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "cli/KavoCLIInvocation.hpp"
#include "cli/KavoCLIOutput.hpp"
#include "cli/KavoControlAPICommands.hpp"
#include "cli/KavoStoreCommands.hpp"
#include "cli/KavoVersion.hpp"
#include "cli/VornKavoMCPServer.hpp"
#include "core/Services/KavoPersistenceStore.hpp"

namespace vorn {
namespace {

// The category words listed for catalog are the stored names of KavoServiceCategory, so a change
// there needs one here.
constexpr std::string_view helpText =
    "VornKavo CLI \u2014 Native Linux Messaging Hub (by Quillmere)\n"
    "\n"
    "USAGE:\n"
    "  vornkavo status [--json]\n"
    "  vornkavo list [--json]\n"
    "  vornkavo catalog [--category <messaging|teamWork|socialDM|mailProductivity|custom>] [--json]\n"
    "  vornkavo add <template-id|url> [--name <label>] [--keep-awake|--auto-sleep] [--json]\n"
    "  vornkavo remove <uuid|name> [--json]\n"
    "  vornkavo dnd <on|off|toggle> [--json]\n"
    "  vornkavo feed [--unread] [--limit <n>] [--json]\n"
    "  vornkavo snapshot [--service <name>] [--diff]\n"
    "  vornkavo extract [--service <name>]\n"
    "  vornkavo screenshot [--service <name>]\n"
    "  vornkavo api-health\n"
    "  vornkavo mcp                              (JSON-RPC 2.0 MCP stdio server)\n"
    "  vornkavo --version [--json]";

// The folder named on the command line, made absolute against the working directory, or the
// store's default one. If it cannot be made absolute, the path is used as typed.
std::filesystem::path storeDirectory(const KavoCLIInvocation& invocation) {
    if (!invocation.storeDirectory) return KavoPersistenceStore::defaultBaseDirectory();
    std::error_code ec;
    auto directory = std::filesystem::absolute(*invocation.storeDirectory, ec);
    return ec ? std::filesystem::path(*invocation.storeDirectory) : directory;
}

// The body of snapshot, extract and screenshot: `service` when named, `diff` for snapshot.
nlohmann::json agentBody(const std::vector<std::string>& args, bool withDiff) {
    // Starts as an object, so that without flags the body is {}; a default JSON value would be
    // null.
    auto body = nlohmann::json::object();
    if (auto service = KavoControlAPICommands::extractFlag("--service", args)) body["service"] = *service;
    // Presence alone sets diff, it takes no value. Extract and screenshot pass withDiff as false,
    // so the flag adds nothing to their bodies.
    if (withDiff && std::find(args.begin(), args.end(), "--diff") != args.end()) body["diff"] = true;
    return body;
}

int dispatch(const KavoCLIInvocation& invocation) {
    // Running without a command counts as asking for help and succeeds, while an unknown word ends
    // with exitUsage.
    if (invocation.positional.empty()) {
        VornKavoCLIMain::printHelp();
        return VornKavoCLIMain::exitSuccess;
    }
    const auto word = invocation.commandWord();
    const auto args = invocation.commandArguments();
    const bool json = invocation.json;
    const bool notify = invocation.notifySuite();

    if (word == "-h" || word == "--help" || word == "help") {
        VornKavoCLIMain::printHelp();
        return VornKavoCLIMain::exitSuccess;
    }
    if (word == "-v" || word == "--version" || word == "version") return VornKavoCLIMain::handleVersion(json);

    // Created only after help and version have returned, so those two do not depend on the store
    // folder.
    KavoPersistenceStore store(storeDirectory(invocation));
    using Store = KavoStoreCommands;
    using API = KavoControlAPICommands;
    if (word == "status") return Store::handleStatus(store, json);
    if (word == "list" || word == "ls") return Store::handleList(store, json);
    if (word == "catalog") return Store::handleCatalog(args, json);
    if (word == "add") return Store::handleAdd(args, store, notify, json);
    if (word == "remove" || word == "rm") return Store::handleRemove(args, store, notify, json);
    if (word == "dnd") return Store::handleDND(args, store, notify, json);
    if (word == "feed") return Store::handleFeed(args, store, json);
    // The one API command sent as GET and without a body. It also passes its own timeout, which
    // the three below leave to the default.
    if (word == "api-health")
        return API::handleControlAPI("/api/health", "GET", std::nullopt, store, API::healthTimeoutSeconds);
    if (word == "snapshot") return API::handleControlAPI("/api/agent/snapshot", "POST", agentBody(args, true), store);
    if (word == "extract") return API::handleControlAPI("/api/agent/extract", "POST", agentBody(args, false), store);
    if (word == "screenshot")
        return API::handleControlAPI("/api/agent/screenshot", "POST", agentBody(args, false), store);
    // Stays in this call until standard input ends. The version is read once, before the loop
    // starts, and reported for the whole session.
    if (word == "mcp") return VornKavoMCPServer::runStdioLoop(store, KavoVersion::readBundleOrRepoVersion().version);

    KavoCLIOutput::error("Unknown command '" + word + "'. Run 'vornkavo --help' for usage.");
    return VornKavoCLIMain::exitUsage;
}

}  // namespace

int VornKavoCLIMain::run(const std::vector<std::string>& arguments) {
    // Nothing may unwind out of the program; an unexpected failure is a failed command.
    try {
        // Parsing stands inside the try block too, so a failure there is also reported as a failed
        // command.
        return dispatch(KavoCLIInvocation::parse(arguments));
    } catch (const std::exception& e) {
        KavoCLIOutput::error(std::string("vornkavo: ") + e.what());
    } catch (...) {
        KavoCLIOutput::error("vornkavo: unexpected failure");
    }
    return exitFailure;
}

void VornKavoCLIMain::printHelp() { KavoCLIOutput::line(helpText); }

int VornKavoCLIMain::handleVersion(bool json) {
    const auto v = KavoVersion::readBundleOrRepoVersion();
    // With the default version and build the last argument is the line "vornkavo 1.0.0 (build
    // 100)".
    KavoCLIOutput::result(json,
                          {{"app", "VornKavo"},
                           {"version", v.version},
                           {"build", v.build},
                           {"summary", "VornKavo v" + v.version + " (build " + v.build + ")"}},
                          {"vornkavo " + v.version + " (build " + v.build + ")"});
    return exitSuccess;
}

}  // namespace vorn
