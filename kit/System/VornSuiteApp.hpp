#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace vorn {

// The apps of the maker's suite, this application last. The raw value, lower-cased, is the stem
// of every per-app name on the suite bus.
enum class VornSuiteApp {
    skarn,
    brevik,
    tandro,
    welmo,
    prislo,
    dorval,
    kestrin,
    zubrik,
    heppa,
    yorlo,
    quassin,
    fennick,
    rilvo,
    gantree,
    ebbrin,
    corrow,
    sellan,
    marrik,
    tolvane,
    ashko,
    brundo,
    pavrel,
    urbek,
    lisker,
    nolbo,
    jastro,
    heldra,
    vantrel,
    ostrik,
    tesmo,
    calvo,
    dravik,
    pimmet,
    grell,
    holvin,
    yennic,
    barrowel,
    fosk,
    kumbro,
    lobbrin,
    ruvan,
    stibb,
    warrel,
    dolvek,
    quorrin,
    nabbot,
    gisk,
    mordle,
    trelling,
    vornKavo
};

inline constexpr std::size_t vornSuiteAppCount = 50;

// The cases in declaration order.
const std::array<VornSuiteApp, vornSuiteAppCount>& allSuiteApps();

// "Brevik", "VornKavo": the app word, also the app's identity in lists and JSON.
std::string_view rawValue(VornSuiteApp app);
// The case whose raw value equals `text` exactly (letter case included).
std::optional<VornSuiteApp> suiteAppFromRawValue(std::string_view text);

// "com.quillmere." + the lower-cased raw value.
std::string bundleIdentifier(VornSuiteApp app);
// The lower-cased raw value that names the app's notifications and files.
std::string busStem(VornSuiteApp app);
// Name of the symbol image that stands for the app.
std::string_view symbolName(VornSuiteApp app);

// JSON form: the raw value as a string; reading accepts only an exact raw value.
nlohmann::json suiteAppToJSON(VornSuiteApp app);
std::optional<VornSuiteApp> suiteAppFromJSON(const nlohmann::json& value);

}  // namespace vorn
