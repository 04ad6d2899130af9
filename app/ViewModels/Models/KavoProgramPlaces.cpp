/*
 * Finds the user's home and the application's own folder from the running process, then looks for
 * the command-line program beside the executable. Each lookup that fails leaves its field empty
 * instead of raising an error.
 */
#include "app/ViewModels/Models/KavoProgramPlaces.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "kit/System/VornBinaryLocator.hpp"

namespace vorn {

KavoProgramPlaces KavoProgramPlaces::current() {
    KavoProgramPlaces places;
    // Read at every call rather than cached, so a changed HOME is followed.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        places.home = home;
    } else if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        places.home = entry->pw_dir;
    }
    std::error_code error;
    // The overload with an error code reports a failed read instead of throwing, and
    // installedCommandLineProgram then answers with nothing.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) places.programDirectory = executable.parent_path();
    return places;
}

std::optional<std::filesystem::path> KavoProgramPlaces::installedCommandLineProgram() const {
    if (!programDirectory) return std::nullopt;
    auto program = *programDirectory / "vornkavo";
    if (!VornBinaryLocator::isExecutableFile(program)) return std::nullopt;
    return program;
}

}  // namespace vorn
