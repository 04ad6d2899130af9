#include <csignal>
#include <string>
#include <vector>

#include "cli/VornKavoCLIMain.hpp"

int main(int argc, char** argv) {
    // A reader that went away is a failed write, not a killed process.
    std::signal(SIGPIPE, SIG_IGN);
    return vorn::VornKavoCLIMain::run(std::vector<std::string>(argv + 1, argv + argc));
}
