#pragma once

#include <string>

namespace vorn {

// What a service's page reports when a load starts, finishes or fails.
struct KavoNavigationState {
    bool canGoBack = false;
    bool canGoForward = false;
    bool isLoading = false;
    std::string currentURL;  // empty when the page has no address

    bool operator==(const KavoNavigationState&) const = default;
};

}  // namespace vorn
