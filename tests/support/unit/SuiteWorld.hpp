#pragma once

#include <gio/gio.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "kit/System/VornSuiteApp.hpp"
#include "kit/System/VornSuiteAppPresence.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

namespace vorn::test {

// A home, application folders and a support folder of the test's own, so installed siblings and
// their tools are exactly the ones a test puts there.
class SuiteWorld {
public:
    SuiteWorld() { std::filesystem::create_directories(root_ / "data/applications"); }

    std::filesystem::path path(const std::string& name) const { return root_ / name; }
    std::filesystem::path home() const { return root_ / "home"; }

    // A sibling's desktop entry whose command line is `command`; GLib notices entries through its
    // folder monitor, so this waits until the entry is seen as written.
    void install(VornSuiteApp app, const std::string& command) const {
        std::ofstream(entry(app)) << "[Desktop Entry]\nType=Application\nName=" << rawValue(app) << "\nExec=" << command
                                  << "\n";
        const auto program = command.substr(0, command.find(' '));
        iterateMainContextUntil([app, program] {
            const auto seen = VornSuiteAppPresence::installedProgram(app);
            return seen && seen->string() == program;
        });
    }
    void uninstall(VornSuiteApp app) const {
        std::filesystem::remove(entry(app));
        iterateMainContextUntil([app] { return !VornSuiteAppPresence::isInstalled(app); });
    }

    // An executable shell script.
    static std::filesystem::path writeTool(const std::filesystem::path& file, const std::string& body,
                                           bool executable = true) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(
            file, executable ? std::filesystem::perms::owner_all
                             : std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        return file;
    }

private:
    std::filesystem::path entry(VornSuiteApp app) const {
        return root_ / "data/applications" / (bundleIdentifier(app) + ".desktop");
    }

    TemporaryDirectory root_{"vorn-suite"};
    ScopedEnvironment dataHome_{"XDG_DATA_HOME", (root_.path() / "data").string()};
    // The system's own folders stay (icon themes live there); no suite app is installed in them.
    ScopedEnvironment dataDirs_{"XDG_DATA_DIRS", (root_.path() / "system").string() + ":/usr/local/share:/usr/share"};
    ScopedEnvironment home_{"HOME", (root_.path() / "home").string()};
};

// A program run by the test with its standard input held open and its output read line by line.
class LineProcess {
public:
    explicit LineProcess(const std::vector<std::string>& argv) {
        std::vector<const gchar*> args;
        for (const auto& a : argv) args.push_back(a.c_str());
        args.push_back(nullptr);
        process_ = g_subprocess_newv(
            args.data(), GSubprocessFlags(G_SUBPROCESS_FLAGS_STDIN_PIPE | G_SUBPROCESS_FLAGS_STDOUT_PIPE), nullptr);
        if (process_) lines_ = g_data_input_stream_new(g_subprocess_get_stdout_pipe(process_));
    }
    ~LineProcess() {
        if (!process_) return;
        g_output_stream_close(g_subprocess_get_stdin_pipe(process_), nullptr, nullptr);
        g_subprocess_wait(process_, nullptr, nullptr);
        g_object_unref(lines_);
        g_object_unref(process_);
    }
    LineProcess(const LineProcess&) = delete;
    LineProcess& operator=(const LineProcess&) = delete;

    // The next line, waiting on the main loop; none at the end or after the limit.
    std::optional<std::string> nextLine(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        if (!process_) return std::nullopt;
        struct Read {
            bool done = false;
            std::optional<std::string> line;
        } read;
        GCancellable* cancellable = g_cancellable_new();
        g_data_input_stream_read_line_async(
            lines_, G_PRIORITY_DEFAULT, cancellable,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                auto* r = static_cast<Read*>(data);
                gchar* text =
                    g_data_input_stream_read_line_finish(G_DATA_INPUT_STREAM(source), result, nullptr, nullptr);
                if (text) r->line = text;
                g_free(text);
                r->done = true;
            },
            &read);
        if (!iterateMainContextUntil([&] { return read.done; }, limit)) {
            // The read must end before `read` goes out of scope.
            g_cancellable_cancel(cancellable);
            while (!read.done) g_main_context_iteration(nullptr, TRUE);
        }
        g_object_unref(cancellable);
        return read.line;
    }

    // Closes its input, which tells a listening peer to end, collects what else it said and waits
    // until the process is gone.
    std::vector<std::string> finish() {
        g_output_stream_close(g_subprocess_get_stdin_pipe(process_), nullptr, nullptr);
        std::vector<std::string> rest;
        while (auto line = nextLine()) rest.push_back(*line);
        g_subprocess_wait(process_, nullptr, nullptr);
        return rest;
    }

private:
    GSubprocess* process_ = nullptr;
    GDataInputStream* lines_ = nullptr;
};

}  // namespace vorn::test
