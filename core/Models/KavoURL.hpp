#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// A parsed absolute web address (GUri underneath): its scheme in lower case, its host as given
// (absent for addresses without an authority, such as mailto:), and its text form.
class KavoURL {
public:
    // Nothing when the text is no URL: no scheme, a bad %-escape, or a character that may not
    // stand in a URL (white space, control characters, quotes, angle brackets, braces, ...).
    static std::optional<KavoURL> parse(std::string_view text);
    // Accepts what a web engine hands over (unescaped characters in data: addresses and the like);
    // nothing only for text without a scheme.
    static std::optional<KavoURL> parseLenient(std::string_view text);

    const std::string& scheme() const { return scheme_; }
    const std::optional<std::string>& host() const { return host_; }
    const std::string& absoluteString() const { return absoluteString_; }

    bool operator==(const KavoURL&) const = default;

private:
    static std::optional<KavoURL> parseWithFlags(std::string_view text, int flags);

    std::string scheme_;
    std::optional<std::string> host_;
    std::string absoluteString_;
};

}  // namespace vorn
