#pragma once

#include <string>
#include <vector>

namespace vorn {

// Entry of the `vornkavo` program: one command per run, ended by an exit code
// (0 success, 1 failure, 2 usage).
class VornKavoCLIMain {
public:
    static constexpr int exitSuccess = 0;
    static constexpr int exitFailure = 1;
    static constexpr int exitUsage = 2;

    // `arguments` excludes the program path.
    static int run(const std::vector<std::string>& arguments);

    static int handleVersion(bool json);
    static void printHelp();
};

}  // namespace vorn
