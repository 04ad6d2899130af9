/*
 * Settles which version and build number the program reports: the stamped build values pass
 * through resolve(), which replaces each missing or blank one by its own fallback.
 */
#include "kit/Utilities/VornAppVersion.hpp"

#include <VornBuildInfo.hpp>

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

// An absent value and one of only white space both give the fallback; " 2.1 " gives "2.1". The
// result is a copy, independent of the views passed in.
std::string valueOr(std::optional<std::string_view> value, std::string_view fallback) {
    if (value) {
        const auto trimmed = UnicodeText::trimmed(*value);
        if (!trimmed.empty()) return std::string(trimmed);
    }
    return std::string(fallback);
}

}  // namespace

VornAppVersion VornAppVersion::current(std::string_view fallbackVersion, std::string_view fallbackBuild) {
    return resolve(buildinfo::version, buildinfo::build, fallbackVersion, fallbackBuild);
}

VornAppVersion VornAppVersion::resolve(std::optional<std::string_view> shortVersion,
                                       std::optional<std::string_view> build, std::string_view fallbackVersion,
                                       std::string_view fallbackBuild) {
    return {valueOr(shortVersion, fallbackVersion), valueOr(build, fallbackBuild)};
}

}  // namespace vorn
