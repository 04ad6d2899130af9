/*
 * Maps case, normalises, splits and compares UTF-8 text with ICU, working in byte offsets
 * throughout. Case mapping, composition and grapheme splitting first test for plain ASCII and then
 * avoid ICU altogether. The case-insensitive tests compare the output of `caseFolded`, and the
 * grapheme counts, prefixes and suffixes all index the list from `graphemeBoundaries`. When ICU
 * fails, the functions that transform text return their input, and `compareLocalized` falls back
 * to comparing folded bytes. Break iterators and the collator are made once per thread, on first
 * use.
 */
#include "kit/Utilities/UnicodeText.hpp"

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/coll.h>
#include <unicode/edits.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

namespace vorn {
namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Moves the 26 letters starting at `from` to start at `to`; the fast path for plain ASCII.
std::string shiftedAscii(std::string_view text, char from, char to) {
    std::string out(text);
    // With `from` 'A' and `to` 'a', 'B' becomes 66 - 65 + 97 = 98, which is 'b'. Other bytes stay
    // as they are.
    for (auto& c : out)
        if (c >= from && c < from + 26) c = static_cast<char>(c - from + to);
    return out;
}

// ICU takes lengths and offsets as `int32_t`, so texts are expected to stay within that range.
int32_t length32(std::string_view text) { return static_cast<int32_t>(text.size()); }

// `map` writes through the sink into `out`; the length passed to the sink is only a size hint,
// since mapping may change it ("ß" uppercases to "SS"). After a failure the partial output is
// dropped for the original text.
template <typename Map>
std::string mapCase(std::string_view text, Map map) {
    std::string out;
    icu::StringByteSink<std::string> sink(&out, length32(text));
    UErrorCode status = U_ZERO_ERROR;
    map(icu::StringPiece(text.data(), length32(text)), sink, status);
    return U_SUCCESS(status) ? out : std::string(text);
}

// Break iterators are costly to make and not thread-safe, so each thread keeps its own.
icu::BreakIterator* characterBreaks() {
    // The initialiser runs once per thread. If ICU cannot make the iterator, the null is kept and
    // not retried, so callers must check for it. The thread keeps ownership: the pointer must not
    // be deleted or handed to another thread.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(it) : nullptr;
    }();
    return iterator.get();
}

icu::BreakIterator* wordBreaks() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(it) : nullptr;
    }();
    return iterator.get();
}

std::vector<std::size_t> asciiBoundaries(std::string_view text) {
    std::vector<std::size_t> out;
    out.reserve(text.size() + 1);
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // CR LF counts as one character, so there is no boundary inside it: "a\r\nb" gives 0, 1,
        // 3, 4. Empty text gives just 0.
        if (i > 0 && i < text.size() && text[i - 1] == '\r' && text[i] == '\n') continue;
        out.push_back(i);
    }
    return out;
}

}  // namespace

std::string UnicodeText::lowercased(std::string_view text) {
    if (isAscii(text)) return shiftedAscii(text, 'A', 'a');
    return mapCase(text, [](icu::StringPiece s, icu::ByteSink& sink, UErrorCode& status) {
        icu::CaseMap::utf8ToLower("", 0, s, sink, nullptr, status);
    });
}

std::string UnicodeText::uppercased(std::string_view text) {
    if (isAscii(text)) return shiftedAscii(text, 'a', 'A');
    return mapCase(text, [](icu::StringPiece s, icu::ByteSink& sink, UErrorCode& status) {
        icu::CaseMap::utf8ToUpper("", 0, s, sink, nullptr, status);
    });
}

std::string UnicodeText::caseFolded(std::string_view text) {
    if (isAscii(text)) return lowercased(text);
    // Composes first so that "é" folds alike whether it came as one code point or as e with a
    // combining accent. Full folding can lengthen text: "Straße" and "STRASSE" both become
    // "strasse".
    return mapCase(nfc(text), [](icu::StringPiece s, icu::ByteSink& sink, UErrorCode& status) {
        icu::CaseMap::utf8Fold(0, s, sink, nullptr, status);
    });
}

