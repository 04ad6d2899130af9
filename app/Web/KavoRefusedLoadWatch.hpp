#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace vorn {

// Notices a web address the engine refuses without reporting a failure. Asked to load an address on a
// port it blocks, the engine starts the load, commits an empty page (about:blank) in its place and
// finishes; only a redirect to such a port fails as a load. No other load of a web address ends on the
// empty page.
class KavoRefusedLoadWatch {
public:
    void loadStarted(std::string_view address) {
        const bool web = address.starts_with("http://") || address.starts_with("https://");
        started_ = web ? std::string(address) : std::string();
        refused_.clear();
    }
    void loadCommitted(std::string_view address) {
        if (!started_.empty() && address == "about:blank") refused_ = started_;
    }
    // The address refused by the load that just finished, once; empty when it was not refused.
    std::string takeRefused() {
        started_.clear();
        return std::exchange(refused_, {});
    }

private:
    std::string started_;
    std::string refused_;
};

}  // namespace vorn
