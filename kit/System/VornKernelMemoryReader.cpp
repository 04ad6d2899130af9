/*
 * Gathers memory, swap and pressure figures from text files under the two roots. Each source is
 * read on its own, so one that is missing leaves its figures at their defaults without stopping
 * the rest. Compressed memory is a sum: meminfo sets it first and the zram devices add to it, so
 * that order must stay.
 */
#include "kit/System/VornKernelMemoryReader.hpp"

#include <charconv>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>

#include "kit/Utilities/AtomicFile.hpp"

namespace vorn {
namespace {

// Parses the number at the start of the text, whatever the locale, and ignores what follows it.
// Leading spaces are not skipped and make it fail.
template <typename Number>
std::optional<Number> number(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    return value;
}

// "MemTotal:  16314300 kB" lines as bytes by name.
std::map<std::string, std::int64_t> meminfo(const std::string& text) {
    std::map<std::string, std::int64_t> out;
    std::istringstream lines(text);
    std::string name, unit;
    std::int64_t value = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        // A line without a unit, such as a huge page count, leaves `unit` untouched on extraction,
        // so the previous line's "kB" would otherwise scale a plain count.
        unit.clear();
        if (!(fields >> name >> value)) continue;
        fields >> unit;
        if (name.ends_with(':')) name.pop_back();
        // 16314300 kB becomes 16705843200 bytes.
        out[name] = unit == "kB" ? value * 1024 : value;
    }
    return out;
}

// The "avg10=" figure of the line that starts with `kind` in the pressure stall file.
std::optional<double> stallPercent(const std::string& text, std::string_view kind) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with(kind)) continue;
        const auto at = line.find("avg10=");
        if (at == std::string::npos) return std::nullopt;
        // 6 is the length of "avg10=". In "full avg10=12.50 avg60=3.10" the figure starts at 11
        // and the next space is at 16, so five characters, "12.50", are parsed.
        const auto start = at + 6;
        return number<double>(std::string_view(line).substr(start, line.find(' ', start) - start));
    }
    return std::nullopt;
}

}  // namespace

VornKernelMemoryReader::VornKernelMemoryReader(std::filesystem::path procRoot, std::filesystem::path sysRoot)
    : proc_(std::move(procRoot)), sys_(std::move(sysRoot)) {}

VornKernelMemoryFigures VornKernelMemoryReader::read() const {
    VornKernelMemoryFigures figures;
    if (auto text = readWholeFile(proc_ / "meminfo")) {
        const auto values = meminfo(*text);
        auto get = [&](const char* name) { return values.count(name) ? values.at(name) : std::int64_t{0}; };
        figures.physicalTotalBytes = get("MemTotal");
        // Without MemAvailable the used figure stays 0; subtracting a missing value would report
        // all memory as used.
        if (values.count("MemAvailable"))
            figures.physicalUsedBytes = std::max<std::int64_t>(get("MemTotal") - get("MemAvailable"), 0);
        figures.compressedBytes = get("Zswap");
    }

    // zram keeps its compressed pages in memory; the third figure is the memory it uses for them.
    std::error_code ec;
    // With the error code given, a missing folder yields an empty range instead of throwing.
    for (const auto& device : std::filesystem::directory_iterator(sys_ / "block", ec)) {
        if (!device.path().filename().string().starts_with("zram")) continue;
        auto stat = readWholeFile(device.path() / "mm_stat");
        if (!stat) continue;
        std::istringstream fields(*stat);
        std::int64_t original = 0, compressed = 0, used = 0;
        // Adds only when all three numbers parse, so a short line contributes nothing.
        if (fields >> original >> compressed >> used) figures.compressedBytes += used;
    }

    if (auto swaps = readWholeFile(proc_ / "swaps")) {
        std::istringstream lines(*swaps);
        std::string line;
        std::getline(lines, line);  // the header
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string file, type;
            std::int64_t size = 0, used = 0;
            if (!(fields >> file >> type >> size >> used)) continue;
            figures.swapTotalBytes += size * 1024;
            figures.swapUsedBytes += used * 1024;
            // /dev/mapper names are links to the dm-N device whose uuid tells a dm-crypt mapping.
            std::error_code resolved;
            // Resolving can fail, for instance when the listed file is gone; the name is then used
            // as listed.
            auto device = std::filesystem::canonical(file, resolved);
            if (resolved) device = file;
            const auto uuid = readWholeFile(sys_ / "block" / device.filename() / "dm/uuid");
            // One area without a CRYPT- uuid settles it, since nothing sets the flag back to true.
            // A swap file has no block entry of its own name and so counts as not encrypted.
            if (!uuid || !uuid->starts_with("CRYPT-")) figures.swapEncrypted = false;
        }
    }

    if (auto pressure = readWholeFile(proc_ / "pressure/memory")) {
        // "full" is tested first so that critical wins over warning. Both bounds are inclusive:
        // full 3 with some 10 gives "warning", full 10 gives "critical". A missing line counts as
        // 0.
        if (stallPercent(*pressure, "full").value_or(0) >= criticalStallPercent)
            figures.pressureLevel = "critical";
        else if (stallPercent(*pressure, "some").value_or(0) >= warningStallPercent)
            figures.pressureLevel = "warning";
    }
    return figures;
}

}  // namespace vorn
