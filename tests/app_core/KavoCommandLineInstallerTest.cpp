/*
 * Runs the installer that links the command-line program into the user's bin folder, against a
 * temporary home and install folder, so the real home is not touched. Each test prepares what
 * stands at the link's place, calls install(), and checks the result, the file system and often
 * the message describe() makes of the outcome. The search path is passed in as text, so the tests
 * do not depend on the environment.
 */
#include "app/ViewModels/Models/KavoCommandLineInstaller.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "support/unit/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using vorn::KavoCommandLineInstaller;
using Result = KavoCommandLineInstaller::Result;
using L = vorn::VornLanguage;

class KavoCommandLineInstallerTest : public ::testing::Test {
protected:
    KavoCommandLineInstallerTest() {
        // The home folder is left out on purpose: the installer has to make the whole path down to
        // the bin folder itself.
        fs::create_directories(directory / "install");
        std::ofstream(program()) << "#!/bin/sh\n";
        ::chmod(program().c_str(), 0755);
    }
    // The default search path lacks the user's bin folder, so describe() adds its PATH advice
    // unless a test passes another.
    KavoCommandLineInstaller installer(const std::string& searchPath = "/usr/bin") const {
        return KavoCommandLineInstaller({directory / "home", directory / "install"}, searchPath);
    }
    fs::path program() const { return directory / "install/vornkavo"; }
    fs::path link() const { return directory / "home/.local/bin/vornkavo"; }

    vorn::test::TemporaryDirectory directory{"vorn-cli-install"};
};

TEST_F(KavoCommandLineInstallerTest, LinksTheInstalledProgramIntoANewUserBinFolder) {
    const auto outcome = installer().install();
    EXPECT_EQ(outcome.result, Result::installed);
    ASSERT_TRUE(fs::is_symlink(link()));
    EXPECT_EQ(fs::read_symlink(link()), program());
    EXPECT_EQ(outcome.link, link());
    EXPECT_EQ(KavoCommandLineInstaller::describe(outcome, L::en),
              "Linked ~/.local/bin/vornkavo to " + program().string() +
                  " ~/.local/bin is not on your PATH: add it in your shell's profile to run vornkavo by name.");
    // Nothing is left behind beside the link.
    EXPECT_EQ(std::distance(fs::directory_iterator(link().parent_path()), fs::directory_iterator()), 1);
}

// Entries are compared as whole, normalised paths: a trailing slash, an empty entry between colons
// and "bin/../bin" do not hinder a match, while "bin-old" is no match although it begins with the
// same text.
TEST_F(KavoCommandLineInstallerTest, SaysSoOnlyWhenTheUserBinFolderIsNotOnThePath) {
    const auto bin = (directory / "home/.local/bin").string();
    const std::pair<std::string, bool> cases[] = {
        {"/usr/bin:" + bin, true},
        {bin + "/", true},
        {"/usr/bin::" + bin + "/../bin:/bin", true},
        {"", false},
        {"/usr/local/bin:/usr/bin", false},
        {bin + "-old", false},
    };
    for (const auto& [searchPath, onPath] : cases) {
        EXPECT_EQ(installer(searchPath).linkFolderOnPath(), onPath) << searchPath;
        // The first round creates the link and the later ones find it there, so the advice must
        // follow the search path for both results.
        const auto text = KavoCommandLineInstaller::describe(installer(searchPath).install(), L::tr);
        EXPECT_EQ(text.find("PATH içinde değil") == std::string::npos, onPath) << text;
    }
}

TEST_F(KavoCommandLineInstallerTest, ALinkThatIsThereAlreadyIsKeptAndAStaleOneReplaced) {
    EXPECT_EQ(installer().install().result, Result::installed);
    // Another search path shows that the link decides the result, not PATH.
    EXPECT_EQ(installer("/x:" + link().parent_path().string()).install().result, Result::alreadyInstalled);

    // create_symlink fails on a name in use, so the good link goes first.
    fs::remove(link());
    fs::create_symlink(directory / "old/vornkavo", link());  // a dangling link from an older install
    // A symbolic link with another target gives way, unlike the user's plain file in the next
    // test.
    EXPECT_EQ(installer().install().result, Result::installed);
    EXPECT_EQ(fs::read_symlink(link()), program());
}

TEST_F(KavoCommandLineInstallerTest, AFileOfTheUsersOwnIsNeverReplaced) {
    fs::create_directories(link().parent_path());
    std::ofstream(link()) << "my own script\n";
    const auto outcome = installer().install();
    EXPECT_EQ(outcome.result, Result::occupied);
    EXPECT_FALSE(fs::is_symlink(link()));
    std::string kept;
    std::getline(std::ifstream(link()), kept);
    EXPECT_EQ(kept, "my own script");
    EXPECT_EQ(KavoCommandLineInstaller::describe(outcome, L::en),
              "~/.local/bin/vornkavo is another file; it was left as it is.");
}

TEST_F(KavoCommandLineInstallerTest, TheProgramInstalledInTheUserBinFolderItselfCountsAsInstalled) {
    // cmake --install with the prefix ~/.local puts both programs there.
    fs::create_directories(link().parent_path());
    // The install folder passed below is the link's own folder, so program and link are one path;
    // linking here would replace the program with a link to itself.
    fs::copy_file(program(), link());
    ::chmod(link().c_str(), 0755);
    const auto outcome = KavoCommandLineInstaller({directory / "home", link().parent_path()}, "").install();
    EXPECT_EQ(outcome.result, Result::alreadyInstalled);
    EXPECT_FALSE(fs::is_symlink(link()));
}

TEST_F(KavoCommandLineInstallerTest, ReportsAMissingProgramAndAFolderItCannotWrite) {
    const auto missing = KavoCommandLineInstaller({directory / "home", directory / "nowhere"}, "").install();
    EXPECT_EQ(missing.result, Result::programMissing);
    // A missing program is noticed before any folder is made, so the failed attempt leaves no
    // empty bin folder.
    EXPECT_FALSE(fs::exists(link().parent_path()));
    EXPECT_EQ(KavoCommandLineInstaller::describe(missing, L::tr),
              "vornkavo programı VornKavo'nun yanında kurulu değil.");

    // A file where the home folder's .local should be: the folder cannot be made.
    fs::create_directories(directory / "home");
    std::ofstream(directory / "home/.local") << "";
    const auto failed = installer().install();
    EXPECT_EQ(failed.result, Result::failed);
    EXPECT_FALSE(failed.error.empty());
    // Compares the fixed opening alone, since the reason that follows may vary with the system.
    EXPECT_TRUE(KavoCommandLineInstaller::describe(failed, L::en).starts_with("Could not create the link: "));
}

}  // namespace
