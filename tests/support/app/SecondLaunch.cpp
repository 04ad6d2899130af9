// Starts the application a second time, as a person would from the launcher or by opening a
// link. With the application id of a running instance (the first argument) it only asks that
// instance to show itself, or to open the links that follow, and exits.
#include <vector>

#include "app/App/VornKavoMain.hpp"

int main(int argc, char** argv) {
    vorn::VornKavoMain::Options options;
    if (argc > 1) options.applicationID = argv[1];
    std::vector<char*> arguments{argv[0]};
    for (int i = 2; i < argc; ++i) arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    return vorn::VornKavoMain::run(static_cast<int>(arguments.size()) - 1, arguments.data(), std::move(options));
}
