#pragma once

#include <string>

namespace vorn {

// What the maker's site says about a note it accepted.
struct VornFeedbackReceipt {
    std::string referenceCode;
    int attachmentsCount = 0;
    std::string message;  // for the user

    bool operator==(const VornFeedbackReceipt&) const = default;
};

}  // namespace vorn
