/*
 * Gives the captured bytes as text. Valid UTF-8 is returned unchanged; anything else takes a round
 * trip through ICU's UTF-16 string, which replaces the malformed sequences.
 */
#include "kit/System/VornProcessResult.hpp"

#include <unicode/unistr.h>

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

std::string repairedUtf8(const std::string& bytes) {
    if (UnicodeText::isValidUtf8(bytes)) return bytes;
    std::string text;
    icu::UnicodeString::fromUTF8(bytes).toUTF8String(text);
    return text;
}

}  // namespace

std::string VornProcessResult::stdoutString() const { return repairedUtf8(stdoutBytes); }

std::string VornProcessResult::stderrString() const { return repairedUtf8(stderrBytes); }

}  // namespace vorn
