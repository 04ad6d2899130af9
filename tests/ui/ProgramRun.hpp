#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn::test {

// A program run as a separate process, to its end.
struct ProgramRun {
    std::string output;
    // Its standard error, which goes on to the test's own as well.
    std::string errors;
    // None when it was killed or did not end within the limit.
    std::optional<int> exitStatus;
    // The signal that ended it, if one did.
    std::optional<int> signal;
};

// Runs `arguments` with `environment` added to the test's own and reads its standard output and error until it
// closes them; a program still running after `limit` is killed and the run fails the test.
ProgramRun runProgram(const std::vector<std::string>& arguments,
                      const std::vector<std::pair<std::string, std::string>>& environment,
                      std::chrono::seconds limit = std::chrono::seconds(90));

}  // namespace vorn::test
