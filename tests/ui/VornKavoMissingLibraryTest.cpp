// The real program, one of whose libraries bound at first use the loader cannot find, or finds but cannot use:
// it says so in a dialog, before it builds its window or over it, and ends with the loader's status for a
// missing library, whichever thread called into the library first.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/App/KavoMissingLibraryDialog.hpp"
#include "support/unit/PrivateSessionBus.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/unit/TestPaths.hpp"
#include "ui/ProgramRun.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test {
namespace {

#ifdef VORN_LAZY_BINDING

// `caller` ("main", "worker" or none) is the thread that calls into the launch program's library once the
// window has mapped; `ending` "terminate" sends the program SIGTERM while the dialog is up, instead of closing it.
ProgramRun runWithDesktopLanguage(const std::filesystem::path& program, const std::string& name,
                                  const TemporaryDirectory& home, const std::string& language,
                                  const std::string& caller = {}, const std::string& ending = {},
                                  std::vector<std::pair<std::string, std::string>> environment = {}) {
    const auto screenshot = artefactsDirectory() / (name + "-" + language + ".png");
    std::filesystem::create_directories(screenshot.parent_path());
    environment.insert(environment.end(), {{"LANGUAGE", language},
                                           {"XDG_CONFIG_HOME", (home / "config").string()},
                                           {"XDG_DATA_HOME", (home / "data").string()},
                                           {"XDG_CACHE_HOME", (home / "cache").string()}});
    return runProgram({program.string(), screenshot.string(), caller, ending}, environment);
}

// The dialog speaks the desktop's language and names the library; closing it ends the program.
TEST(VornKavoMissingLibrary, ADialogNamesTheLibraryBeforeTheWindowAndTheProgramEndsWithTheLoadersStatus) {
    for (const VornLanguage language : {VornLanguage(VornLanguage::de), VornLanguage(VornLanguage::ar)}) {
        SCOPED_TRACE(std::string(language.rawValue()));
        const TemporaryDirectory home;
        const auto run = runWithDesktopLanguage(builtProgram("vorn_missing_library_launch"), "missing-library", home,
                                                std::string(language.rawValue()));
        EXPECT_EQ(run.exitStatus, KavoMissingLibraryDialog::exitStatus);
        const auto texts = KavoMissingLibraryDialog::missing({"libvornlazymissing.so"}, language);
        EXPECT_NE(texts.heading, KavoMissingLibraryDialog::missing({}, VornLanguage::en).heading);
        EXPECT_NE(texts.body.find("libvornlazymissing.so"), std::string::npos) << texts.body;
        // The dialog's labels, and nothing else shown: no window was built.
        EXPECT_EQ(run.output.find(texts.heading + "\n"), 0U) << run.output;
        EXPECT_NE(run.output.find(texts.body + "\n"), std::string::npos) << run.output;
    }
}

// A library found that cannot be used is told of over the window, naming it and what the loader found wrong,
// and the program ends with the loader's status, not by an abort: whether one of the library's own libraries is
// missing (found when the libraries are loaded after the first frame, before any page) or it lacks the function
// called, and whether the main thread or a worker calls into it first. A worker that calls first waits for the
// main thread's dialog. Asked to end while the dialog is up, as at the session's end, it ends the same way.
TEST(VornKavoMissingLibrary, ALibraryFoundThatCannotBeUsedIsNamedInADialogOverTheWindow) {
    const TemporaryDirectory copiedAsLibcurl;
    std::filesystem::copy_file(builtLibrary("lazy-hollow/libvornlazyhollow.so"),
                               copiedAsLibcurl.path() / "libcurl.so.4");
    const struct {
        std::string name;
        const char* program;
        std::string caller;
        std::string ending;
        std::string soname;
        // What the loader's reason names.
        std::string wrong;
        std::vector<std::pair<std::string, std::string>> environment;
    } cases[] = {
        {"unloadable-library", "vorn_broken_library_launch", "", "", "libvornlazybroken.so", "libvornlazymissing.so"},
        {"unloadable-library-worker", "vorn_broken_library_launch", "worker", "", "libvornlazybroken.so",
         "libvornlazymissing.so"},
        {"library-without-function", "vorn_hollow_library_launch", "main", "", "libvornlazyhollow.so",
         "lazy_hollow_answer"},
        {"library-without-function-worker", "vorn_hollow_library_launch", "worker", "", "libvornlazyhollow.so",
         "lazy_hollow_answer"},
        {"library-without-function-at-session-end", "vorn_hollow_library_launch", "worker", "terminate",
         "libvornlazyhollow.so", "lazy_hollow_answer"},
        // Another library in libcurl's place, which the main thread calls first after the first frame.
        {"other-library-as-libcurl",
         "vorn_hollow_library_launch",
         "",
         "",
         "libcurl.so.4",
         "curl_",
         {{"LD_LIBRARY_PATH", copiedAsLibcurl.path().string()}}},
    };
    for (const auto& tried : cases) {
        SCOPED_TRACE(tried.name);
        const TemporaryDirectory home;
        const PrivateSessionBus bus;
        ASSERT_TRUE(bus.ok());
        const auto run = runWithDesktopLanguage(builtProgram(tried.program), tried.name, home, "de", tried.caller,
                                                tried.ending, tried.environment);
        EXPECT_EQ(run.exitStatus, KavoMissingLibraryDialog::exitStatus) << "not ended with the loader's status";
        const auto texts = KavoMissingLibraryDialog::unusable({tried.soname, tried.wrong}, VornLanguage::de);
        // Heading, then the body: what is wrong, what to do, and the loader's reason, which names the missing
        // library or function.
        const auto said = texts.body.substr(0, texts.body.rfind(tried.wrong));
        EXPECT_EQ(run.output.find(texts.heading + "\n" + said), 0U) << run.output;
        EXPECT_NE(said.find(tried.soname), std::string::npos) << said;
        const auto reason = run.output.find(tried.wrong, said.size());
        EXPECT_NE(reason, std::string::npos) << run.output;
        EXPECT_LT(reason, run.output.find(texts.quit + "\n")) << run.output;
    }
}

#endif

}  // namespace
}  // namespace vorn::test
