// Starts the application a second time, as a person would from the launcher. With the
// application id of a running instance (the first argument) it only asks that instance to show
// itself, and exits.
#include "app/App/VornKavoMain.hpp"

int main(int argc, char** argv) {
    vorn::VornKavoMain::Options options;
    if (argc > 1) options.applicationID = argv[1];
    char* arguments[] = {argv[0], nullptr};
    return vorn::VornKavoMain::run(1, arguments, std::move(options));
}
