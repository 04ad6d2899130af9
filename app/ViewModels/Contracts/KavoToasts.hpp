#pragma once

#include "app/ViewModels/Contracts/KavoToastText.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace vorn {

// Showing a toast at the foot of the window. The workspace's `KavoBannersModel` implements it.
class KavoToasts {
public:
    virtual ~KavoToasts() = default;

    // Replaces any toast on screen; while toasts held under the privacy lock are still to be told, it takes its
    // turn after them.
    virtual void showToast(KavoToastText text, const std::string& symbol, bool isWarning = false,
                           KavoToastText actionTitle = nullptr,
                           const std::optional<std::filesystem::path>& revealFileURL = std::nullopt) = 0;
};

}  // namespace vorn
