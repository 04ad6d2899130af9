#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorn {

// One command line after the global flags are taken out.
struct KavoCLIInvocation {
    bool json = false;
    std::optional<std::string> storeDirectory;  // the last `--store-dir <dir>` pair
    std::vector<std::string> positional;        // everything else, in order

    // `--json` anywhere; `--store-dir` with a following argument anywhere (both skipped, whatever
    // follows); a trailing `--store-dir` stays positional.
    static KavoCLIInvocation parse(const std::vector<std::string>& arguments);

    // A named store is private to its caller, so the running application is told nothing.
    bool notifySuite() const { return !storeDirectory; }
    // The first positional argument, lower-cased; empty when there is none.
    std::string commandWord() const;
    std::vector<std::string> commandArguments() const;
};

}  // namespace vorn
