/*
 * Checks the suite's command vocabulary, the translation of a command into a tool's argument list,
 * and the JSON form of the envelope that carries it. The first two tests build envelopes with
 * command() and pass them to VornSuiteCLIBridge::invocation, which answers with arguments and a
 * target app, or with nothing when the kind has no command-line form or a needed part is absent.
 * The last test goes through fromJSON and toJSON instead, then damages one key at a time.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteCLIBridge.hpp"
#include "kit/System/VornSuiteCommandEnvelope.hpp"
#include "kit/System/VornSuiteCommandKind.hpp"

using namespace vorn;
using K = VornSuiteCommandKind;
using Style = VornSuiteCommandExecutionStyle;

namespace {

// The target defaults to brevik even for kinds of other apps, which works because the bridge takes
// the app from the kind. Left-out options stay nullopt, so a case can tell an absent payload from
// a blank one.
VornSuiteCommandEnvelope command(K kind, std::optional<std::int32_t> pid = std::nullopt,
                                 std::optional<std::string> name = std::nullopt,
                                 std::optional<std::string> payload = std::nullopt,
                                 VornSuiteApp to = VornSuiteApp::brevik) {
    return VornSuiteCommandEnvelope::make(kind, VornSuiteApp::vornKavo, to, pid, std::move(name), std::move(payload));
}

std::optional<std::vector<std::string>> argumentsOf(const VornSuiteCommandEnvelope& envelope) {
    auto call = VornSuiteCLIBridge::invocation(envelope);
    if (!call) return std::nullopt;
    return call->arguments;
}

using Args = std::vector<std::string>;

TEST(VornSuiteCommandKind, VocabularyAndExecutionStyles) {
    const auto kinds = allCases<K>();
    // An ASSERT, because kinds[138] below would run past the end of a shorter list.
    ASSERT_EQ(kinds.size(), 139u);
    int overlay = 0, open = 0, headless = 0, withForm = 0;
    for (auto kind : kinds) {
        EXPECT_EQ(fromRawValue<K>(rawValue(kind)), kind);
        // There is no default branch: a style outside these three would be counted nowhere, and 14
        // + 50 + 75 would no longer add up to the 139 kinds.
        switch (executionStyle(kind)) {
            case Style::overlayOrMiniUI:
                ++overlay;
                break;
            case Style::openUI:
                ++open;
                break;
            case Style::headlessFeature:
                ++headless;
                break;
        }
        // Everything a kind could need, so only the kinds without a form give none.
        const bool hasForm = VornSuiteCLIBridge::invocation(command(kind, 4242, "name", "payload")).has_value();
        withForm += hasForm;
        // The rule runs one way only. A kind with a form must be headless, but just 50 of the 75
        // headless kinds have one.
        if (hasForm) {
            EXPECT_TRUE(isHeadlessFeature(kind)) << rawValue(kind);
        }
    }
    EXPECT_EQ(overlay, 14);
    EXPECT_EQ(open, 50);
    EXPECT_EQ(headless, 75);
    EXPECT_EQ(withForm, 50);
    EXPECT_EQ(rawValue(kinds[138]), "zubrikOpenToday");
    EXPECT_FALSE(fromRawValue<K>("BrevikThawAll"));
}

// A usable PID wins over a name: 77 with "node" gives "kill-tree 77", while 0 falls back to
// "node". Freezing is stricter, so PID 1 gives no form even with a name. The top-up payload is
// trimmed and read in any case: "  Enabled " means on, "0" off, and "maybe" or no payload toggle.
TEST(VornSuiteCommandKind, CommandLineForms) {
    struct Case {
        VornSuiteCommandEnvelope envelope;
        // Empty where a required part is missing, such as a blank prompt for dravikAskPrompt.
        // Other kinds have a fallback: a blank holvinToggleTLS payload becomes "all", and
        // nolboSaveURL without a URL uses the clipboard and drops the title.
        std::optional<Args> arguments;
    };
    // The query cases take file and SQL from a JSON payload, from "file::sql", or from the target
    // name and the payload. {"path": ""} supplies neither part, so its whole text is passed on as
    // the query. Without any file there is no invocation.
    const Case cases[] = {
        {command(K::brevikFreezePID, 1234, "worker"), Args{"freeze", "1234", "--json", "--name", "worker"}},
        {command(K::brevikFreezePID, 1, "worker"), std::nullopt},
        {command(K::brevikFreezePID), std::nullopt},
        {command(K::skarnProcessTree, 0, "node"), Args{"kill-tree", "node", "--json"}},
        {command(K::skarnProcessTree, 77, "node"), Args{"kill-tree", "77", "--json"}},
        {command(K::gantreeToggleTopUp, {}, {}, "  Enabled "), Args{"topup", "on", "--json"}},
        {command(K::gantreeToggleTopUp, {}, {}, "0"), Args{"topup", "off", "--json"}},
        {command(K::gantreeToggleTopUp, {}, {}, "maybe"), Args{"topup", "toggle", "--json"}},
        {command(K::gantreeToggleTopUp), Args{"topup", "toggle", "--json"}},
        {command(K::grellRunQuery, {}, {}, R"({"file": "/tmp/a.db", "query": "  select 1 "})"),
         Args{"query", "/tmp/a.db", "select 1", "--json"}},
        {command(K::lobbrinRunSQL, {}, {}, "/tmp/b.sqlite::select 2"),
         Args{"sql", "/tmp/b.sqlite", "select 2", "--json"}},
        {command(K::grellRunQuery, {}, "/tmp/c.db", "select 3"), Args{"query", "/tmp/c.db", "select 3", "--json"}},
        {command(K::grellRunQuery, {}, {}, "select 3"), std::nullopt},
        {command(K::grellRunQuery, {}, "/tmp/d.db", R"({"path": ""})"),
         Args{"query", "/tmp/d.db", R"({"path": ""})", "--json"}},
        {command(K::dravikAskPrompt, {}, {}, "   "), std::nullopt},
        {command(K::holvinToggleTLS, {}, {}, "   "), Args{"secure", "all"}},
        {command(K::stibbCreateSnapshot, {}, "vm1", "nightly"), Args{"snapshot", "vm1", "nightly"}},
        {command(K::stibbCreateSnapshot, {}, {}, "nightly"), Args{"snapshot", "nightly"}},
        {command(K::nolboSaveURL, {}, "Title"), Args{"save", "--clipboard", "--json"}},
        {command(K::nolboSaveURL, {}, "Title", "https://a.example"),
         Args{"save", "https://a.example", "--json", "--title", "Title"}},
        {command(K::liskerQuickSearch, {}, "n", "p"), Args{"search", "p", "--limit", "25", "--json"}},
        {command(K::ruvanBlockProcess, {}, "n", "p"), Args{"block", "n", "--json"}},
        {command(K::urbekRunWorkflow), Args{"run", "--json"}},
        {command(K::trellingRunPlan), Args{"run", "--all"}},
        {command(K::quorrinScanSnapshots), Args{"snapshots", "/", "--json"}},
        {command(K::zubrikOpenToday, {}, "n", "p"), std::nullopt},
        {command(K::ostrikNextTrack), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(argumentsOf(c.envelope), c.arguments)
            << rawValue(c.envelope.kind) << " " << c.envelope.payload.value_or("-");

    // The kind decides whose tool runs, whatever the target says.
    EXPECT_EQ(VornSuiteCLIBridge::invocation(command(K::brevikThawAll, {}, {}, {}, VornSuiteApp::zubrik))->targetApp,
              VornSuiteApp::brevik);
}

TEST(VornSuiteCommandEnvelope, JSONFormKeepsWholeSecondsAndLeavesOutAbsentOptions) {
    // The null targetName and the absent payload both read as no value, and the unknown key
    // "extra" does not make the reader refuse.
    const auto text = R"({"id": "6F9619FF-8B86-D011-B42D-00CF4FC964FF", "timestamp": "2025-01-31T08:15:00Z",
                          "sourceApp": "VornKavo", "targetApp": "Brevik", "kind": "brevikFreezePID",
                          "targetPID": 1234, "targetName": null, "extra": true})";
    auto envelope = VornSuiteCommandEnvelope::fromJSON(nlohmann::json::parse(text));
    ASSERT_TRUE(envelope) << envelope.error().message;
    EXPECT_EQ(envelope->targetApp, VornSuiteApp::brevik);
    EXPECT_EQ(envelope->targetPID, 1234);
    EXPECT_FALSE(envelope->targetName);
    const auto written = envelope->toJSON();
    EXPECT_EQ(written["timestamp"], "2025-01-31T08:15:00Z");
    EXPECT_EQ(written["id"], "6F9619FF-8B86-D011-B42D-00CF4FC964FF");
    EXPECT_FALSE(written.contains("payload"));
    EXPECT_FALSE(written.contains("targetName"));
    EXPECT_EQ(VornSuiteCommandEnvelope::fromJSON(written), envelope);

    // Parses the text afresh on each call, so damages don't add up, and returns true when the
    // reader refuses the result.
    auto broken = [&](const char* key, nlohmann::json value) {
        auto j = nlohmann::json::parse(text);
        if (value.is_discarded())
            j.erase(key);
        else
            j[key] = value;
        return !VornSuiteCommandEnvelope::fromJSON(j);
    };
    // A discarded value marks a key for removal, which keeps null free to be a real value.
    const auto missing = nlohmann::json(nlohmann::json::value_t::discarded);
    for (const char* key : {"id", "timestamp", "sourceApp", "targetApp", "kind"})
        EXPECT_TRUE(broken(key, missing)) << key;
    EXPECT_TRUE(broken("timestamp", "2025-01-31T08:15:00.5Z"));
    EXPECT_TRUE(broken("targetApp", "brevik"));
    EXPECT_TRUE(broken("kind", "brevikFreezePid"));
    // This is 2 to the 32nd, which would turn into 0 if cut to 32 bits, so the reader has to check
    // the range before converting.
    EXPECT_TRUE(broken("targetPID", 4294967296LL));
    EXPECT_TRUE(broken("targetName", 3));
}

}  // namespace
