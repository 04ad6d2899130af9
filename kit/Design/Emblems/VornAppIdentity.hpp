#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "kit/Utilities/JsonFields.hpp"

namespace vorn {

// Every app of the maker's suite by one stable key, in a fixed order: productivity apps (0 to 27,
// this application last of them), media apps (28 to 44), system and network tools (45 to 77).
// The raw value is the case name in lower case. Names, colours and bundle identifiers belong to
// whoever attaches them to the key.
enum class VornAppIdentity {
    ferrocle,
    gorvane,
    pemdrel,
    solvik,
    trambel,
    hurnak,
    zentoro,
    mabbet,
    quinsel,
    ravlomen,
    lisker,
    urbek,
    pomvrey,
    tibbalt,
    frensle,
    ebbrin,
    kestrin,
    zubrik,
    dorval,
    corrow,
    hastrel,
    wendral,
    cazzik,
    dravik,
    pimmet,
    lobbrin,
    mordle,
    vornKavo,
    selmark,
    jorvane,
    rilvo,
    brassel,
    tenwick,
    marrik,
    olvasse,
    kradden,
    nolbo,
    calvo,
    ostrik,
    sellan,
    jastro,
    heldra,
    vantrel,
    warrel,
    yelkarn,
    prislo,
    brevik,
    tandro,
    skarn,
    gantree,
    fiskell,
    dunsterl,
    sprandel,
    harvenol,
    tesmo,
    yorlo,
    welmo,
    pavrel,
    tolvane,
    brundo,
    fennick,
    quassin,
    heppa,
    ashko,
    grell,
    holvin,
    yennic,
    barrowel,
    kumbro,
    fosk,
    ruvan,
    stibb,
    dolvek,
    quorrin,
    nabbot,
    gisk,
    trelling,
    movrand
};

template <>
struct EnumRawValues<VornAppIdentity> {
    static constexpr std::array<std::string_view, 78> names{
        "ferrocle", "gorvane", "pemdrel", "solvik",  "trambel",  "hurnak",  "zentoro",  "mabbet",   "quinsel",
        "ravlomen", "lisker",  "urbek",   "pomvrey", "tibbalt",  "frensle", "ebbrin",   "kestrin",  "zubrik",
        "dorval",   "corrow",  "hastrel", "wendral", "cazzik",   "dravik",  "pimmet",   "lobbrin",  "mordle",
        "vornkavo", "selmark", "jorvane", "rilvo",   "brassel",  "tenwick", "marrik",   "olvasse",  "kradden",
        "nolbo",    "calvo",   "ostrik",  "sellan",  "jastro",   "heldra",  "vantrel",  "warrel",   "yelkarn",
        "prislo",   "brevik",  "tandro",  "skarn",   "gantree",  "fiskell", "dunsterl", "sprandel", "harvenol",
        "tesmo",    "yorlo",   "welmo",   "pavrel",  "tolvane",  "brundo",  "fennick",  "quassin",  "heppa",
        "ashko",    "grell",   "holvin",  "yennic",  "barrowel", "kumbro",  "fosk",     "ruvan",    "stibb",
        "dolvek",   "quorrin", "nabbot",  "gisk",    "trelling", "movrand",
    };
};

// The agent browser sibling's second name.
inline constexpr VornAppIdentity vornAppIdentityPlinther = VornAppIdentity::sprandel;

struct VornAppIdentityLookup {
    // The suite app a bundle identifier, app name or process name stands for: its last dot-separated
    // piece, lower-cased, letters, marks and digits only, then a known alias or a raw value.
    static std::optional<VornAppIdentity> resolve(std::string_view name);
    // The suite app of this process: its application id, its display name, then its program name.
    static std::optional<VornAppIdentity> current();
};

nlohmann::json appIdentityToJSON(VornAppIdentity app);
// Only an exact raw value.
std::optional<VornAppIdentity> appIdentityFromJSON(const nlohmann::json& value);

}  // namespace vorn
