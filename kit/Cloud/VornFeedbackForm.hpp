#pragma once

#include "kit/Cloud/VornFeedbackKind.hpp"
#include "kit/Cloud/VornFeedbackScreenshot.hpp"

#include <string>
#include <vector>

namespace vorn {

// What the user writes in a note, as typed: its kind, the sender, the text and the images.
struct VornFeedbackForm {
    VornFeedbackKind kind = VornFeedbackKind::feature;
    std::string email;
    std::string senderName;
    std::string subject;
    std::string message;
    std::vector<VornFeedbackScreenshot> screenshots;
};

}  // namespace vorn
