#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "app/ViewModels/Models/KavoProgramPlaces.hpp"
#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// Puts the command-line program where the user's shell finds it: a symbolic link in ~/.local/bin
// to the program installed beside the application, made without a shell or elevated rights. A
// file of the user's own at that place is never replaced.
class KavoCommandLineInstaller {
public:
    enum class Result { installed, alreadyInstalled, programMissing, occupied, failed };

    struct Outcome {
        Result result = Result::failed;
        std::filesystem::path link;
        std::filesystem::path program;
        // Whether the link's folder is on the search path the application was started with.
        bool linkFolderOnPath = false;
        std::string error;
    };

    // `searchPath` is a PATH value: folders separated by colons.
    KavoCommandLineInstaller(KavoProgramPlaces places, std::string searchPath);
    // With this process's own PATH.
    explicit KavoCommandLineInstaller(KavoProgramPlaces places);

    Outcome install() const;
    bool linkFolderOnPath() const;

    // What the user is told, with the hint about the search path where it applies.
    static std::string describe(const Outcome& outcome, VornLanguage language);

private:
    KavoProgramPlaces places_;
    std::string searchPath_;
};

}  // namespace vorn
