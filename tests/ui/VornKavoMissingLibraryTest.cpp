// The real program, one of whose libraries bound at first use the loader cannot find, or finds but cannot use:
// it says so in a dialog, before it builds its window or over it, and ends with the loader's status for a
// missing library, whichever thread called into the library first.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/App/KavoMissingLibraryDialog.hpp"
#include "kit/System/VornLibraryLocator.hpp"
#include "support/unit/PrivateSessionBus.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/unit/TestPaths.hpp"
#include "ui/ProgramRun.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test {
namespace {

#ifdef VORN_LAZY_BINDING

// `caller` ("main", "worker" or none) is the thread that calls into the launch program's library, or with
// `call` "curl" libcurl's one-time set-up, once the window has mapped; `ending` "terminate" sends the program
// SIGTERM while the dialog is up, instead of closing it.
ProgramRun runWithDesktopLanguage(const std::filesystem::path& program, const std::string& name,
                                  const TemporaryDirectory& home, const std::string& language,
                                  const std::string& caller = {}, const std::string& ending = {},
                                  std::vector<std::pair<std::string, std::string>> environment = {},
                                  const std::string& call = {}) {
    const auto screenshot = artefactsDirectory() / (name + "-" + language + ".png");
    std::filesystem::create_directories(screenshot.parent_path());
    environment.insert(environment.end(), {{"LANGUAGE", language},
                                           {"XDG_CONFIG_HOME", (home / "config").string()},
                                           {"XDG_DATA_HOME", (home / "data").string()},
                                           {"XDG_CACHE_HOME", (home / "cache").string()}});
    return runProgram({program.string(), screenshot.string(), caller, ending, call}, environment);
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

// A folder for LD_LIBRARY_PATH that holds `file` under the name `soname`.
struct LibraryInPlaceOf {
    LibraryInPlaceOf(const std::filesystem::path& file, const std::string& soname) {
        std::filesystem::copy_file(file, folder.path() / soname);
    }
    std::vector<std::pair<std::string, std::string>> environment() const {
        return {{"LD_LIBRARY_PATH", folder.path().string()}};
    }
    TemporaryDirectory folder;
};

// A library found that cannot be used is told of over the window, naming the library at fault and what the
// loader found wrong, and the program ends with the loader's status, not by an abort: whether one of the
// library's own libraries is missing or wrong (found when the libraries are loaded after the first frame, before
// any page), it is no library at all, or it lacks a function the program was built against, and whether the main
// thread finds it when the web engine starts or a worker calls into it first, inside libcurl's one-time set-up
// too. A worker that calls first waits for the main thread, which finds the library unusable when it loads it.
// Asked to end while the dialog is up, as at the session's end, it ends the same way.
TEST(VornKavoMissingLibrary, ALibraryFoundThatCannotBeUsedIsNamedInADialogOverTheWindow) {
    const auto libz = VornLibraryLocator::ofThisProgram().find("libz.so.1");
    ASSERT_TRUE(libz);
    const LibraryInPlaceOf libzAsLibcurl(*libz, "libcurl.so.4");
    const LibraryInPlaceOf libzAsLibsecret(*libz, "libsecret-1.so.0");
    const TemporaryDirectory text;
    std::ofstream(text / "notes.txt") << "not a library\n";
    const LibraryInPlaceOf textAsLibsecret(text / "notes.txt", "libsecret-1.so.0");
    using Fault = VornLazyLibraries::Unusable::Fault;
    const struct {
        std::string name;
        const char* program;
        std::string caller;
        std::string ending;
        std::string soname;
        // What the loader's reason names.
        std::string wrong;
        Fault fault;
        std::vector<std::pair<std::string, std::string>> environment;
        std::string call;
        const char* language = "de";
    } cases[] = {
        // A library it needs is missing: that one is named.
        {"unloadable-library", "vorn_broken_library_launch", "", "", "libvornlazymissing.so", "libvornlazymissing.so",
         Fault::missing},
        {"unloadable-library-worker", "vorn_broken_library_launch", "worker", "", "libvornlazymissing.so",
         "libvornlazymissing.so", Fault::missing},
        {"library-without-function-worker", "vorn_hollow_library_launch", "worker", "", "libvornlazyhollow.so",
         "lazy_hollow_answer", Fault::incomplete},
        {"library-without-function-at-session-end", "vorn_hollow_library_launch", "worker", "terminate",
         "libvornlazyhollow.so", "lazy_hollow_answer", Fault::incomplete},
        // Another library in libcurl's place: found by the main thread when the engine starts after the first
        // frame, or first inside libcurl's one-time set-up on a worker, which the main thread's own set-up then
        // waits for.
        {"libz-as-libcurl", "vorn_library_launch", "", "", "libcurl.so.4", "curl_", Fault::incomplete,
         libzAsLibcurl.environment()},
        {"libz-as-libcurl-worker-first", "vorn_library_launch", "worker", "", "libcurl.so.4", "curl_",
         Fault::incomplete, libzAsLibcurl.environment(), "curl"},
        // A wrong libsecret, which the web engine's library needs, is named itself rather than the engine's library,
        // whether it lacks its functions or is no library at all. In Spanish a line broke inside its name.
        {"libz-as-libsecret", "vorn_library_launch", "", "", "libsecret-1.so.0", "secret_", Fault::incomplete,
         libzAsLibsecret.environment(), "", "es"},
        {"not-a-library-as-libsecret", "vorn_library_launch", "", "", "libsecret-1.so.0",
         (textAsLibsecret.folder / "libsecret-1.so.0").string(), Fault::unloadable, textAsLibsecret.environment()},
    };
    for (const auto& tried : cases) {
        SCOPED_TRACE(tried.name);
        const TemporaryDirectory home;
        const PrivateSessionBus bus;
        ASSERT_TRUE(bus.ok());
        const auto run = runWithDesktopLanguage(builtProgram(tried.program), tried.name, home, tried.language,
                                                tried.caller, tried.ending, tried.environment, tried.call);
        EXPECT_EQ(run.exitStatus, KavoMissingLibraryDialog::exitStatus) << "not ended with the loader's status";
        const auto language = *VornLanguage::fromRawValue(tried.language);
        const auto texts = KavoMissingLibraryDialog::unusable({tried.soname, tried.wrong, tried.fault}, language);
        // Heading, then the body: what is wrong, what to do, and the loader's reason, which names the missing
        // library or function.
        const auto said = texts.body.substr(0, texts.body.rfind(tried.wrong));
        EXPECT_EQ(run.output.find(texts.heading + "\n" + said), 0U) << run.output;
        EXPECT_NE(said.find(tried.soname), std::string::npos) << said;
        const auto reason = run.output.find(tried.wrong, said.size());
        EXPECT_NE(reason, std::string::npos) << run.output;
        EXPECT_LT(reason, run.output.find(texts.quit + "\n")) << run.output;
        // No line of the body breaks inside the library's name: the body's lines, joined again, hold the name
        // as often as the lines do.
        const auto times = [&](const std::string& text) {
            std::size_t count = 0;
            for (auto at = text.find(tried.soname); at != std::string::npos; at = text.find(tried.soname, at + 1))
                ++count;
            return count;
        };
        std::istringstream output(run.output);
        bool bodyLaidOut = false;
        for (std::string lines; std::getline(output, lines);) {
            if (!lines.starts_with("laid out: ")) continue;
            auto joined = lines;
            for (auto at = joined.find(" | "); at != std::string::npos; at = joined.find(" | ", at))
                joined.erase(at, 3);
            if (!joined.starts_with("laid out: " + said.substr(0, said.find('\n')))) continue;
            bodyLaidOut = true;
            EXPECT_GT(times(lines), 0U) << lines;
            EXPECT_EQ(times(lines), times(joined)) << lines;
        }
        EXPECT_TRUE(bodyLaidOut) << run.output;
    }
}

// Until the web engine starts, the main thread loads none of them: a call of its own into one first, which may come
// inside a one-time set-up as here, stops the program, naming the function, with a library that can be used too.
TEST(VornKavoMissingLibrary, TheMainThreadsFirstCallBeforeTheWebEngineStartsIsRefused) {
#ifdef NDEBUG
    GTEST_SKIP() << "built without assertions";
#endif
    const TemporaryDirectory home;
    const PrivateSessionBus bus;
    ASSERT_TRUE(bus.ok());
    const auto run =
        runWithDesktopLanguage(builtProgram("vorn_library_launch"), "main-first", home, "en", "main", "", {}, "curl");
    EXPECT_EQ(run.signal, SIGABRT);
    EXPECT_NE(run.errors.find(" in libcurl.so.4 was called first on the thread that holds loading"), std::string::npos)
        << run.errors;
}

#endif

}  // namespace
}  // namespace vorn::test
