#pragma once

#include <string>
#include <string_view>

namespace vorn {

// The address of the page a web view shows. The engine's own address runs ahead to a
// navigation's target as soon as the navigation is asked for, and a navigation that becomes a
// download never arrives; so the address only follows the engine while no navigation is on its
// way to a new page.
class KavoPageAddress {
public:
    // A load was asked for, or the engine started one: the page stays until it is committed.
    void navigationPending() { pending_ = true; }
    // The new page replaced the old one, or the navigation ended without one.
    void navigationSettled() { pending_ = false; }

    // The shown page's address, given the engine's address and loading flag at this moment.
    const std::string& read(std::string_view engineAddress, bool engineLoading) {
        // Nothing loads: whatever was pending went nowhere (a refused or converted navigation).
        if (!engineLoading) pending_ = false;
        if (!pending_) address_ = engineAddress;
        return address_;
    }

private:
    bool pending_ = false;
    std::string address_;
};

}  // namespace vorn
