#include "app/ViewModels/Models/KavoSnoozeEndFormatter.hpp"

#include <ctime>

#include "kit/Localization/VornNumberFormat.hpp"

namespace vorn {

std::string KavoSnoozeEndFormatter::format(std::chrono::system_clock::time_point end, VornLanguage language) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(end);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return {};
    return VornNumberFormat::of(language).clockTime(local.tm_hour, local.tm_min);
}

}  // namespace vorn
