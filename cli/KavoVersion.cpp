/*
 * Reads the program's version and build from a VERSION file, falling back to the defaults in
 * KavoVersion. readBundleOrRepoVersion builds the candidate paths from the running executable's
 * folder, readFirst picks the file, and parse turns its text into the two fields.
 */
#include "cli/KavoVersion.hpp"

#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

// The program's own file, so that a program started through the search path still finds its
// installed VERSION file.
std::filesystem::path executableFolder() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec);
    return self.parent_path();
}

}  // namespace

KavoVersion KavoVersion::parse(std::string_view text) {
    KavoVersion result;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The last line may lack a line feed. Without this case npos + 1 would wrap to 0 and the
        // loop would read the same line for ever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.starts_with("VERSION="))
            result.version = UnicodeText::trimmed(line.substr(8));
        else if (line.starts_with("BUILD="))
            result.build = UnicodeText::trimmed(line.substr(6));
    }
    return result;
}

KavoVersion KavoVersion::readFirst(const std::vector<std::filesystem::path>& candidates) {
    for (const auto& candidate : candidates) {
        auto text = readWholeFile(candidate);
        // The chosen file ends the search even if it holds neither key; the defaults then stand.
        if (text && UnicodeText::isValidUtf8(*text)) return parse(*text);
    }
    return {};
}

KavoVersion KavoVersion::readBundleOrRepoVersion() {
    const auto folder = executableFolder();
    return readFirst({(folder / "../share/vornkavo/VERSION").lexically_normal(),
                      (folder / "../Resources/VERSION").lexically_normal(), "VERSION"});
}

}  // namespace vorn
