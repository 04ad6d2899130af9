/*
 * Builds a filled-in sample of each record and passes it, with that record's reader, to a shared
 * check that writing and reading agree. The small functions at the top supply samples that appear
 * inside several larger records, so nesting is covered as well as the flat fields. Two adapters
 * give the readers one common shape, since some records take a name for their place and others do
 * not. No sample holds a zero, a false or an empty text, so a member left at such a default would
 * differ from what was written.
 */
#include "kit/Cloud/VornAIConfig.hpp"
#include "kit/Cloud/VornAIModelSyncMeta.hpp"
#include "kit/Cloud/VornAgentChatMessage.hpp"
#include "kit/Cloud/VornAppBudgetStatus.hpp"
#include "kit/Cloud/VornBudgetWarning.hpp"
#include "kit/Cloud/VornCreditAccountProfile.hpp"
#include "kit/Cloud/VornDeviceSignInStart.hpp"
#include "kit/Cloud/VornGatewayAIModelsResponse.hpp"
#include "kit/Localization/VornLocalizationPack.hpp"
#include "kit/System/BrevikLiveStatus.hpp"
#include "kit/System/CalvoLiveStatus.hpp"
#include "kit/System/KestrinLiveStatus.hpp"
#include "kit/System/OstrikLiveStatus.hpp"
#include "kit/System/SkarnLiveStatus.hpp"
#include "kit/System/TandroLiveStatus.hpp"
#include "kit/System/VornHotkeyDescriptor.hpp"
#include "kit/System/VornLiveActivityTile.hpp"
#include "kit/System/VornSuiteCommandEnvelope.hpp"
#include "kit/System/ZubrikLiveStatus.hpp"
#include "kit/Utilities/VornLogEntry.hpp"
#include "kit/Utilities/VornReleaseLogRecord.hpp"
#include "support/unit/JsonRecordAgreement.hpp"

#include <gtest/gtest.h>

#include <chrono>

using namespace vorn;
using namespace std::chrono_literals;
using nlohmann::json;
using vorn::test::expectReadAndWriteAgree;

namespace {

// Suite files hold whole seconds only.
const std::chrono::system_clock::time_point when = std::chrono::sys_days{std::chrono::March / 1 / 2026} + 10h + 15s;

// Wraps a reader that wants a name for error messages, so it can be passed as a function of the
// JSON value alone. The return type is deduced, which lets one template serve every record.
template <typename Record>
auto readAt(const json& value) {
    return Record::fromJSON(value, "record");
}

// The same adapter for records whose reader takes only the value. Which of the two a record needs
// depends on its fromJSON signature.
template <typename Record>
auto readAlone(const json& value) {
    return Record::fromJSON(value);
}

// The values are given by position, here and in the samples below, so they must follow the order
// of the record's members. Two neighbours of the same type can be swapped without a compile error.
VornAppBudgetStatus budget() { return {"vornkavo", 50.0, 900.0, 12.5, 300.25, 0.25, 0.33, true, true, 40.0}; }

VornBudgetWarning warning() { return {"daily", "critical", "vornkavo", "Daily cap reached"}; }

// The parse result is dereferenced unchecked, which relies on the literal being a well-formed
// UUID.
VornAgentStepRecord step() {
    return {*VornUUID::parse("A1B2C3D4-0000-4000-8000-000000000001"), "click", "Pressed Send", true, when};
}

// The x coordinate varies so that two rectangles in one record can be told apart.
VornScreenRect rect(double x) { return {x, 20.5, 640, 480}; }

// The shifts give 1048576 and 4194304. The Turkish texts carry letters outside ASCII, so the UTF-8
// bytes must survive the trip too.
BrevikOffloadLiveProgress offload() {
    return {when,
            true,
            true,
            2,
            5,
            0.4,
            "Freezing",
            "Donduruluyor",
            "Two apps",
            "İki uygulama",
            1 << 20,
            4 << 20,
            {"Mail", "Notes"},
            "warning"};
}

}  // namespace

