#pragma once

#include "kit/Utilities/VornUUID.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace vorn {

// A one-line message the main window shows for a few seconds; a new id per toast keeps equal texts apart.
struct KavoToastMessage {
    VornUUID id;
    std::string text;  // in the interface language
    std::string symbolName;
    bool isWarning = false;
    std::optional<std::string> actionTitle;
    std::optional<std::filesystem::path> revealFileURL;

    bool operator==(const KavoToastMessage&) const = default;
};

}  // namespace vorn
