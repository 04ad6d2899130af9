#pragma once

namespace vorn {

// Where a navigation of a service page may go.
enum class KavoNavigationDecision {
    allowInService,         // load in the service's own web view
    openAuthPopup,          // a new window that stays in the application (sign-in, the service's own windows)
    openInExternalBrowser,  // hand the address to the default handler
    block,
};

}  // namespace vorn