TEST(JsonRecordAgreement, TheCloudRecordsReadWhatTheyWrite) {
    expectReadAndWriteAgree(VornAIConfig{VornAIProvider::openAI, "http://127.0.0.1:9/v1", "small"},
                            readAt<VornAIConfig>);
    expectReadAndWriteAgree(step(), readAt<VornAgentStepRecord>);
    // Two steps make the nested list longer than one element, so a reader that stopped after the
    // first would show.
    expectReadAndWriteAgree(VornAgentChatMessage{*VornUUID::parse("A1B2C3D4-0000-4000-8000-000000000002"),
                                                 VornAgentChatMessage::Role::assistant,
                                                 "Done",
                                                 {step(), step()},
                                                 true,
                                                 when},
                            readAt<VornAgentChatMessage>);
    expectReadAndWriteAgree(VornAIModelSyncMeta{"\"etag-1\"", "2026-03-01T10:00:00Z", "2026-03-01T11:00:00Z",
                                                "http://127.0.0.1:9/models.json", "7", VornAICatalogOrigin::remote},
                            readAlone<VornAIModelSyncMeta>);
    expectReadAndWriteAgree(warning(), readAt<VornBudgetWarning>);
    expectReadAndWriteAgree(budget(), readAt<VornAppBudgetStatus>);
    expectReadAndWriteAgree(VornDeviceSignInStart{"device", "ABCD-EFGH", "http://127.0.0.1:9/device",
                                                  "http://127.0.0.1:9/device?code=ABCD", 900, 5},
                            readAt<VornDeviceSignInStart>);
    // Checked alone first and then inside the response, so a fault in the provider itself fails in
    // both places and one in the list only in the second.
    const VornGatewayAIProvider provider{"openai", "OpenAI", "Hosted models", "up", 1.5, 0.02, {"small", "large"}};
    expectReadAndWriteAgree(provider, readAt<VornGatewayAIProvider>);
    expectReadAndWriteAgree(VornGatewayAIModelsResponse{250, {provider, provider}, {"fast", "smart"}},
                            readAt<VornGatewayAIModelsResponse>);
    // The element type of the vectors is deduced from the budgets and the warning in them. The
    // same budget appears in a list and as a single member, which covers both ways of nesting it.
    expectReadAndWriteAgree(VornCreditAccountProfile{"user-1", "ada@example.invalid", "Ada", 9'000'000, 1'000'000,
                                                     8'000'000, 250, true, "http://127.0.0.1:9/portal", 10.0,
                                                     std::vector{budget(), budget()}, budget(), std::vector{warning()}},
                            readAt<VornCreditAccountProfile>);
}

