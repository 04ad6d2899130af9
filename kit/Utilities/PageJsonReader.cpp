/*
 * Mends page JSON in two passes before parsing it: GLib replaces invalid UTF-8 bytes, then a scan
 * over the backslash escapes replaces surrogate halves that have no partner. Other syntax errors
 * are left alone, so parse still returns nothing for them.
 */
#include "kit/Utilities/PageJsonReader.hpp"

#include <glib.h>

namespace vorn {
namespace {

std::optional<unsigned> hexQuad(std::string_view s, std::size_t at) {
    if (at + 4 > s.size()) return std::nullopt;
    unsigned v = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const int d = g_ascii_xdigit_value(s[i]);
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<unsigned>(d);
    }
    return v;
}

bool isHigh(unsigned u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(unsigned u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Replaces escapes of unpaired surrogates; everything else is copied as it stands.
std::string repairSurrogateEscapes(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        if (s[i + 1] != 'u') {
            // Taking both characters together keeps an escaped backslash from lending its second
            // half to a following "ud800", which is then plain text.
            out.append(s.substr(i, 2));
            ++i;
            continue;
        }
        const auto unit = hexQuad(s, i + 2);
        if (!unit || (!isHigh(*unit) && !isLow(*unit))) {
            out.append(s.substr(i, 2));
            ++i;
            continue;
        }
        if (isHigh(*unit) && i + 11 < s.size() && s[i + 6] == '\\' && s[i + 7] == 'u') {
            const auto next = hexQuad(s, i + 8);
            if (next && isLow(*next)) {
                out.append(s.substr(i, 12));
                i += 11;
                continue;
            }
        }
        out += "\\ufffd";
        i += 5;
    }
    return out;
}

}  // namespace

std::string PageJsonReader::repaired(std::string_view text) {
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string utf8(valid);
    g_free(valid);
    return repairSurrogateEscapes(utf8);
}

std::optional<nlohmann::json> PageJsonReader::parse(std::string_view text) {
    auto json = nlohmann::json::parse(repaired(text), nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

}  // namespace vorn
