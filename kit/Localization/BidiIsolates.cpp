#include "kit/Localization/BidiIsolates.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace vorn {
namespace {

struct CodePoint {
    std::size_t begin;
    std::size_t end;
    UChar32 value;
    UCharDirection direction;
};

std::vector<CodePoint> decode(std::string_view text) {
    std::vector<CodePoint> out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < length;) {
        const auto begin = static_cast<std::size_t>(at);
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        out.push_back({begin, static_cast<std::size_t>(at), c, c < 0 ? U_OTHER_NEUTRAL : u_charDirection(c)});
    }
    return out;
}

bool opensIsolate(UCharDirection d) {
    return d == U_FIRST_STRONG_ISOLATE || d == U_LEFT_TO_RIGHT_ISOLATE || d == U_RIGHT_TO_LEFT_ISOLATE;
}

// What a Latin run cannot cross: right-to-left letters and digits, line and paragraph breaks, and
// isolates and embeddings of its own.
bool endsSegment(UCharDirection d) {
    switch (d) {
        case U_RIGHT_TO_LEFT:
        case U_RIGHT_TO_LEFT_ARABIC:
        case U_ARABIC_NUMBER:
        case U_BLOCK_SEPARATOR:
        case U_SEGMENT_SEPARATOR:
        case U_LEFT_TO_RIGHT_EMBEDDING:
        case U_LEFT_TO_RIGHT_OVERRIDE:
        case U_RIGHT_TO_LEFT_EMBEDDING:
        case U_RIGHT_TO_LEFT_OVERRIDE:
        case U_POP_DIRECTIONAL_FORMAT:
        case U_FIRST_STRONG_ISOLATE:
        case U_LEFT_TO_RIGHT_ISOLATE:
        case U_RIGHT_TO_LEFT_ISOLATE:
        case U_POP_DIRECTIONAL_ISOLATE:
            return true;
        default:
            return false;
    }
}

// Besides those, a line break, and the comma of Arabic script: "WhatsApp، Telegram" is a list of the sentence, each
// name read in turn from the right, not one Latin run.
bool partsRuns(const CodePoint& c) { return endsSegment(c.direction) || c.value == '\n' || c.value == 0x060C; }

// Latin letters and the digits 0 to 9; Persian and Arabic digits read with the sentence around them.
bool isLatinOrDigit(const CodePoint& c) { return c.direction == U_LEFT_TO_RIGHT || (c.value >= '0' && c.value <= '9'); }

// "~/.local", "@name", "#tag": marks that start a word of the run.
bool leadsWord(UChar32 c) { return c == '~' || c == '/' || c == '.' || c == '@' || c == '#' || c == '$'; }

// "8+", "50%", "bin/".
bool trailsWord(UChar32 c) { return c == '+' || c == '%' || c == '/' || c == '#' || c == '*'; }

// The end (exclusive) of an isolate that opens at `at`, past its matching pop; the text's end if none.
std::size_t pastIsolate(const std::vector<CodePoint>& points, std::size_t at) {
    int depth = 0;
    for (; at < points.size(); ++at) {
        if (opensIsolate(points[at].direction)) ++depth;
        if (points[at].direction == U_POP_DIRECTIONAL_ISOLATE && --depth == 0) return at + 1;
    }
    return points.size();
}

UChar32 closingPartner(UChar32 c) { return c == '(' ? ')' : c == '[' ? ']' : c == '{' ? '}' : 0; }

// The closing bracket that pairs with the opening one at `open`, if it lies before `end`.
std::optional<std::size_t> closingBracket(const std::vector<CodePoint>& points, std::size_t open, std::size_t end) {
    const UChar32 opening = points[open].value;
    const UChar32 closing = closingPartner(opening);
    int depth = 0;
    for (std::size_t i = open; i < end; ++i) {
        if (points[i].value == opening) ++depth;
        if (points[i].value == closing && --depth == 0) return i;
    }
    return std::nullopt;
}

struct Run {
    std::size_t first;
    std::size_t firstLetter;  // where the figures joined to the run's first word end
    std::size_t last;         // inclusive
};

// What joins a number to the Latin word after it: "8+ GB", "50% CPU", "1.5 GB".
bool joinsFigures(UChar32 c) {
    return c == ' ' || c == '+' || c == '%' || c == '.' || c == ',' || c == ':' || c == '/' || c == '-';
}

// The last Latin letter or digit in [from, to), if any.
std::optional<std::size_t> lastLatinOrDigit(const std::vector<CodePoint>& points, std::size_t from, std::size_t to) {
    for (std::size_t i = to; i > from; --i)
        if (isLatinOrDigit(points[i - 1])) return i - 1;
    return std::nullopt;
}

