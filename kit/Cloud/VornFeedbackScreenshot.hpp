#pragma once

#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/VornUUID.hpp"

#include <string>

namespace vorn {

// One image attached to a note.
struct VornFeedbackScreenshot {
    VornUUID id;
    std::string filename;
    std::string mimeType;
    std::string data;  // the file's bytes

    // The size for people, such as "1.2 MB".
    std::string formattedSize(VornLanguage language) const;
};

}  // namespace vorn
