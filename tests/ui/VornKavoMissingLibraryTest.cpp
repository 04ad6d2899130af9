// The real program, one of whose libraries bound at first use the loader cannot find: it says so in a dialog
// before it builds its window, and ends with the loader's status for a missing library.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/App/KavoMissingLibraryDialog.hpp"
#include "support/unit/PrivateSessionBus.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/unit/TestPaths.hpp"
#include "ui/ProgramRun.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test {
namespace {

#ifdef VORN_LAZY_BINDING

ProgramRun runWithDesktopLanguage(const std::filesystem::path& program, const std::string& name,
                                  const TemporaryDirectory& home, const std::string& language) {
    const auto screenshot = artefactsDirectory() / (name + "-" + language + ".png");
    std::filesystem::create_directories(screenshot.parent_path());
    return runProgram({program.string(), screenshot.string()}, {{"LANGUAGE", language},
                                                                {"XDG_CONFIG_HOME", (home / "config").string()},
                                                                {"XDG_DATA_HOME", (home / "data").string()},
                                                                {"XDG_CACHE_HOME", (home / "cache").string()}});
}

// The dialog speaks the desktop's language and names the library; closing it ends the program.
TEST(VornKavoMissingLibrary, ADialogNamesTheLibraryBeforeTheWindowAndTheProgramEndsWithTheLoadersStatus) {
    for (const VornLanguage language : {VornLanguage(VornLanguage::de), VornLanguage(VornLanguage::ar)}) {
        SCOPED_TRACE(std::string(language.rawValue()));
        const TemporaryDirectory home;
        const auto run = runWithDesktopLanguage(builtProgram("vorn_missing_library_launch"), "missing-library", home,
                                                std::string(language.rawValue()));
        EXPECT_EQ(run.exitStatus, KavoMissingLibraryDialog::exitStatus);
        const auto heading = KavoMissingLibraryDialog::heading(language);
        const auto body = KavoMissingLibraryDialog::body({"libvornlazymissing.so"}, language);
        EXPECT_NE(heading, KavoMissingLibraryDialog::heading(VornLanguage::en));
        EXPECT_NE(body.find("libvornlazymissing.so"), std::string::npos) << body;
        // The dialog's labels, and nothing else shown: no window was built.
        EXPECT_EQ(run.output.find(heading + "\n"), 0U) << run.output;
        EXPECT_NE(run.output.find(body + "\n"), std::string::npos) << run.output;
    }
}

// A library found that cannot be loaded, since one of its own is missing, is told of once the window shows,
// over it, before any page loads.
TEST(VornKavoMissingLibrary, ALibraryFoundThatCannotBeLoadedIsNamedInADialogOverTheWindow) {
    const TemporaryDirectory home;
    const PrivateSessionBus bus;
    ASSERT_TRUE(bus.ok());
    const auto run =
        runWithDesktopLanguage(builtProgram("vorn_broken_library_launch"), "unloadable-library", home, "de");
    EXPECT_EQ(run.exitStatus, KavoMissingLibraryDialog::exitStatus);
    EXPECT_EQ(run.output.find(KavoMissingLibraryDialog::heading(VornLanguage::de) + "\n"), 0U) << run.output;
    EXPECT_NE(run.output.find(KavoMissingLibraryDialog::body({"libvornlazybroken.so"}, VornLanguage::de) + "\n"),
              std::string::npos)
        << run.output;
}

#endif

}  // namespace
}  // namespace vorn::test
