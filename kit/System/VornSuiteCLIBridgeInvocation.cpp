// The command-line forms of the suite's headless commands.
#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteCLIBridge.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

using Arguments = std::vector<std::string>;
using K = VornSuiteCommandKind;
using A = VornSuiteApp;

// Blank text is treated like missing text: "  " gives nothing and " work " gives "work". The code
// below can therefore test for presence alone.
std::optional<std::string> trimmedNonEmpty(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const auto t = UnicodeText::trimmed(*text);
    if (t.empty()) return std::nullopt;
    return std::string(t);
}

// What a command carries, read once.
struct Inputs {
    // Stored already trimmed and never empty, as invocation fills both texts through
    // trimmedNonEmpty.
    std::optional<std::string> payload;  // P
    std::optional<std::string> name;     // N
    std::optional<std::int32_t> pid;

    // The first present of two inputs.
    static std::optional<std::string> first(const std::optional<std::string>& a, const std::optional<std::string>& b) {
        // The order of the arguments is the order of preference, and each command below picks its
        // own: some favour the payload, others the target name.
        return a ? a : b;
    }

    // "on", "off" or "toggle" from the payload.
    std::string toggleWord() const {
        // Without a payload the state is flipped. The whole word must match after lower-casing:
        // "Enabled" gives "on", "0" gives "off", and an unknown word such as "yes" gives "toggle".
        if (!payload) return "toggle";
        const auto word = UnicodeText::lowercased(*payload);
        for (const char* on : {"on", "enable", "enabled", "true", "1"})
            if (word == on) return "on";
        for (const char* off : {"off", "disable", "disabled", "false", "0"})
            if (word == off) return "off";
        return "toggle";
    }

    // A database path and a statement: from a JSON object payload, "path::statement", or the
    // target name with the payload.
    std::optional<std::pair<std::string, std::string>> pathAndStatement() const {
        // The three forms are tried from the most explicit to the least, and each needs both parts
        // before it is accepted. A payload is required in all of them.
        if (!payload) return std::nullopt;
        if (payload->starts_with("{")) {
            // Malformed JSON gives a discarded value instead of an exception, and the payload is
            // then tried in the other forms.
            const auto object = nlohmann::json::parse(*payload, nullptr, false);
            if (object.is_object()) {
                auto text = [&](const char* a, const char* b) -> std::string {
                    // The first key that holds a string decides, even when that string is blank; a
                    // value of another type is passed over for the second key.
                    for (const char* key : {a, b})
                        if (auto it = object.find(key); it != object.end() && it->is_string())
                            return std::string(UnicodeText::trimmed(it->get_ref<const std::string&>()));
                    return {};
                };
                auto path = text("path", "file"), sql = text("sql", "query");
                if (!path.empty() && !sql.empty()) return std::pair{path, sql};
            }
        }
        // Only the first "::" divides, so later ones stay in the statement: "a.db::select x::text"
        // gives "a.db" and "select x::text".
        if (const auto split = payload->find("::"); split != std::string::npos) {
            const std::string path(UnicodeText::trimmed(std::string_view(*payload).substr(0, split)));
            const std::string sql(UnicodeText::trimmed(std::string_view(*payload).substr(split + 2)));
            if (!path.empty() && !sql.empty()) return std::pair{path, sql};
        }
        // The target name serves as the path and the whole payload as the statement, for example
        // "a.db" with "select 1".
        if (name) return std::pair{*name, *payload};
        return std::nullopt;
    }
};

VornSuiteCLIInvocation call(A app, Arguments arguments) { return {app, std::move(arguments)}; }

// The arguments "verb X --json" when X is present, else no invocation.
std::optional<VornSuiteCLIInvocation> withRequired(A app, const char* verb, const std::optional<std::string>& x,
                                                   bool json = true) {
    // Leaving out the invocation, rather than running the verb without its operand, lets the
    // caller fall back to another way of delivery.
    if (!x) return std::nullopt;
    Arguments arguments{verb, *x};
    // Callers pass false for verbs that are run without the JSON flag, as with "park", "stop" and
    // "done"; extractSummary then works from plain lines.
    if (json) arguments.push_back("--json");
    return call(app, std::move(arguments));
}

