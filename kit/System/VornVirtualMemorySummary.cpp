/*
 * Derives totals, percentages and short texts from the summary's stored figures, without reading
 * the system or changing a field. The totals build on one another: Brevik's capacity and swap make
 * the allotted sum, which joins physical memory in the effective capacity, and the used side runs
 * in parallel. The virtual percentage and both virtual usage texts start from these totals, so
 * changing what a total counts changes them too.
 */
#include "kit/System/VornVirtualMemorySummary.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "kit/System/BrevikLiveStatus.hpp"
#include "kit/Utilities/VornByteFormatter.hpp"

namespace vorn {
namespace {

double percentOf(std::int64_t part, std::int64_t whole) {
    if (whole <= 0) return 0;
    // Dividing as doubles keeps the fraction, and the clamp covers figures that do not fit
    // together: 3 of 2 gives 100, -1 of 2 gives 0.
    return std::clamp(static_cast<double>(part) / static_cast<double>(whole) * 100, 0.0, 100.0);
}

std::int64_t sum(std::initializer_list<std::int64_t> parts) {
    std::int64_t total = 0;
    for (auto part : parts) total = vornSaturatingSum(total, part);
    return total;
}

}  // namespace

std::int64_t VornVirtualMemorySummary::totalBrevikVirtualCapacityBytes() const {
    return sum({diskPoolVirtualBytes, sparseDiskVirtualBytes, ramDiskTotalBytes});
}

std::int64_t VornVirtualMemorySummary::totalVirtualAllocatedBytes() const {
    // The larger swap figure keeps used swap within the allotted sum: a total of 0 with 5 bytes
    // used counts as 5.
    return sum({totalBrevikVirtualCapacityBytes(), std::max(swapTotalBytes, swapUsedBytes)});
}

std::int64_t VornVirtualMemorySummary::totalVirtualUsedBytes() const {
    // RAM disks count in full here as in the capacity, so a lone 2 GB RAM disk without swap makes
    // virtual use 100 %.
    return sum({swapUsedBytes, diskPoolActualDiskBytes, sparseDiskActualBytes, ramDiskTotalBytes});
}

std::int64_t VornVirtualMemorySummary::totalEffectiveMemoryCapacityBytes() const {
    return sum({physicalTotalBytes, totalVirtualAllocatedBytes()});
}

std::int64_t VornVirtualMemorySummary::totalEffectiveUsedBytes() const {
    return sum({physicalUsedBytes, totalVirtualUsedBytes()});
}

double VornVirtualMemorySummary::physicalUsedPercent() const {
    return percentOf(physicalUsedBytes, physicalTotalBytes);
}

double VornVirtualMemorySummary::swapUsedPercent() const { return percentOf(swapUsedBytes, swapTotalBytes); }

double VornVirtualMemorySummary::virtualUsedPercent() const {
    return percentOf(totalVirtualUsedBytes(), totalVirtualAllocatedBytes());
}

std::string VornVirtualMemorySummary::virtualSpaceUsageText(VornLanguage language) const {
    const auto allocated = totalVirtualAllocatedBytes();
    if (allocated < 1) return VornByteFormatter::format(0, language);
    return VornByteFormatter::format(totalVirtualUsedBytes(), language) + " / " +
           VornByteFormatter::format(allocated, language);
}

std::string VornVirtualMemorySummary::compactVirtualUsedToken() const {
    if (const auto used = totalVirtualUsedBytes(); used > 0) {
        // Decimal units, with fewer digits as the figure grows: 123,400,000,000 bytes give "123G",
        // 1,234,000,000 give "1.2G" and 45,000,000 give "45M".
        const double g = static_cast<double>(used) / 1e9;
        if (g >= 100) return fmt::format("{:.0f}G", g);
        if (g >= 1) return fmt::format("{:.1f}G", g);
        return fmt::format("{:.0f}M", static_cast<double>(used) / 1e6);
    }
    const auto allocated = totalVirtualAllocatedBytes();
    if (allocated <= 0) return "0G";
    const double g = static_cast<double>(allocated) / 1e9;
    // With nothing used there is no megabyte step, and the decimal goes from 10 up: 500,000,000
    // bytes allotted give "0.5G", 64,000,000,000 give "64G".
    return g < 10 ? fmt::format("{:.1f}G", g) : fmt::format("{:.0f}G", g);
}

std::string VornVirtualMemorySummary::compactBadgeText(VornLanguage language) const {
    const auto size = [language](std::int64_t bytes) { return VornByteFormatter::format(bytes, language); };
    std::vector<std::string> pieces;
    if (activeDiskPoolCount >= 1) pieces.push_back("Pool " + size(diskPoolVirtualBytes));
    if (mountedSparseDiskCount >= 1) pieces.push_back("vDisk " + size(sparseDiskVirtualBytes));
    if (mountedRAMDiskCount >= 1) pieces.push_back("RAMDisk " + size(ramDiskTotalBytes));
    // Swap in use is always named. Idle swap appears only when no pool, image or RAM disk came
    // before it, so a pool beside 8 GB of unused swap shows the pool alone.
    if (swapUsedBytes >= 1)
        pieces.push_back("Swap " + size(swapUsedBytes));
    else if (swapTotalBytes >= 1 && pieces.empty())
        pieces.push_back("Swap " + size(0) + " / " + size(swapTotalBytes));
    std::string text;
    // The text is empty only before the first piece, so " + " falls between pieces and never
    // leads.
    for (const auto& piece : pieces) text += (text.empty() ? "" : " + ") + piece;
    return text;
}

}  // namespace vorn
