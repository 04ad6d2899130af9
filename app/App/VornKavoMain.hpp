#pragma once

#include "core/Services/KavoApplicationID.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace vorn {

class KavoDefaultURLOpener;
class VornKavoAppDelegate;

// The application's entry: one instance per user session (a second start, a `vornkavo:` link or
// the `summon` action reach the running one), running until the user quits.
struct VornKavoMain {
    struct Options {
        std::string applicationID = kavoApplicationID;
        // Empty: the store's default directory.
        std::filesystem::path storeDirectory;
        // Empty: the user's Downloads folder.
        std::filesystem::path downloadsDirectory;
        // Empty: the desktop's default handlers, which tests must not start.
        std::shared_ptr<KavoDefaultURLOpener> urlOpener;
        // Called once launching has finished (the window is open).
        std::function<void(VornKavoAppDelegate&)> afterLaunch;
        // The process ends as soon as `run` returns (`main`): the window is then left for the display
        // server to take away when the process's connection closes, instead of being destroyed.
        bool processEndsAfterRun = false;
    };

    static int main(int argc, char** argv);
    static int run(int argc, char** argv, Options options);
};

}  // namespace vorn
