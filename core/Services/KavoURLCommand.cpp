/*
 * Turns a link into a command in two stages: GLib splits the address into host, first path segment
 * and query items, then the host picks the command and the rest fills in its payload. A link with
 * the right scheme always yields a command, because whatever isn't recognised falls back to
 * opening the hub.
 */
#include "core/Services/KavoURLCommand.hpp"

#include "kit/Utilities/UnicodeText.hpp"

#include <glib.h>

#include <memory>
#include <utility>
#include <vector>

namespace vorn {
namespace {

struct LinkParts {
    std::string host;  // lower case
    // The first path segment that isn't empty, decoded; later segments are ignored.
    std::optional<std::string> pathArgument;
    std::vector<std::pair<std::string, std::optional<std::string>>> queryItems;
};

// GLib returns null for a malformed escape or an encoded zero byte, and the text is then kept as
// it was written. A "+" stays a plus sign.
std::string percentDecoded(std::string_view text) {
    std::unique_ptr<char, decltype(&g_free)> decoded(
        g_uri_unescape_segment(text.data(), text.data() + text.size(), nullptr), &g_free);
    return decoded ? std::string(decoded.get()) : std::string(text);
}

// Keeps empty parts: "/a" gives "" and "a", and an empty text gives one empty part. The parts are
// views into the text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = std::min(text.find(separator, start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

LinkParts partsOf(std::string_view url) {
    LinkParts parts;
    // Path and query stay encoded until they are split, so an escaped separator remains part of
    // its value: "service/a%2Fb" gives the argument "a/b", not "a".
    GUri* uri = g_uri_parse(std::string(url).c_str(),
                            static_cast<GUriFlags>(G_URI_FLAGS_PARSE_RELAXED | G_URI_FLAGS_ENCODED_PATH |
                                                   G_URI_FLAGS_ENCODED_QUERY | G_URI_FLAGS_NON_DNS),
                            nullptr);
    // An address that can't be parsed leaves the host empty, which ends in opening the hub.
    if (!uri) return parts;
    if (const char* host = g_uri_get_host(uri)) parts.host = UnicodeText::lowercased(host);
    for (const auto segment : split(g_uri_get_path(uri), '/')) {
        if (segment.empty()) continue;
        parts.pathArgument = percentDecoded(segment);
        break;
    }
    if (const char* query = g_uri_get_query(uri)) {
        for (const auto item : split(query, '&')) {
            const auto equals = item.find('=');
            // An item without "=" has no value, while "name=" has an empty one.
            if (equals == std::string_view::npos) {
                parts.queryItems.emplace_back(percentDecoded(item), std::nullopt);
            } else {
                parts.queryItems.emplace_back(percentDecoded(item.substr(0, equals)),
                                              percentDecoded(item.substr(equals + 1)));
            }
        }
    }
    // The path and query views point into the parsed address, so it is released only after
    // everything has been copied out.
    g_uri_unref(uri);
    return parts;
}

// The value of the first item whose lower-cased name is `key`; later items never count.
std::optional<std::string> queryValue(const LinkParts& parts, std::string_view key) {
    for (const auto& [name, value] : parts.queryItems) {
        if (UnicodeText::lowercased(name) == key) return value;
    }
    return std::nullopt;
}

// An unknown word gives nothing, just like a missing one, and the command then toggles.
std::optional<bool> doNotDisturbWord(const std::optional<std::string>& word) {
    if (!word) return std::nullopt;
    const std::string lower = UnicodeText::lowercased(*word);
    if (lower == "on" || lower == "true" || lower == "1") return true;
    if (lower == "off" || lower == "false" || lower == "0") return false;
    return std::nullopt;
}

}  // namespace

KavoURLCommand KavoURLCommand::selectService(std::string query) {
    KavoURLCommand command = of(Kind::selectService);
    command.query = std::move(query);
    return command;
}

KavoURLCommand KavoURLCommand::openAddCatalog(std::optional<std::string> templateID) {
    KavoURLCommand command = of(Kind::openAddCatalog);
    command.templateID = std::move(templateID);
    return command;
}

KavoURLCommand KavoURLCommand::toggleDoNotDisturb(std::optional<bool> enabled) {
    KavoURLCommand command = of(Kind::toggleDoNotDisturb);
    command.enabled = enabled;
    return command;
}

std::optional<KavoURLCommand> KavoURLCommand::parse(std::string_view url) {
    // The temporary string is gone after this statement; the result stays valid because GLib
    // interns it.
    const char* scheme = g_uri_peek_scheme(std::string(url).c_str());  // interned, lower case
    if (!scheme || std::string_view(scheme) != "vornkavo") return std::nullopt;

    const LinkParts parts = partsOf(url);
    const std::string& host = parts.host;
    if (host == "service" || host == "focus") {
        std::string query = parts.pathArgument.value_or("");
        // The path wins over "name", and "name" over "id". A "name" that is present but empty
        // still counts, so "service?name=&id=x" opens the hub.
        if (!parts.pathArgument) {
            if (auto name = queryValue(parts, "name")) {
                query = *name;
            } else if (auto id = queryValue(parts, "id")) {
                query = *id;
            }
        }
        return query.empty() ? openHub() : selectService(std::move(query));
    }
    // "add/slack" and "add?template=slack" give the same command; with neither form the catalog
    // opens without a template.
    if (host == "add") return openAddCatalog(parts.pathArgument ? parts.pathArgument : queryValue(parts, "template"));
    if (host == "sleep" || host == "hibernate" || host == "sleep-inactive") return sleepInactive();
    if (host == "dnd" || host == "mute-all") {
        return toggleDoNotDisturb(
            doNotDisturbWord(parts.pathArgument ? parts.pathArgument : queryValue(parts, "state")));
    }
    if (host == "feed" || host == "notifications") return toggleFeedDrawer();
    if (host == "lock") return lockPrivacy();
    return openHub();
}

}  // namespace vorn