// "verb [X] --json": X only when present.
VornSuiteCLIInvocation withOptional(A app, const char* verb, const std::optional<std::string>& x) {
    // Here a missing operand is allowed, so "run" with nothing to name becomes "run --json" and
    // the choice is left to the tool.
    Arguments arguments{verb};
    if (x) arguments.push_back(*x);
    arguments.push_back("--json");
    return call(app, std::move(arguments));
}

std::optional<VornSuiteCLIInvocation> sqlCall(A app, const char* verb, const Inputs& in) {
    // An incomplete pair means no invocation. Otherwise the path and the statement travel as two
    // separate arguments, each in one piece even with spaces in it.
    const auto pair = in.pathAndStatement();
    if (!pair) return std::nullopt;
    return call(app, {verb, pair->first, pair->second, "--json"});
}

}  // namespace

std::optional<VornSuiteCLIInvocation> VornSuiteCLIBridge::invocation(const VornSuiteCommandEnvelope& envelope) {
    // Trimming happens once here, so every case below sees either real text or nothing.
    const Inputs in{trimmedNonEmpty(envelope.payload), trimmedNonEmpty(envelope.targetName), envelope.targetPID};
    const auto& P = in.payload;
    const auto& N = in.name;
    // Process 1 is the init process, and zero or negative numbers address groups in kill(2), so
    // they are dropped as if no PID had been given.
    const auto pidText = in.pid && *in.pid >= 2 ? std::optional(std::to_string(*in.pid)) : std::nullopt;
    switch (envelope.kind) {
        case K::brevikSmartOffload:
            return call(A::brevik, {"offload", "--mode", "gentle", "--json"});
        case K::brevikBalancedOffload:
            return call(A::brevik, {"offload", "--mode", "balanced", "--json"});
        case K::brevikThawAll:
            return call(A::brevik, {"thaw", "--all", "--json"});
        case K::brevikFreezePID: {
            // A name cannot replace the PID here; it only goes along as a label. PID 4321 with the
            // name "Editor" gives "freeze 4321 --json --name Editor".
            if (!pidText) return std::nullopt;
            Arguments arguments{"freeze", *pidText, "--json"};
            if (N) arguments.insert(arguments.end(), {"--name", *N});
            return call(A::brevik, std::move(arguments));
        }
        case K::skarnAllFrozen:
            return call(A::skarn, {"kill-frozen", "--json"});
        case K::skarnProcessTree:
            // The most exact target comes first: a valid PID, then the target name, then the
            // payload.
            return withRequired(A::skarn, "kill-tree", pidText ? pidText : Inputs::first(N, P));
        case K::gantreeToggleTopUp:
            return call(A::gantree, {"topup", in.toggleWord(), "--json"});
        case K::brundoNewIdentity:
            return call(A::brundo, {"newnym", "--json"});
        case K::pavrelToggleShield:
            return call(A::pavrel, {"shield", in.toggleWord(), "--json"});
        case K::pavrelSwitchProfile:
            // The payload leads here, and the target name stands in when there is none.
            return withRequired(A::pavrel, "profile", Inputs::first(P, N));
        case K::urbekRunWorkflow:
            return withOptional(A::urbek, "run", Inputs::first(N, P));
        case K::liskerQuickSearch: {
            const auto query = Inputs::first(P, N);
            if (!query) return std::nullopt;
            return call(A::lisker, {"search", *query, "--limit", "25", "--json"});
        }
        case K::nolboSaveURL: {
            // Without a payload the tool is told to read the clipboard, and a target name is not
            // used. With one, the name becomes the title.
            if (!P) return call(A::nolbo, {"save", "--clipboard", "--json"});
            Arguments arguments{"save", *P, "--json"};
            if (N) arguments.insert(arguments.end(), {"--title", *N});
            return call(A::nolbo, std::move(arguments));
        }
        case K::dravikAskPrompt:
            // Only the payload is accepted as the prompt; a target name alone gives no invocation.
            return withRequired(A::dravik, "ask", P);
        case K::dravikIndexFolder:
            return withRequired(A::dravik, "index", P);
        case K::grellRunQuery:
            return sqlCall(A::grell, "query", in);
        case K::holvinParkFolder:
            return withRequired(A::holvin, "park", P, false);
        case K::holvinToggleTLS:
            // The payload selects what to secure, and without one the command applies to "all".
            return call(A::holvin, {"secure", P ? *P : "all"});
        case K::barrowelRefresh:
            return call(A::barrowel, {"status", "--json"});
        case K::barrowelStartAll:
            return call(A::barrowel, {"start-all", "--json"});
        case K::barrowelStopAll:
            return call(A::barrowel, {"stop-all", "--json"});
        case K::barrowelPruneDangling:
            return call(A::barrowel, {"prune", "--json"});
        case K::foskRefresh:
            return withOptional(A::fosk, "refresh", Inputs::first(P, N));
        case K::foskGenerateAICommit:
            return withOptional(A::fosk, "ai-commit", Inputs::first(P, N));
        case K::kumbroRefreshDrives:
            // The refresh is carried out by asking the tool for its list.
            return call(A::kumbro, {"list", "--json"});
        case K::kumbroEjectAllExternal:
            return call(A::kumbro, {"eject-all", "--json"});
        case K::lobbrinRunSQL:
            return sqlCall(A::lobbrin, "sql", in);
        case K::ruvanToggleLockdown:
            return call(A::ruvan, {"lockdown", in.toggleWord(), "--json"});
        case K::ruvanSetMode:
            return withRequired(A::ruvan, "mode", Inputs::first(P, N));
        case K::ruvanSwitchProfile:
            return withRequired(A::ruvan, "profile", Inputs::first(P, N));
        case K::ruvanBlockProcess:
            return withRequired(A::ruvan, "block", Inputs::first(N, P));
        case K::stibbRefresh:
            return call(A::stibb, {"list", "--json"});
        case K::stibbStartMachine: {
            // The machine's name is looked for in the target name first and then in the payload;
            // without either there is nothing to start.
            const auto machine = Inputs::first(N, P);
            if (!machine) return std::nullopt;
            return call(A::stibb, {"start", *machine, "--headless"});
        }
        case K::stibbStopMachine:
            return withRequired(A::stibb, "stop", Inputs::first(N, P), false);
        case K::stibbCreateSnapshot: {
            const auto machine = Inputs::first(N, P);
            if (!machine) return std::nullopt;
            Arguments arguments{"snapshot", *machine};
            // The payload is an extra argument only when the target name already gave the machine.
            // "dev" with the payload "before-update" gives "snapshot dev before-update", while a
            // lone payload "dev" is the machine itself and must not be added twice.
            if (N && P) arguments.push_back(*P);
            return call(A::stibb, std::move(arguments));
        }
        case K::warrelQuickUpscale: {
            const auto image = Inputs::first(P, N);
            if (!image) return std::nullopt;
            return call(A::warrel, {"upscale", *image, "--scale", "2", "--json"});
        }
        case K::warrelRemoveBackground:
            return withRequired(A::warrel, "remove-bg", Inputs::first(P, N));
        case K::dolvekScanDevices:
            return call(A::dolvek, {"scan", "--json"});
        case K::dolvekStartBackup:
            return withOptional(A::dolvek, "backup", Inputs::first(P, N));
        case K::dolvekExportMessages:
            return withOptional(A::dolvek, "export-messages", Inputs::first(P, N));
        case K::quorrinScanSnapshots:
            // The file system root is scanned unless the payload names another place.
            return call(A::quorrin, {"snapshots", P ? *P : "/", "--json"});
        case K::giskSwitchTopology:
            return withRequired(A::gisk, "mode", P);
        case K::giskToggleKillSwitch:
            return call(A::gisk, {"killswitch", in.toggleWord(), "--json"});
        case K::giskImportURI:
            return withRequired(A::gisk, "import", P);
        case K::trellingRunAll:
            return call(A::trelling, {"run", "--all"});
        case K::trellingRunPlan:
            // With neither payload nor name this becomes "run --all", the same call as running
            // everything.
            return call(A::trelling, {"run", Inputs::first(P, N).value_or("--all")});
        case K::kestrinToggleShield:
            return call(A::kestrin, {"shield", in.toggleWord(), "--json"});
        case K::kestrinSyncProjectRules:
            return call(A::kestrin, {"sync-rules", "--json"});
        case K::zubrikCompleteTask:
            return withRequired(A::zubrik, "done", P, false);
        case K::zubrikRefreshFromKestrin:
            return call(A::zubrik, {"status", "--json"});
        // Kinds not listed have no command-line form. A new kind also lands here until it gets a
        // case, and is then delivered by the command bus alone.
        default:
            return std::nullopt;
    }
}

}  // namespace vorn
