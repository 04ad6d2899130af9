/*
 * Words a screenshot's size from its byte count, with VornByteFormatter doing the formatting.
 */
#include "kit/Cloud/VornFeedbackScreenshot.hpp"

#include "kit/Utilities/VornByteFormatter.hpp"

namespace vorn {

std::string VornFeedbackScreenshot::formattedSize(VornLanguage language) const {
    return VornByteFormatter::format(static_cast<std::int64_t>(data.size()), language);
}

}  // namespace vorn
