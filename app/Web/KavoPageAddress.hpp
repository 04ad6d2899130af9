#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace vorn {

// The address of the page a web view shows. The engine's own address runs ahead to a
// navigation's target as soon as the navigation is asked for, and a navigation that becomes a
// download never arrives; so the address only follows the engine while no navigation is on its
// way to a new page. A load that fails shows no page of its own and the engine forgets where it
// was going: the view then stands for the failed address, which Retry loads again.
class KavoPageAddress {
public:
    // A load was asked for: the page stays until it is committed.
    void navigationPending() { pending_ = true; }
    // The engine started a load, so an earlier failure no longer stands.
    void loadStarted() {
        pending_ = true;
        failed_.clear();
    }
    // The new page replaced the old one, or the navigation ended without one.
    void navigationSettled() { pending_ = false; }
    // The load of `address` failed before it showed anything.
    void loadFailed(std::string address) {
        pending_ = false;
        failed_ = std::move(address);
    }
    // The address whose load failed, until the next load starts; empty otherwise.
    const std::string& failedAddress() const { return failed_; }

    // The shown page's address, given the engine's address and loading flag at this moment.
    const std::string& read(std::string_view engineAddress, bool engineLoading) {
        // Nothing loads: whatever was pending went nowhere (a refused or converted navigation).
        if (!engineLoading) pending_ = false;
        if (!pending_) address_ = failed_.empty() ? engineAddress : std::string_view(failed_);
        return address_;
    }

private:
    bool pending_ = false;
    std::string address_;
    std::string failed_;
};

}  // namespace vorn