// The Latin run of one segment (code points [begin, end) free of right-to-left text), if it has one. It
// starts at its first letter, or at the figures joined to it ("8+ GB RAM"), but never takes a number
// beyond an opening bracket: in "1 (0% CPU)" the 1 belongs to the sentence around it. It takes an opening
// bracket only with its partner: "Dock (4 ث)" isolates "Dock" alone, or the pair would be split between the
// isolate and the sentence, and each half drawn apart.
std::optional<Run> latinRun(const std::vector<CodePoint>& points, std::size_t begin, std::size_t end) {
    std::optional<std::size_t> firstLetter, last;
    for (std::size_t i = begin; i < end; ++i) {
        if (!isLatinOrDigit(points[i])) continue;
        if (!firstLetter && points[i].direction == U_LEFT_TO_RIGHT) firstLetter = i;
        last = i;
    }
    if (!firstLetter) return std::nullopt;  // digits alone already read left to right
    // The end of the last pair the run holds whole: cut before an unpartnered bracket, it keeps that pair.
    std::optional<std::size_t> closedUpTo;
    for (std::size_t i = *firstLetter; i <= *last; ++i) {
        if (!closingPartner(points[i].value)) continue;
        if (const auto partner = closingBracket(points, i, end)) {
            last = std::max(*last, *partner);
            closedUpTo = std::max(closedUpTo.value_or(0), *partner);
        } else {
            last = std::max(*lastLatinOrDigit(points, *firstLetter, i), closedUpTo.value_or(0));
            break;
        }
    }
    std::size_t first = *firstLetter;
    for (std::size_t i = first; i > begin && (isLatinOrDigit(points[i - 1]) || joinsFigures(points[i - 1].value)); --i)
        if (isLatinOrDigit(points[i - 1])) first = i - 1;
    Run run{first, *firstLetter, *last};
    while (run.first > begin && leadsWord(points[run.first - 1].value)) --run.first;
    while (run.last + 1 < end && trailsWord(points[run.last + 1].value)) ++run.last;
    return run;
}

constexpr std::string_view noBreakSpace = "\u00A0";

// What follows a number as part of it: "50%", "۰٪", "8+".
bool endsFigure(UChar32 c) { return c == '%' || c == 0x066A || c == 0x2030 || c == '+'; }

// Where the spaces begin that part a run from a figure of the sentence before it ("۰٪ CPU", "٣ GB", a count
// already isolated): the run's first index when no figure stands there.
std::size_t spacesAfterFigure(const std::vector<CodePoint>& points, std::size_t runFirst) {
    std::size_t spaces = runFirst;
    while (spaces > 0 && points[spaces - 1].value == ' ') --spaces;
    std::size_t at = spaces;
    while (at > 0 && (endsFigure(points[at - 1].value) || points[at - 1].direction == U_POP_DIRECTIONAL_ISOLATE)) --at;
    return at > 0 && u_isdigit(points[at - 1].value) ? spaces : runFirst;
}

bool isRightToLeft(UCharDirection d) { return d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC; }

}  // namespace

std::string BidiIsolates::rightToLeftParagraphs(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 3);
    // Pango takes a paragraph's direction from its first strong character, even inside an isolate.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t newline = std::min(text.find('\n', start), text.size());
        const auto paragraph = text.substr(start, newline - start);
        for (const auto& point : decode(paragraph)) {
            if (point.direction == U_LEFT_TO_RIGHT) out.append(rightToLeftMark);
            if (point.direction == U_LEFT_TO_RIGHT || isRightToLeft(point.direction)) break;
        }
        out.append(paragraph);
        if (newline == text.size()) break;
        out.push_back('\n');
        start = newline + 1;
    }
    return out;
}

std::string BidiIsolates::withoutMarks(std::string_view text) {
    std::string out(text);
    for (const auto mark : {firstStrongIsolate, popDirectionalIsolate, rightToLeftMark, leftToRightMark})
        for (auto at = out.find(mark); at != std::string::npos; at = out.find(mark, at)) out.erase(at, mark.size());
    return out;
}

std::string BidiIsolates::isolated(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 6);
    out.append(firstStrongIsolate).append(text).append(popDirectionalIsolate);
    return out;
}

std::string BidiIsolates::keepingFiguresToTheirWords(std::string_view text) {
    const auto points = decode(text);
    std::string out;
    out.reserve(text.size() + 4);
    std::size_t copied = 0;  // bytes of `text` already in `out`
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!isRightToLeft(points[i].direction) || !u_isalpha(points[i].value)) continue;
        const std::size_t spaces = spacesAfterFigure(points, i);
        if (spaces == i) continue;
        out.append(text.substr(copied, points[spaces].begin - copied)).append(noBreakSpace);
        copied = points[i].begin;
    }
    out.append(text.substr(copied));
    return out;
}

std::string BidiIsolates::isolatingLatinRuns(std::string_view text) {
    const auto points = decode(text);
    std::string out;
    out.reserve(text.size() + 12);
    std::size_t copied = 0;  // code points already in `out`
    const auto copyUpTo = [&](std::size_t index) {
        const std::size_t from = copied < points.size() ? points[copied].begin : text.size();
        const std::size_t to = index < points.size() ? points[index].begin : text.size();
        out.append(text.substr(from, to - from));
        copied = index;
    };
    for (std::size_t begin = 0; begin < points.size();) {
        if (opensIsolate(points[begin].direction)) {
            begin = pastIsolate(points, begin);
            continue;
        }
        if (partsRuns(points[begin])) {
            ++begin;
            continue;
        }
        std::size_t end = begin;
        while (end < points.size() && !partsRuns(points[end])) ++end;
        if (const auto run = latinRun(points, begin, end)) {
            // A figure keeps to its unit ("0% CPU", "8+ GB", "۰٪ CPU"): a line broken between them parts them, and
            // inside the isolate its halves read apart from the right.
            const std::size_t spaces = spacesAfterFigure(points, run->first);
            copyUpTo(spaces);
            if (spaces < run->first) {
                out.append(noBreakSpace);
                copied = run->first;
            }
            out.append(firstStrongIsolate);
            for (std::size_t i = run->first; i < run->firstLetter; ++i) {
                if (points[i].value != ' ') continue;
                copyUpTo(i);
                out.append(noBreakSpace);
                copied = i + 1;
            }
            copyUpTo(run->last + 1);
            out.append(popDirectionalIsolate);
        }
        begin = end;
    }
    copyUpTo(points.size());
    return out;
}

}  // namespace vorn
