#pragma once

#include <string>

#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// Why work could not be started in the background: the system gave no thread and no worker was
// running to take the work later.
struct BackgroundWorkError {
    // The system's own words, kept for the log.
    std::string systemMessage;

    bool operator==(const BackgroundWorkError&) const = default;
    std::string describe(VornLanguage language) const;
};

}  // namespace vorn
