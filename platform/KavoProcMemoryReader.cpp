/*
 * Measures memory by parsing text files under the proc root. The host's figure is one field of its
 * own status file; the web processes' figure first needs the parent of every listed process, from
 * which a map of parents to children is built and then walked downwards from the host. A process
 * may end between two reads, so the helpers answer a file they cannot open with no value, an empty
 * name or 0, and the sum goes on without it.
 */
#include "platform/KavoProcMemoryReader.hpp"

#include <charconv>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {
namespace {

std::optional<pid_t> pidNamed(const std::string& name) {
    pid_t pid = 0;
    const auto* end = name.data() + name.size();
    const auto [rest, error] = std::from_chars(name.data(), end, pid);
    // The whole name has to be a number: "1234" is taken as a process, while "self" and "12a" are
    // not.
    if (error != std::errc() || rest != end) return std::nullopt;
    return pid;
}

// The value in kB of the first line starting with `key` (for example "VmRSS:"), in bytes.
std::uint64_t kilobyteField(const std::filesystem::path& file, std::string_view key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with(key)) continue;
        std::string_view value(line);
        value.remove_prefix(key.size());
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        std::uint64_t kilobytes = 0;
        const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), kilobytes);
        // Parsing stops at the space before the unit, so "VmRSS:  2048 kB" gives 2048 * 1024 =
        // 2097152 bytes.
        return error == std::errc() ? kilobytes * 1024 : 0;
    }
    return 0;
}

// The parent's id from a stat line; the name in parentheses may itself hold spaces and parentheses.
std::optional<pid_t> parentOf(const std::filesystem::path& statFile) {
    std::ifstream in(statFile);
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    // The last parenthesis is the one that closes the name, since only the state and numbers
    // follow it. In "42 (a) b) S 7 42" it is the one after "b", and the parent read is 7.
    const auto close = line.rfind(')');
    if (close == std::string::npos || close + 4 > line.size()) return std::nullopt;
    // ") S 1234 ..." : state, then the parent.
    const auto start = line.find(' ', close + 2);
    if (start == std::string::npos) return std::nullopt;
    const auto end = line.find(' ', start + 1);
    return pidNamed(line.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1));
}

// A file that cannot be read gives an empty name, which fails the "WebKit" test, so the process is
// not counted.
std::string commandName(const std::filesystem::path& processFolder) {
    std::ifstream in(processFolder / "comm");
    std::string name;
    std::getline(in, name);
    return name;
}

}  // namespace

KavoProcMemoryReader::KavoProcMemoryReader(std::filesystem::path procRoot, pid_t hostPID)
    : root_(std::move(procRoot)), host_(hostPID) {}

std::uint64_t KavoProcMemoryReader::hostResidentBytes() const {
    return kilobyteField(root_ / std::to_string(host_) / "status", "VmRSS:");
}

std::uint64_t KavoProcMemoryReader::webProcessesBytes() const {
    // A stat file names only the parent, so the pairs of all processes are gathered before
    // anything can be looked up downwards.
    std::multimap<pid_t, pid_t> children;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root_, error)) {
        const auto pid = pidNamed(entry.path().filename().string());
        if (!pid) continue;
        if (const auto parent = parentOf(entry.path() / "stat")) children.emplace(*parent, *pid);
    }
    // The sandbox puts helpers between the host and the web processes: walk every descendant.
    std::uint64_t total = 0;
    // The table is not read in one instant, and ids can be reused meanwhile; this set keeps the
    // walk from going round in a circle or counting a process twice. The host is in it from the
    // start and is not part of the total.
    std::set<pid_t> seen{host_};
    std::vector<pid_t> frontier{host_};
    while (!frontier.empty()) {
        const pid_t parent = frontier.back();
        frontier.pop_back();
        const auto [first, last] = children.equal_range(parent);
        for (auto it = first; it != last; ++it) {
            if (!seen.insert(it->second).second) continue;
            frontier.push_back(it->second);
            const auto folder = root_ / std::to_string(it->second);
            // A process with another name adds nothing itself, but it is already in the frontier,
            // so web processes below it are still found.
            if (commandName(folder).starts_with("WebKit")) total += kilobyteField(folder / "smaps_rollup", "Pss:");
        }
    }
    return total;
}

}  // namespace vorn
