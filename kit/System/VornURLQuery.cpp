/*
 * Builds query strings from name and value pairs, with GLib doing the escaping.
 */
#include "kit/System/VornURLQuery.hpp"

#include <glib.h>

#include <memory>

namespace vorn {

std::string VornURLQuery::percentEncoded(std::string_view text, const char* allowed) {
    const std::string terminated(text);
    // FALSE has bytes beyond ASCII escaped too: "é" in UTF-8 becomes "%C3%A9".
    std::unique_ptr<char, decltype(&g_free)> escaped(g_uri_escape_string(terminated.c_str(), allowed, FALSE), &g_free);
    return escaped ? std::string(escaped.get()) : terminated;
}

std::string VornURLQuery::withItems(std::string address, const Items& items) {
    // Expects an address without a query. The items q="a b" and n="1" append "?q=a%20b&n=1"; no
    // items append nothing.
    char separator = '?';
    for (const auto& [name, value] : items) {
        address += separator;
        address += percentEncoded(name) + "=" + percentEncoded(value);
        separator = '&';
    }
    return address;
}

}  // namespace vorn
