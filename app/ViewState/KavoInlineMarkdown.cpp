/*
 * Turns one string of Markdown into a flat list of styled text runs. `parse` hands the text to a
 * `Reader`, whose `read` walks it from left to right and passes a marker to its handler; the
 * handler takes the position and returns the one where reading resumes. Link text and emphasised
 * text go back through `read` with an extended style, so nesting is recursion while the output
 * stays flat and in text order. A marker that finds no partner is emitted as ordinary text. The
 * free functions above the class only judge text and emit nothing.
 */
#include "app/ViewState/KavoInlineMarkdown.hpp"

#include <algorithm>
#include <cctype>

namespace vorn {
namespace {

using Span = KavoInlineMarkdown::Span;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// The cast matters: `std::isalnum` and `std::ispunct` are undefined for negative values, which
// bytes of 0x80 and above become where `char` is signed.
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool isPunctuation(char c) { return std::ispunct(static_cast<unsigned char>(c)) != 0; }

bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiAlnum(char c) { return isAsciiAlpha(c) || (c >= '0' && c <= '9'); }

// CommonMark's URI autolink: a scheme of 2 to 32 characters, a colon, and no space, control or angle bracket.
bool isAutolinkURI(std::string_view text) {
    const auto colon = text.find(':');
    // The position of the colon is the scheme's length, so "mailto:x" has 6 and passes while "c:x"
    // has 1 and fails. The lower bound also guarantees that `text[0]` exists.
    if (colon == std::string_view::npos || colon < 2 || colon > 32 || !isAsciiAlpha(text[0])) return false;
    for (const char c : text.substr(1, colon - 1))
        if (!isAsciiAlnum(c) && c != '+' && c != '.' && c != '-') return false;
    for (const char c : text.substr(colon + 1)) {
        // As unsigned, the bytes of non-ASCII characters lie above 0x20 and pass; as negative
        // `char` values they would be taken for controls.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f || c == '<' || c == '>') return false;
    }
    return true;
}

// CommonMark's e-mail autolink: the characters it allows before the "@", and host labels of letters,
// digits and inner hyphens after it.
bool isAutolinkEmail(std::string_view text) {
    constexpr std::string_view localExtras = ".!#$%&'*+/=?^_`{|}~-";
    const auto at = text.find('@');
    if (at == 0 || at == std::string_view::npos) return false;
    for (const char c : text.substr(0, at))
        if (!isAsciiAlnum(c) && localExtras.find(c) == std::string_view::npos) return false;
    // A second "@" lands in the host, where the label check refuses it.
    auto host = text.substr(at + 1);
    while (true) {
        const auto dot = host.find('.');
        // For the last label `dot` is npos and `substr` takes all that remains. The empty test
        // comes before `front()` and `back()`, which need a character, and refuses "a@", "a@b..c"
        // and "a@b.".
        const auto label = host.substr(0, dot);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (const char c : label)
            if (!isAsciiAlnum(c) && c != '-') return false;
        if (dot == std::string_view::npos) return true;
        host.remove_prefix(dot + 1);
    }
}

// Only `text` is lower-cased, so `prefix` must be given in lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// The end of a bare web address that starts at `at`, or 0 (GitHub's extended autolinks): it follows the
// start, white space or an opening mark, runs to white space or "<", and leaves the sentence's closing
// punctuation and a closing parenthesis it did not open outside.
std::size_t bareAddressEnd(std::string_view text, std::size_t at) {
    constexpr std::string_view openers = "*_~(\"'";
    if (at > 0 && !isSpace(text[at - 1]) && openers.find(text[at - 1]) == std::string_view::npos) return 0;
    const auto rest = text.substr(at);
    const std::size_t scheme = startsWithIgnoringCase(rest, "https://")  ? 8
                               : startsWithIgnoringCase(rest, "http://") ? 7
                                                                         : 0;
    if (scheme == 0 || scheme >= rest.size() || !isAsciiAlnum(rest[scheme])) return 0;
    std::size_t end = scheme;
    while (end < rest.size() && !isSpace(rest[end]) && rest[end] != '<') ++end;
    constexpr std::string_view trailing = "?!.,:;*_~\"'";
    while (end > scheme) {
        const char last = rest[end - 1];
        const auto part = rest.substr(0, end);
        const bool unopened =
            last == ')' && std::count(part.begin(), part.end(), ')') > std::count(part.begin(), part.end(), '(');
        if (trailing.find(last) == std::string_view::npos && !unopened) break;
        --end;
    }
    return end > scheme ? at + end : 0;
}

std::size_t runLength(std::string_view text, std::size_t at, char marker) {
    std::size_t end = at;
    while (end < text.size() && text[end] == marker) ++end;
    return end - at;
}

class Reader {
public:
    // Keeps a reference, so the vector must outlive the reader; nested reads append to the same
    // one.
    explicit Reader(std::vector<Span>& out) : out_(out) {}

