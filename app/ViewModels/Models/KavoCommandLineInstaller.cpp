/*
 * Works out where the user's link belongs, looks at what is there now, and makes or replaces a
 * symbolic link to the installed program. The places come from KavoProgramPlaces, and the search
 * path is kept as a string from construction on, so a later change of PATH is not seen. install()
 * gathers everything in an Outcome, and describe() turns that into text without touching the disk
 * again.
 */
#include "app/ViewModels/Models/KavoCommandLineInstaller.hpp"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "kit/Localization/VornText.hpp"

namespace fs = std::filesystem;

namespace vorn {
namespace {

std::string currentSearchPath() {
    // getenv gives null when PATH is unset, and a std::string must not be built from null; the
    // empty text then matches no folder.
    const char* value = std::getenv("PATH");
    return value != nullptr ? value : "";
}

bool sameFolder(const fs::path& a, const fs::path& b) {
    // Appending an empty part gives both paths a trailing slash, so "/home/a/.local/bin" and
    // "/home/a/bin/../.local/bin/" compare equal without reading the disk. Only when the spellings
    // differ is the disk asked, which also matches a folder reached through a link; a folder that
    // does not exist counts as different.
    if (a.lexically_normal() / "" == b.lexically_normal() / "") return true;
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

}  // namespace

KavoCommandLineInstaller::KavoCommandLineInstaller(KavoProgramPlaces places, std::string searchPath)
    : places_(std::move(places)), searchPath_(std::move(searchPath)) {}

KavoCommandLineInstaller::KavoCommandLineInstaller(KavoProgramPlaces places)
    : KavoCommandLineInstaller(std::move(places), currentSearchPath()) {}

bool KavoCommandLineInstaller::linkFolderOnPath() const {
    const auto folder = places_.userBinDirectory();
    std::string_view rest = searchPath_;
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const auto entry = rest.substr(0, colon);
        // An empty entry, as between the colons of "/usr/bin::/bin", is skipped and names no
        // folder here.
        if (!entry.empty() && sameFolder(fs::path(entry), folder)) return true;
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return false;
}

KavoCommandLineInstaller::Outcome KavoCommandLineInstaller::install() const {
    Outcome outcome;
    outcome.link = places_.userCommandLineProgram();
    outcome.linkFolderOnPath = linkFolderOnPath();
    const auto program = places_.installedCommandLineProgram();
    if (!program) {
        outcome.result = Result::programMissing;
        return outcome;
    }
    outcome.program = *program;

    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // present and goes on to be replaced.
    const auto present = fs::symlink_status(outcome.link, error);
    if (fs::exists(present)) {
        std::error_code notSame;
        // This follows the link, so a chain of links that ends at the program counts as installed
        // too.
        if (fs::equivalent(outcome.link, *program, notSame) && !notSame) {
            outcome.result = Result::alreadyInstalled;
            return outcome;
        }
        // Only a link may be replaced: a file there is the user's own.
        if (!fs::is_symlink(present)) {
            outcome.result = Result::occupied;
            return outcome;
        }
    }
    fs::create_directories(outcome.link.parent_path(), error);
    if (error) {
        // The result is still `failed`, its default; only the reason has to be filled in.
        outcome.error = error.message();
        return outcome;
    }
    // Made beside and renamed over, so an older link is replaced in one step.
    const auto staged = outcome.link.parent_path() / (".vornkavo-link-" + std::to_string(::getpid()));
    // A leftover under this name would make create_symlink fail. The error of the removal is
    // overwritten by the next call.
    fs::remove(staged, error);
    fs::create_symlink(*program, staged, error);
    if (!error) fs::rename(staged, outcome.link, error);
    if (error) {
        outcome.error = error.message();
        // A separate code keeps the clean-up apart from the failure being reported.
        std::error_code ignored;
        fs::remove(staged, ignored);
        return outcome;
    }
    outcome.result = Result::installed;
    return outcome;
}

std::string KavoCommandLineInstaller::describe(const Outcome& outcome, VornLanguage language) {
    const auto t = [language](std::string_view en, std::string_view tr) { return vornText(en, tr, language); };
    std::string text;
    switch (outcome.result) {
        case Result::installed:
            text = t("Linked ~/.local/bin/vornkavo to " + outcome.program.string(),
                     "~/.local/bin/vornkavo şuna bağlandı: " + outcome.program.string());
            break;
        case Result::alreadyInstalled:
            text = t("vornkavo is already in ~/.local/bin.", "vornkavo zaten ~/.local/bin içinde.");
            break;
        case Result::programMissing:
            return t("The vornkavo program is not installed beside VornKavo.",
                     "vornkavo programı VornKavo'nun yanında kurulu değil.");
        case Result::occupied:
            return t("~/.local/bin/vornkavo is another file; it was left as it is.",
                     "~/.local/bin/vornkavo başka bir dosya; olduğu gibi bırakıldı.");
        case Result::failed:
            return t("Could not create the link: " + outcome.error, "Bağlantı oluşturulamadı: " + outcome.error);
    }
    // Only the two outcomes with a working link get here; the others returned above, since a hint
    // about PATH would not help them.
    if (!outcome.linkFolderOnPath)
        text += " " + t("~/.local/bin is not on your PATH: add it in your shell's profile to run vornkavo by name.",
                        "~/.local/bin PATH içinde değil: vornkavo'yu adıyla çalıştırmak için kabuğunuzun "
                        "profiline ekleyin.");
    return text;
}

}  // namespace vorn