bool UnicodeText::equalsIgnoringCase(std::string_view a, std::string_view b) { return caseFolded(a) == caseFolded(b); }

bool UnicodeText::containsIgnoringCase(std::string_view haystack, std::string_view needle) {
    // Comparing bytes is enough because in valid UTF-8 a match cannot begin in the middle of a
    // code point. An empty needle is found in every text.
    return caseFolded(haystack).find(caseFolded(needle)) != std::string::npos;
}

bool UnicodeText::startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return caseFolded(text).starts_with(caseFolded(prefix));
}

std::string UnicodeText::searchFolded(std::string_view text) {
    const auto folded = caseFolded(text);
    if (isAscii(folded)) return folded;
    std::string out;
    out.reserve(folded.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(folded.data());
    const auto length = length32(folded);
    for (int32_t at = 0; at < length;) {
        // `U8_NEXT` moves `at` past one code point, so `begin` to `at` are its bytes. Ill-formed
        // bytes give a negative `c`; they skip both tests and are copied unchanged.
        const int32_t begin = at;
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (c >= 0 && u_charType(c) == U_FORMAT_CHAR) continue;
        if (c >= 0 && u_isUWhiteSpace(c))
            out.push_back(' ');
        else
            out.append(folded, static_cast<std::size_t>(begin), static_cast<std::size_t>(at - begin));
    }
    return out;
}

std::string UnicodeText::nfc(std::string_view text) {
    if (isAscii(text)) return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    // A shared instance that belongs to ICU and must not be deleted.
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::string(text);
    const icu::StringPiece piece(text.data(), length32(text));
    // Text that is already composed, the common case, is copied without being normalised again.
    if (normalizer->isNormalizedUTF8(piece, status) && U_SUCCESS(status)) return std::string(text);
    // The check above may have left a failing status, and ICU calls do nothing when handed one.
    status = U_ZERO_ERROR;
    std::string out;
    icu::StringByteSink<std::string> sink(&out, length32(text));
    normalizer->normalizeUTF8(0, piece, sink, nullptr, status);
    return U_SUCCESS(status) ? out : std::string(text);
}

std::vector<std::size_t> UnicodeText::graphemeBoundaries(std::string_view text) {
    if (isAscii(text)) return asciiBoundaries(text);
    icu::BreakIterator* breaks = characterBreaks();
    UErrorCode status = U_ZERO_ERROR;
    // Opened over the UTF-8 bytes themselves, so the iterator's positions are byte offsets into
    // `text` and need no conversion from UTF-16.
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    std::vector<std::size_t> out;
    if (breaks == nullptr || U_FAILURE(status)) {
        utext_close(utext);
        return asciiBoundaries(text);
    }
    // The iterator is reused by later calls on this thread, so each call must set its own text
    // before moving it.
    breaks->setText(utext, status);
    for (int32_t p = breaks->first(); p != icu::BreakIterator::DONE; p = breaks->next())
        out.push_back(static_cast<std::size_t>(p));
    utext_close(utext);
    // Callers take the last entry as the end of the text and the size minus one as the character
    // count, so the list must end at `text.size()`.
    if (out.empty() || out.back() != text.size()) out.push_back(text.size());
    return out;
}

std::vector<std::pair<std::size_t, std::size_t>> UnicodeText::wordRanges(std::string_view text) {
    icu::BreakIterator* breaks = wordBreaks();
    UErrorCode status = U_ZERO_ERROR;
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    std::vector<std::pair<std::size_t, std::size_t>> out;
    if (breaks != nullptr && U_SUCCESS(status)) {
        breaks->setText(utext, status);
        // Each pair of neighbouring breaks encloses one segment, and the rule status describes the
        // segment that ends at the current break, so it is read after `next`. "Hi, you" splits
        // into "Hi", ",", " " and "you", of which [0, 2) and [4, 7) are kept.
        for (int32_t start = breaks->first(), end = breaks->next(); end != icu::BreakIterator::DONE;
             start = end, end = breaks->next())
            if (breaks->getRuleStatus() != UBRK_WORD_NONE)
                out.emplace_back(static_cast<std::size_t>(start), static_cast<std::size_t>(end));
    }
    utext_close(utext);
    return out;
}

std::size_t UnicodeText::graphemeCount(std::string_view text) {
    if (text.empty()) return 0;
    // There is one more boundary than there are characters: "abc" has 0, 1, 2, 3, which makes 3.
    return graphemeBoundaries(text).size() - 1;
}

std::string_view UnicodeText::graphemePrefix(std::string_view text, std::size_t count) {
    const auto bounds = graphemeBoundaries(text);
    // The result is a view into `text` and lives no longer than its bytes. For "a\r\nb" and a
    // count of 2, the bounds are 0, 1, 3, 4 and the prefix is the first 3 bytes.
    return text.substr(0, bounds[std::min(count, bounds.size() - 1)]);
}

std::string_view UnicodeText::graphemeSuffix(std::string_view text, std::size_t count) {
    const auto bounds = graphemeBoundaries(text);
    const std::size_t characters = bounds.size() - 1;
    // `count` is capped before the subtraction, which would otherwise wrap below zero. "abcd" with
    // a count of 3 starts at bounds[4 - 3] = 1 and gives "bcd".
    return text.substr(bounds[characters - std::min(count, characters)]);
}

namespace {

// Decodes inwards from each end until `strip` refuses a code point or the bytes are ill-formed, so
// broken bytes are never trimmed. "  a " ends with `start` 2 and `end` 3.
std::string_view trimmedWhere(std::string_view text, bool (*strip)(UChar32)) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = length32(text);
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !strip(c)) break;
        start = next;
    }
    int32_t end = length;
    // `start` is the lower limit for stepping back, so the two scans cannot cross. Text that is
    // stripped entirely leaves both at its length, and the result is empty.
    while (end > start) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !strip(c)) break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

