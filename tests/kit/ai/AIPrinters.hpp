/*
 * Gives GoogleTest PrintTo overloads, so a failed comparison shows the answer or the English error
 * text.
 */
#pragma once

#include "kit/Cloud/VornAIFailure.hpp"

#include <tl/expected.hpp>

#include <ostream>
#include <string>

namespace vorn {

// Readable test failures for answers and their errors.
inline void PrintTo(const VornAIFailure& failure, std::ostream* out) {
    *out << "failure: " << failure.localizedDescription(VornLanguage::en);
}

// Argument-dependent lookup finds this through the error type's namespace, although tl::expected
// lives in another.
inline void PrintTo(const tl::expected<std::string, VornAIFailure>& answer, std::ostream* out) {
    if (answer) {
        *out << "answer: \"" << *answer << "\"";
    } else {
        PrintTo(answer.error(), out);
    }
}

}  // namespace vorn
