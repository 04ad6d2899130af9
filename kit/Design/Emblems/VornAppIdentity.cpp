/*
 * Maps a free-form name to one of the suite's app keys, and a key to and from JSON. resolve cuts a
 * name down to a bare key and tries the aliases before the raw values; current feeds it the names
 * of this process in turn until one resolves. The JSON reader uses neither that reduction nor the
 * aliases.
 */
#include "kit/Design/Emblems/VornAppIdentity.hpp"

#include <gio/gio.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <utility>

#include <nlohmann/json.hpp>

#include "kit/System/VornProcessName.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

constexpr std::pair<std::string_view, VornAppIdentity> aliases[] = {
    {"plinther", VornAppIdentity::sprandel}, {"yoskel", VornAppIdentity::pemdrel},
    {"tullack", VornAppIdentity::pemdrel},   {"plerrow", VornAppIdentity::gorvane},
    {"mivrett", VornAppIdentity::ravlomen},
};

// Empty pieces are passed over, so "org.example.Tullack." gives "Tullack"; a name made only of
// dots comes back whole.
std::string_view lastPiece(std::string_view name) {
    std::string_view last;
    std::size_t start = 0;
    while (start <= name.size()) {
        const auto dot = name.find('.', start);
        const auto piece = name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (!piece.empty()) last = piece;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return last.empty() ? name : last;
}

// Letters, marks and numbers of any script.
std::string alphanumericsOnly(const std::string& text) {
    std::string out;
    for (std::int32_t i = 0, length = static_cast<std::int32_t>(text.size()); i < length;) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(text.data(), i, length, c);
        // Malformed bytes give a negative code point and are dropped; U8_NEXT has already moved i
        // on, so the loop still ends.
        if (c < 0) continue;
        const auto category = U_GET_GC_MASK(c);
        if (category & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) out.append(text, start, i - start);
    }
    return out;
}

}  // namespace

std::optional<VornAppIdentity> VornAppIdentityLookup::resolve(std::string_view name) {
    // For example "org.example.Yos-Kel" becomes "yoskel", which the alias table turns into
    // pemdrel.
    const auto key = alphanumericsOnly(UnicodeText::lowercased(lastPiece(name)));
    for (const auto& [alias, app] : aliases)
        if (key == alias) return app;
    return fromRawValue<VornAppIdentity>(key);
}

std::optional<VornAppIdentity> VornAppIdentityLookup::current() {
    std::vector<std::string> sources;
    // The GLib getters may return null, and a std::string must not be built from null, so an unset
    // name adds no source.
    if (GApplication* application = g_application_get_default())
        if (const char* id = g_application_get_application_id(application)) sources.emplace_back(id);
    if (const char* name = g_get_application_name()) sources.emplace_back(name);
    if (const char* program = g_get_prgname()) sources.emplace_back(program);
    sources.push_back(currentProcessName());
    for (const auto& source : sources)
        if (auto app = resolve(source)) return app;
    return std::nullopt;
}

nlohmann::json appIdentityToJSON(VornAppIdentity app) { return std::string(rawValue(app)); }

std::optional<VornAppIdentity> appIdentityFromJSON(const nlohmann::json& value) {
    // get_ptr gives null for a value that is not a string, where get would throw.
    const auto* text = value.get_ptr<const std::string*>();
    return text ? fromRawValue<VornAppIdentity>(*text) : std::nullopt;
}

}  // namespace vorn
