#pragma once

#include <filesystem>
#include <optional>

namespace vorn {

// Where the user's own programs live and where this application was installed; the command-line
// program is looked for in both.
struct KavoProgramPlaces {
    std::filesystem::path home;
    // The folder of the running application's executable, when the system says.
    std::optional<std::filesystem::path> programDirectory;

    // $HOME (else the password database's home) and the folder of /proc/self/exe.
    static KavoProgramPlaces current();

    // home/.local/bin, where user programs go without elevated rights.
    std::filesystem::path userBinDirectory() const { return home / ".local" / "bin"; }
    // The command-line program in the user's folder, whether or not it is there.
    std::filesystem::path userCommandLineProgram() const { return userBinDirectory() / "vornkavo"; }
    // The command-line program installed beside the application, when it is there and executable.
    std::optional<std::filesystem::path> installedCommandLineProgram() const;
};

}  // namespace vorn
