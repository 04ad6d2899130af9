/*
 * Turns the JSON a web page posts into one typed bridge message, or into nothing. The secret is
 * compared before the type is looked at, and the type then decides which fields are read. Texts
 * kept in a message are cut to fixed lengths, and the badge count is held to 0 ... 9999. A field
 * of the wrong JSON type reads as if it were missing.
 */
#include "core/Services/KavoBridgeMessageReader.hpp"

#include "kit/Utilities/PageJsonReader.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <cmath>

namespace vorn {
namespace {

using json = nlohmann::json;

// The page's limits, in UTF-16 code units, enforced again here: a frame can post directly.
constexpr std::size_t titleLimit = 300;
constexpr std::size_t urlLimit = 1000;
constexpr std::size_t notificationTitleLimit = 240;
constexpr std::size_t notificationBodyLimit = 600;
constexpr std::size_t notificationTagLimit = 120;
constexpr int maxBadgeCount = 9999;

// Cuts valid UTF-8 to at most `units` UTF-16 code units without splitting a character.
std::string cutToUtf16(const std::string& text, std::size_t units) {
    std::size_t used = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte alone gives the length of the character, which is why the text must be
        // valid UTF-8.
        const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Four-byte characters lie above U+FFFF and take two UTF-16 units. With a limit of 4, one
        // letter and two emoji of that kind keep 5 bytes: 1 + 2 units fit, 2 more would not.
        const std::size_t width = bytes == 4 ? 2 : 1;
        if (used + width > units) break;
        used += width;
        i += bytes;
    }
    return text.substr(0, i);
}

std::optional<std::string> text(const json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

bool flag(const json& body, const char* key) {
    const auto it = body.find(key);
    return it != body.end() && it->is_boolean() && it->get<bool>();
}

int badgeCount(const json& body) {
    const auto it = body.find("count");
    if (it == body.end()) return 0;
    // Must come before the integer test, which is also true for unsigned numbers. Read as int64_t,
    // a count above that type's maximum would turn negative and end as 0.
    if (it->is_number_unsigned()) {
        return static_cast<int>(std::min<std::uint64_t>(it->get<std::uint64_t>(), maxBadgeCount));
    }
    if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        return v <= 0 ? 0 : static_cast<int>(std::min<std::int64_t>(v, maxBadgeCount));
    }
    if (it->is_number_float()) {
        // 3.7 counts as 3 and 0.9 as 0. The limit is compared while the value is still a double,
        // because converting one beyond the range of int is undefined.
        const double v = std::trunc(it->get<double>());
        if (!(v > 0)) return 0;  // also NaN
        return v >= maxBadgeCount ? maxBadgeCount : static_cast<int>(v);
    }
    return 0;
}

KavoBridgeMessage readTitle(const json& body) {
    KavoBridgeTitleMessage m;
    m.title = cutToUtf16(text(body, "title").value_or(""), titleLimit);
    // An empty address still counts as sent; only a missing or non-text one leaves `url` absent.
    if (auto url = text(body, "url")) m.url = cutToUtf16(*url, urlLimit);
    return m;
}

std::optional<KavoBridgeMessage> readNotification(const json& body) {
    KavoBridgeNotificationMessage m;
    // The cut comes before the trim, so leading blanks use up part of the limit, and a blank left
    // at the end by the cut is removed.
    m.title = std::string(UnicodeText::trimmed(cutToUtf16(text(body, "title").value_or(""), notificationTitleLimit)));
    m.body = std::string(UnicodeText::trimmed(cutToUtf16(text(body, "body").value_or(""), notificationBodyLimit)));
    // Tested after trimming, so a notification made of blanks alone is dropped too.
    if (m.title.empty() && m.body.empty()) return std::nullopt;
    if (auto tag = text(body, "tag"); tag && !tag->empty()) m.tag = cutToUtf16(*tag, notificationTagLimit);
    m.silent = flag(body, "silent");
    return m;
}

}  // namespace

std::optional<KavoBridgeMessage> KavoBridgeMessageReader::read(std::string_view body, std::string_view secret) {
    const auto parsed = PageJsonReader::parse(body);
    if (!parsed) return std::nullopt;
    return readValue(*parsed, secret);
}

std::optional<KavoBridgeMessage> KavoBridgeMessageReader::readValue(const json& body, std::string_view secret) {
    // An empty expected secret refuses every message; otherwise a page sending an empty one would
    // match.
    if (!body.is_object() || secret.empty()) return std::nullopt;
    // Compared as optionals, so a missing or non-text secret is unequal to the expected one and
    // ends the read.
    if (text(body, "secret") != std::optional<std::string>(secret)) return std::nullopt;
    const auto type = text(body, "type");
    if (!type) return std::nullopt;
    if (*type == "title") return readTitle(body);
    if (*type == "appBadge") return KavoBridgeAppBadgeMessage{badgeCount(body), flag(body, "hasFlag")};
    if (*type == "audioState") return KavoBridgeAudioStateMessage{flag(body, "playing")};
    if (*type == "notification") return readNotification(body);
    if (*type == "firstPaint") return KavoBridgeFirstPaintMessage{};
    return std::nullopt;
}

}  // namespace vorn