    void read(std::string_view text, Span style) {
        std::size_t i = 0;
        // Each branch moves `i` forward by at least one byte, which is what ends the loop. The
        // escape is tested first so that an escaped marker reaches no handler from here; a
        // backslash before a letter or at the end falls through and stays literal.
        while (i < text.size()) {
            const char c = text[i];
            if (c == '\\' && i + 1 < text.size() && isPunctuation(text[i + 1])) {
                emit(std::string(1, text[i + 1]), style);
                i += 2;
            } else if (c == '`') {
                i = codeSpan(text, i, style);
            } else if (c == '[') {
                i = link(text, i, style);
            } else if (c == '<') {
                i = autolink(text, i, style);
            } else if (c == '*' || c == '_') {
                i = emphasis(text, i, style);
            } else if (auto end = bareAddressEnd(text, i)) {
                Span linked = style;
                linked.link = std::string(text.substr(i, end - i));
                emit(*linked.link, linked);
                i = end;
            } else {
                // Goes out byte by byte; `emit` joins equal styles, so the bytes of a multi-byte
                // character end up together again in one run.
                emit(std::string(1, c), style);
                ++i;
            }
        }
    }

private:
    std::size_t codeSpan(std::string_view text, std::size_t at, const Span& style) {
        const auto n = runLength(text, at, '`');
        // Only a run of exactly the opening length closes. In "``a`b``" the single backtick is
        // passed over and the content is "a`b". The content is emitted without another `read`, so
        // markers inside it stay literal.
        for (auto close = text.find('`', at + n); close != std::string_view::npos; close = text.find('`', close)) {
            const auto closing = runLength(text, close, '`');
            if (closing == n) {
                auto content = text.substr(at + n, close - at - n);
                // One space is dropped from each end, which lets "`` `x` ``" show "`x`". The size
                // test keeps a lone space from being counted as both ends.
                if (content.size() >= 2 && content.front() == ' ' && content.back() == ' ')
                    content = content.substr(1, content.size() - 2);
                Span code = style;
                code.code = true;
                emit(std::string(content), code);
                return close + n;
            }
            close += closing;
        }
        // The whole run goes out at once; emitting one backtick would let the rest be tried as a
        // shorter opener.
        emit(std::string(text.substr(at, n)), style);
        return at + n;
    }

    std::size_t link(std::string_view text, std::size_t at, const Span& style) {
        const auto closeBracket = text.find(']', at + 1);
        if (closeBracket != std::string_view::npos && closeBracket + 1 < text.size() && text[closeBracket + 1] == '(') {
            const auto closeParen = text.find(')', closeBracket + 2);
            if (closeParen != std::string_view::npos) {
                const auto destination = text.substr(closeBracket + 2, closeParen - closeBracket - 2);
                // A destination that is empty or holds white space or angle brackets makes no
                // link. Then only "[" is emitted and reading resumes right after it, so markup
                // between the brackets is still styled.
                const bool plain =
                    !destination.empty() && destination.find_first_of(" \t\n<>") == std::string_view::npos;
                if (plain && closeBracket > at + 1) {
                    Span linked = style;
                    linked.link = std::string(destination);
                    read(text.substr(at + 1, closeBracket - at - 1), linked);
                    return closeParen + 1;
                }
            }
        }
        emit("[", style);
        return at + 1;
    }

    // The address shows as written; an e-mail address links to its mailto: URI.
    std::size_t autolink(std::string_view text, std::size_t at, const Span& style) {
        const auto close = text.find('>', at + 1);
        if (close != std::string_view::npos) {
            const auto address = text.substr(at + 1, close - at - 1);
            std::optional<std::string> destination;
            if (isAutolinkURI(address))
                destination = std::string(address);
            else if (isAutolinkEmail(address))
                destination = "mailto:" + std::string(address);
            if (destination) {
                Span linked = style;
                linked.link = std::move(destination);
                emit(std::string(address), linked);
                return close + 1;
            }
        }
        emit("<", style);
        return at + 1;
    }

    // A run of one to three markers opens only before a non-space character and closes at the
    // same run after one; underscores never open or close inside a word.
    std::size_t emphasis(std::string_view text, std::size_t at, const Span& style) {
        const char marker = text[at];
        const auto n = runLength(text, at, marker);
        const auto start = at + n;
        const bool opens = n <= 3 && start < text.size() && !isSpace(text[start]) &&
                           (marker == '*' || at == 0 || !isWordChar(text[at - 1]));
        if (opens) {
            // Starting at `start + 1` leaves at least one character of content, so `text[close -
            // 1]` is never part of the opening run.
            for (auto close = text.find(marker, start + 1); close != std::string_view::npos;) {
                const auto closing = runLength(text, close, marker);
                const auto after = close + closing;
                const bool closes = closing == n && !isSpace(text[close - 1]) &&
                                    (marker == '*' || after >= text.size() || !isWordChar(text[after]));
                if (closes) {
                    Span styled = style;
                    // One marker gives emphasis, two strong, three both, added to what the outer
                    // style already has. In "**a *b* c**" the single markers do not match the
                    // length of 2 and are skipped, then the nested read makes "b" both strong and
                    // emphasised.
                    styled.strong = style.strong || n >= 2;
                    styled.emphasis = style.emphasis || n != 2;
                    read(text.substr(start, close - start), styled);
                    return after;
                }
                close = text.find(marker, after);
            }
        }
        emit(std::string(text.substr(at, n)), style);
        return at + n;
    }

    void emit(std::string text, const Span& style) {
        if (!out_.empty()) {
            auto& last = out_.back();
            // The link is part of the comparison, so text with different destinations stays in
            // separate runs.
            if (last.sameStyle(style)) {
                last.text += text;
                return;
            }
        }
        Span span = style;
        span.text = std::move(text);
        out_.push_back(std::move(span));
    }

    std::vector<Span>& out_;
};

}  // namespace

std::vector<Span> KavoInlineMarkdown::parse(std::string_view text) {
    std::vector<Span> spans;
    Reader(spans).read(text, {});
    return spans;
}

}  // namespace vorn
