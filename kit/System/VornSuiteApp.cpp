/*
 * Maps each suite app to its fixed texts and back. The enum value is the index into one constant
 * table, and the bus stem, the bundle identifier and the JSON form are all derived from the raw
 * value found there. Lookups from text walk the cases in order and compare raw values, so a text
 * that matches none gives no app.
 */
#include "kit/System/VornSuiteApp.hpp"

#include <nlohmann/json.hpp>

namespace vorn {
namespace {

struct SuiteAppFacts {
    std::string_view rawValue;
    std::string_view symbolName;
};

// Row order must equal the enum's declaration order: brevik has value 1 and reads row 1. A swapped
// row would silently give two apps each other's identity, and a missing row would leave the last
// one with empty texts.
constexpr std::array<SuiteAppFacts, vornSuiteAppCount> facts{{
    {"Skarn", "xmark.octagon.fill"},
    {"Brevik", "memorychip.fill"},
    {"Tandro", "waveform.path.ecg"},
    {"Welmo", "antenna.radiowaves.left.and.right"},
    {"Prislo", "sparkles"},
    {"Dorval", "cup.and.saucer.fill"},
    {"Kestrin", "timer"},
    {"Zubrik", "checklist.checked"},
    {"Heppa", "paperplane.fill"},
    {"Yorlo", "arrow.left.arrow.right.circle.fill"},
    {"Quassin", "arrow.down.circle.fill"},
    {"Fennick", "arrow.down.to.line.circle.fill"},
    {"Rilvo", "camera.aperture"},
    {"Gantree", "bolt.batteryblock.fill"},
    {"Ebbrin", "rectangle.topthird.inset.filled"},
    {"Corrow", "slider.horizontal.2.square.on.square"},
    {"Sellan", "waveform.and.mic"},
    {"Marrik", "play.rectangle.on.rectangle.fill"},
    {"Tolvane", "network.badge.shield.half.filled"},
    {"Ashko", "terminal.fill"},
    {"Brundo", "shield.lefthalf.filled"},
    {"Pavrel", "lock.shield.fill"},
    {"Urbek", "point.3.connected.trianglepath.dotted"},
    {"Lisker", "magnifyingglass.circle.fill"},
    {"Nolbo", "book.pages.fill"},
    {"Jastro", "waveform.path"},
    {"Heldra", "scribble.variable"},
    {"Vantrel", "ruler.fill"},
    {"Ostrik", "music.note.list"},
    {"Tesmo", "iphone.and.arrow.forward"},
    {"Calvo", "slider.horizontal.3"},
    {"Dravik", "brain.head.profile"},
    {"Pimmet", "envelope.badge.shield.half.filled.fill"},
    {"Grell", "cylinder.split.1x2.fill"},
    {"Holvin", "server.rack"},
    {"Yennic", "key.viewfinder"},
    {"Barrowel", "shippingbox.fill"},
    {"Fosk", "arrow.triangle.branch"},
    {"Kumbro", "externaldrive.fill.badge.checkmark"},
    {"Lobbrin", "tablecells.fill"},
    {"Ruvan", "checkerboard.shield"},
    {"Stibb", "desktopcomputer.and.macbook"},
    {"Warrel", "camera.filters"},
    {"Dolvek", "iphone.gen3.radiowaves.left.and.right"},
    {"Quorrin", "externaldrive.badge.timemachine"},
    {"Nabbot", "stethoscope"},
    {"Gisk", "checkmark.shield.fill"},
    {"Mordle", "folder.fill.badge.gearshape"},
    {"Trelling", "externaldrive.badge.checkmark"},
    {"VornKavo", "bubble.left.and.bubble.right.fill"},
}};

// There is no range check, so the value must be a declared case.
const SuiteAppFacts& factsOf(VornSuiteApp app) { return facts[static_cast<std::size_t>(app)]; }

std::array<VornSuiteApp, vornSuiteAppCount> makeAllCases() {
    std::array<VornSuiteApp, vornSuiteAppCount> all{};
    // The cast relies on the enumerators running from 0 without gaps or explicit values.
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<VornSuiteApp>(i);
    return all;
}

}  // namespace

const std::array<VornSuiteApp, vornSuiteAppCount>& allSuiteApps() {
    // Built once, on the first call; the returned reference stays valid until the program ends.
    static const auto all = makeAllCases();
    return all;
}

std::string_view rawValue(VornSuiteApp app) { return factsOf(app).rawValue; }

std::optional<VornSuiteApp> suiteAppFromRawValue(std::string_view text) {
    // The comparison is exact: "Brevik" is found, "brevik" is not.
    for (auto app : allSuiteApps())
        if (rawValue(app) == text) return app;
    return std::nullopt;
}

std::string busStem(VornSuiteApp app) {
    // Raw values are ASCII letters by construction, so ASCII lower-casing is the full mapping.
    std::string stem(rawValue(app));
    // "VornKavo" becomes "vornkavo", which bundleIdentifier turns into "com.quillmere.vornkavo".
    for (auto& ch : stem)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return stem;
}

std::string bundleIdentifier(VornSuiteApp app) { return "com.quillmere." + busStem(app); }

std::string_view symbolName(VornSuiteApp app) { return factsOf(app).symbolName; }

nlohmann::json suiteAppToJSON(VornSuiteApp app) { return std::string(rawValue(app)); }

std::optional<VornSuiteApp> suiteAppFromJSON(const nlohmann::json& value) {
    // The type is tested first because get_ref throws on a value that is not a string.
    if (!value.is_string()) return std::nullopt;
    return suiteAppFromRawValue(value.get_ref<const std::string&>());
}

}  // namespace vorn
