/*
 * Turns the stored kind and detail into one message for the user. A non-zero exit shows the
 * trimmed error output, or the exit code when there is none, so code 3 with empty output gives
 * "Process exited with code 3."; a refused launch shows the stored system message.
 */
#include "kit/System/VornProcessError.hpp"

#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {

std::string VornProcessError::describe(VornLanguage language) const {
    switch (kind_) {
        case Kind::binaryNotFound:
            return vornText("Required executable '" + detail_ + "' was not found.",
                            "Gerekli '" + detail_ + "' aracı bulunamadı.", language);
        case Kind::nonZeroExit: {
            // The program's own words are shown as they are, in every language.
            const auto text = UnicodeText::trimmed(detail_);
            if (!text.empty()) return std::string(text);
            return "Process exited with code " + std::to_string(code_) + ".";
        }
        case Kind::cancelled:
            return vornText("Operation cancelled.", "İşlem iptal edildi.", language);
        case Kind::launchFailed:
            return detail_;
    }
    return detail_;
}

}  // namespace vorn
