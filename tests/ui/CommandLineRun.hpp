#pragma once

// The command-line program `vornkavo` run against the running application's store, as a user runs it beside
// the window: on the default store under the data home the test gives it.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn::test {

// The program, started once with `arguments` on the default store under `dataHome`, at the first question about
// its exit status; that status once it has ended.
class CommandLineRun {
public:
    CommandLineRun(std::filesystem::path dataHome, std::vector<std::string> arguments)
        : dataHome_(std::move(dataHome)), arguments_(std::move(arguments)) {}

    std::optional<int> exitStatus();
    // False while it runs, true once it has ended with status 0; throws with what it said once it failed.
    bool succeeded();
    // Starts it after `before`, and returns once it has opened `file`: a program that opens a file only on its way to
    // something else shows it has got there, while the test's main loop (and the application on it) stands still.
    void startUntilItOpens(const std::filesystem::path& file, const std::function<void()>& before);
    // Runs it to its end now, the test's main loop standing still meanwhile (nothing the application would do in
    // that time comes between); its exit status, -1 when it did not exit by itself.
    int runToEnd();
    // What it wrote on standard output and on standard error, all of it once it has ended.
    const std::string& standardOutput() const { return ended_->standardOutput; }
    const std::string& standardError() const { return ended_->standardError; }

    struct Ending {
        std::optional<int> status;
        std::string standardOutput;
        std::string standardError;
    };

private:
    void start(bool waitForEnd);

    std::filesystem::path dataHome_;
    std::vector<std::string> arguments_;
    bool started_ = false;
    std::shared_ptr<Ending> ended_ = std::make_shared<Ending>();
};

}  // namespace vorn::test
