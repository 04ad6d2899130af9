/*
 * Names, writes and prunes PNG captures in one folder. The name builder and the name check share
 * the same prefix, suffix and tag length, so a capture is recognised by its name alone and no
 * index is kept. Writing does not prune; the caller runs the two separately. Pruning judges age by
 * modification time, not by the seconds in the name.
 */
#include "app/Web/KavoCaptureFolder.hpp"

#include <algorithm>
#include <system_error>
#include <vector>

#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

namespace {

constexpr std::string_view prefix = "kavo-";
constexpr std::string_view suffix = ".png";
constexpr std::size_t tagLength = 6;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpperHex(char c) { return isDigit(c) || (c >= 'A' && c <= 'F'); }

KavoWebViewPoolError fileError(const FileError& error) {
    return {KavoCaptureFolder::fileErrorDomain, error.code, error.message};
}

}  // namespace

std::string KavoCaptureFolder::newFileName(std::chrono::system_clock::time_point now) {
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    return std::string(prefix) + std::to_string(seconds) + "-" + VornUUID::random().toString().substr(0, tagLength) +
           std::string(suffix);
}

bool KavoCaptureFolder::isCaptureFileName(std::string_view name) {
    if (!name.starts_with(prefix) || !name.ends_with(suffix)) return false;
    name.remove_prefix(prefix.size());
    name.remove_suffix(suffix.size());
    auto dash = name.find('-');
    // An empty seconds part must be refused here, because all_of below is true for an empty range.
    // "1700000000-0A1B2C" splits into ten digits and a six-character tag.
    if (dash == 0 || dash == std::string_view::npos) return false;
    auto seconds = name.substr(0, dash);
    auto tag = name.substr(dash + 1);
    return std::all_of(seconds.begin(), seconds.end(), isDigit) && tag.size() == tagLength &&
           std::all_of(tag.begin(), tag.end(), isUpperHex);
}

tl::expected<std::filesystem::path, KavoWebViewPoolError> KavoCaptureFolder::write(
    const std::filesystem::path& folder, std::string_view png, std::chrono::system_clock::time_point now) {
    if (auto made = ensurePrivateDirectory(folder); !made) return tl::unexpected(fileError(made.error()));
    auto file = folder / newFileName(now);
    if (auto written = writeFileAtomically(file, png, 0600); !written)
        return tl::unexpected(fileError(written.error()));
    return file;
}

void KavoCaptureFolder::prune(const std::filesystem::path& folder) {
    struct Capture {
        std::filesystem::path path;
        std::filesystem::file_time_type modified;
    };
    std::vector<Capture> captures;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        auto name = it->path().filename().string();
        if (!isCaptureFileName(name)) continue;
        std::error_code timeError;
        auto modified = it->last_write_time(timeError);
        // A capture whose time cannot be read counts as the oldest, so it is among the first to
        // go.
        captures.push_back({it->path(), timeError ? std::filesystem::file_time_type::min() : modified});
    }
    // A listing that broke off removes nothing. The size check also keeps begin() + keptCaptures
    // inside the vector.
    if (ec || captures.size() <= keptCaptures) return;
    std::stable_sort(captures.begin(), captures.end(),
                     [](const Capture& a, const Capture& b) { return a.modified > b.modified; });
    // Newest come first, so with 23 captures the indexes 20 to 22 are removed.
    for (auto it = captures.begin() + keptCaptures; it != captures.end(); ++it) {
        std::error_code ignored;
        std::filesystem::remove(it->path, ignored);
    }
}

}  // namespace vorn
