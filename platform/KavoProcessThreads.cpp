/*
 * Lists a process's threads from the numeric folder names in its task folder under /proc.
 */
#include "platform/KavoProcessThreads.hpp"

#include <charconv>
#include <filesystem>
#include <optional>
#include <string>

namespace vorn {
namespace {

std::optional<pid_t> idNamed(const std::string& name) {
    pid_t id = 0;
    const auto* end = name.data() + name.size();
    const auto [rest, error] = std::from_chars(name.data(), end, id);
    if (error != std::errc() || rest != end) return std::nullopt;
    return id;
}

}  // namespace

std::vector<pid_t> KavoProcessThreads::of(pid_t process) {
    std::vector<pid_t> threads;
    std::error_code error;
    const auto folder = std::filesystem::path("/proc") / std::to_string(process) / "task";
    // The error code forms keep a process that ends halfway from raising an exception: the loop
    // stops there and returns the threads found so far, or none if the folder could not be opened.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (const auto thread = idNamed(entry->path().filename().string())) threads.push_back(*thread);
    return threads;
}

}  // namespace vorn
