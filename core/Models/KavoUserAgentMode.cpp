/*
 * Picks the user-agent string for a service and checks a custom one against the grammar of the
 * header. The check moves a reader over the text: one product first, then products or comments
 * with optional blanks before them, until nothing is left. A custom value is trimmed beforehand,
 * because blanks at either end would fail the check.
 */
#include "core/Models/KavoUserAgentMode.hpp"

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {

namespace {

// The characters of an HTTP token. The slash is not among them, since it parts a product's name
// from its version.
bool isTokenCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isVisibleOrBlank(char c) { return isBlank(c) || (c > ' ' && c < '\x7f'); }

// Reads a User-Agent value item by item from its front; each read is false on text that is not such an item.
class UserAgentReader {
public:
    explicit UserAgentReader(std::string_view text) : rest_(text) {}

    bool atEnd() const { return rest_.empty(); }
    bool atComment() const { return !rest_.empty() && rest_.front() == '('; }
    void skipBlanks() {
        while (!rest_.empty() && isBlank(rest_.front())) rest_.remove_prefix(1);
    }

    // name or name/version
    bool product() {
        // "Mozilla/5.0" is read as token, slash, token. "Mozilla" alone passes, but "Mozilla/"
        // fails because a slash demands a version.
        if (!token()) return false;
        if (rest_.empty() || rest_.front() != '/') return true;
        rest_.remove_prefix(1);
        return token();
    }

    // "(" text ")", with nested comments and backslash escapes
    bool comment() {
        // Counts open parentheses: "(a(b)c)" goes 1, 2, 1, 0 and ends at the last one. The caller
        // must check atComment() first, so that the depth is 1 before a ")" can lower it.
        int depth = 0;
        while (!rest_.empty()) {
            const char c = rest_.front();
            rest_.remove_prefix(1);
            if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (--depth == 0) return true;
            } else if (c == '\\') {
                // The escaped character is consumed here, so "\)" does not lower the depth. A
                // backslash with nothing after it fails.
                if (rest_.empty() || !isVisibleOrBlank(rest_.front())) return false;
                rest_.remove_prefix(1);
            } else if (!isVisibleOrBlank(c)) {
                return false;
            }
        }
        return false;
    }

private:
    bool token() {
        std::size_t length = 0;
        while (length < rest_.size() && isTokenCharacter(rest_[length])) ++length;
        rest_.remove_prefix(length);
        return length > 0;
    }

    std::string_view rest_;
};

}  // namespace

bool isValidUserAgent(std::string_view text) {
    UserAgentReader reader(text);
    if (!reader.product()) return false;
    while (!reader.atEnd()) {
        reader.skipBlanks();
        // Each pass consumes an item or returns, so the loop ends. Trailing blanks fail here, as
        // no product follows them.
        if (!(reader.atComment() ? reader.comment() : reader.product())) return false;
    }
    return true;
}

std::string resolvedUserAgent(KavoUserAgentMode mode, const std::optional<std::string>& customValue) {
    switch (mode) {
        case KavoUserAgentMode::chromeDesktop:
            return std::string(defaultChromeUserAgent);
        case KavoUserAgentMode::custom:
            if (customValue) {
                const auto text = UnicodeText::trimmed(*customValue);
                if (isValidUserAgent(text)) return std::string(text);
            }
            break;
        case KavoUserAgentMode::safariDesktop:
            break;
    }
    return std::string(defaultSafariUserAgent);
}

}  // namespace vorn