TEST(JsonRecordAgreement, TheSuiteRecordsReadWhatTheyWrite) {
    expectReadAndWriteAgree(VornHotkeyDescriptor{31, VornHotkeyDescriptor::cmdShiftFlag},
                            readAlone<VornHotkeyDescriptor>);
    expectReadAndWriteAgree(rect(10), readAt<VornScreenRect>);
    // 1.5 and 0.25f are exact in binary, so turning the float into JSON and back loses nothing.
    const CalvoAudioAppItem channel{"7", "com.example.player", "Player", true, true, 1.5, 0.25f};
    expectReadAndWriteAgree(channel, readAt<CalvoAudioAppItem>);
    expectReadAndWriteAgree(CalvoLiveStatus{when, 4242, 0.75, "Speakers", {channel, channel}},
                            readAlone<CalvoLiveStatus>);
    expectReadAndWriteAgree(offload(), readAt<BrevikOffloadLiveProgress>);
    // Puts the offload sample inside a larger record, along with lists of texts and of numbers.
    // Several neighbouring counters share a value, so count positions with care when a member is
    // added.
    expectReadAndWriteAgree(
        BrevikLiveStatus{when, 4242,  16, 8,   2,  50.5,  4, 1,   2,     true, "warn",     80,  1,        64,
                         32,   {"p"}, 1,  128, 16, {"s"}, 1, 256, {"r"}, 2,    {101, 102}, 512, offload()},
        readAlone<BrevikLiveStatus>);
    // The timestamp is a whole second, as the written form keeps no fraction.
    expectReadAndWriteAgree(OstrikLiveStatus{when, 4242, "Song", "Band", "Album", "Hi-Res", true, 30.5, 200.25, 0.5},
                            readAlone<OstrikLiveStatus>);
    expectReadAndWriteAgree(SkarnLiveStatus{when, 4242, 300, 2, 3, {"Mail"}, 1, {101}, "Deep work", 4096, 12},
                            readAlone<SkarnLiveStatus>);
    expectReadAndWriteAgree(
        TandroLiveStatus{when, 4242, 12.5, 7.5, 60.25, 1024, 55.5, 48.0, 50.0, 2400, 18.5, 90, "nominal", 97},
        readAlone<TandroLiveStatus>);
    // The two rectangles differ only in x, 1 against 2, which is enough to reveal a reader that
    // mixes them up.
    expectReadAndWriteAgree(
        ZubrikLiveStatus{when, 4242, 3, 4, 1, 2, 90, 420, "task-1", "Write", 45, rect(1), rect(2), true},
        readAlone<ZubrikLiveStatus>);
    expectReadAndWriteAgree(
        KestrinLiveStatus{when, 4242, true, true, "deep50", 600, 3000, "Ship", "task-1", "Write", "Launch",
                          true, 3,    9,    true, true,     80,  4,    6,      5400.5,   true},
        readAlone<KestrinLiveStatus>);
    // Holds two enums, the app and the tone, whose written names must be known to the reader as
    // well.
    expectReadAndWriteAgree(VornLiveActivityTile{VornSuiteApp::brevik, when, 4242, "Memory", "Bellek", "8 GB",
                                                 "2 swaps", 0.5, "memorychip", VornLiveActivityTile::Tone::warning, 3},
                            readAlone<VornLiveActivityTile>);
    // The last member is text that happens to be JSON. Its quotes have to be escaped on writing,
    // and it must come back as a string, not as a nested object.
    expectReadAndWriteAgree(
        VornSuiteCommandEnvelope{*VornUUID::parse("A1B2C3D4-0000-4000-8000-000000000003"), when, VornSuiteApp::tandro,
                                 VornSuiteApp::brevik, VornSuiteCommandKind::brevikBalancedOffload, 4242, "Mail",
                                 "{\"mode\":\"fast\"}"},
        readAlone<VornSuiteCommandEnvelope>);
}

TEST(JsonRecordAgreement, TheLogCatalogAndReleaseFilesReadWhatTheyWrite) {
    // Here the time is plain text, not a time point, so it is carried through without being
    // parsed. The slash in the message covers the escaping that the JSON writer applies.
    expectReadAndWriteAgree(
        VornLogEntry{"entry-1", "2026-03-01T10:00:15Z", VornLogLevel::warn, "store", "Saved /tmp", "2.1.0", "210"},
        readAlone<VornLogEntry>);
    // The Arabic text goes through both as values and beside the {0} placeholder, which must stay
    // untouched. The two maps are separate members, so their entries differ.
    expectReadAndWriteAgree(
        VornLocalizationPack{"ar", "العربية", "Arabic", true, {{"Open", "فتح"}}, {{"{0} unread", "{0} غير مقروءة"}}},
        readAlone<VornLocalizationPack>);
    // One map leads from a language to a title and the other from a language to a list of lines,
    // so the inner braces differ in depth. The old and new versions and build numbers differ as
    // well, so an exchanged pair would be noticed.
    expectReadAndWriteAgree(VornReleaseLogRecord{"2026-03-01T10:00:15Z",
                                                 "vornkavo",
                                                 "1.2.3",
                                                 "1.3.0",
                                                 120,
                                                 130,
                                                 "minor",
                                                 "Added",
                                                 "Split view",
                                                 {"Two pages side by side"},
                                                 {{"de", "Geteilte Ansicht"}},
                                                 {{"de", {"Zwei Seiten nebeneinander"}}},
                                                 "abc1234"},
                            readAlone<VornReleaseLogRecord>);
}
