#pragma once

#include <functional>
#include <string>

namespace vorn {

// Opens addresses in the desktop's default handler for their scheme (for web pages, the user's
// browser). Launching goes on asynchronously; a failure stays with the desktop.
struct VornDefaultBrowser {
    using Opener = std::function<void(const std::string& url)>;

    static void open(const std::string& url);
    // `open` as a function value, for the kit's parts that take an opener so tests can stand in.
    static Opener opener() {
        return [](const std::string& url) { open(url); };
    }
};

}  // namespace vorn