// These are code points, not bytes: U+0085 is C2 85 in UTF-8, so the test works only on decoded
// text.
bool isLineBreak(UChar32 c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

// Wraps ICU's function, whose return type is `UBool`, to fit the `bool` function pointer that
// `trimmedWhere` takes.
bool isWhiteSpace(UChar32 c) { return u_isUWhiteSpace(c); }

}  // namespace

std::string_view UnicodeText::trimmed(std::string_view text) { return trimmedWhere(text, isWhiteSpace); }

std::string_view UnicodeText::trimmedLineBreaks(std::string_view text) { return trimmedWhere(text, isLineBreak); }

int UnicodeText::compareLocalized(std::string_view a, std::string_view b) {
    // The default locale is read when a thread first compares; changing it later does not affect a
    // collator already made.
    thread_local std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        // The C locale maps to en_US_POSIX, whose collation is code-point order; use the root order there.
        icu::Locale locale = icu::Locale::getDefault();
        if (std::string_view(locale.getName()) == "en_US_POSIX") locale = icu::Locale::getRoot();
        std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(locale, status));
        if (U_FAILURE(status)) return std::unique_ptr<icu::Collator>();
        // "Resume" and "resume" therefore compare as 0, so 0 does not mean the texts are
        // identical.
        c->setStrength(icu::Collator::SECONDARY);  // ignore case, keep accents
        return c;
    }();
    if (!collator) {
        // Without a collator the order is that of the folded bytes, still ignoring case but not
        // following any locale.
        const auto fa = caseFolded(a), fb = caseFolded(b);
        return fa < fb ? -1 : (fa == fb ? 0 : 1);
    }
    UErrorCode status = U_ZERO_ERROR;
    const auto result =
        collator->compareUTF8(icu::StringPiece(a.data(), length32(a)), icu::StringPiece(b.data(), length32(b)), status);
    // ICU's results for less, equal and greater are -1, 0 and 1, so the cast gives the promised
    // sign.
    return static_cast<int>(result);
}

bool UnicodeText::isValidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = length32(text);
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // `U8_NEXT` gives a negative value for truncated or overlong sequences and for surrogates.
        // Empty text never enters the loop and counts as valid.
        if (c < 0) return false;
    }
    return true;
}

}  // namespace vorn
