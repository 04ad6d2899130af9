#pragma once

#include <chrono>
#include <filesystem>

namespace vorn::test {

// Tells when a process opens a file (inotify): a program that looks at a file only on its way to something else
// shows where it has got to, without the test sleeping on a guess.
class FileOpenWatch {
public:
    explicit FileOpenWatch(const std::filesystem::path& file);
    ~FileOpenWatch();
    FileOpenWatch(const FileOpenWatch&) = delete;
    FileOpenWatch& operator=(const FileOpenWatch&) = delete;

    // Whether the file was opened since the watch began (or since the last opening this reported), waiting for
    // it up to `timeout`.
    bool waitForOpening(std::chrono::milliseconds timeout);

private:
    int descriptor_ = -1;
};

}  // namespace vorn::test
