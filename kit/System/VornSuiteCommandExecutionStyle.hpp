#pragma once

#include <array>
#include <string_view>

#include "kit/Utilities/JsonFields.hpp"

namespace vorn {

// What the command bus does with a command.
enum class VornSuiteCommandExecutionStyle {
    // The sibling's command-line tool first, then silent delivery to the running app.
    headlessFeature,
    // Delivered to the running app or by starting it; never brought to the front.
    overlayOrMiniUI,
    // Delivered to the running app or by starting it; brought to the front when asked.
    openUI,
};

template <>
struct EnumRawValues<VornSuiteCommandExecutionStyle> {
    static constexpr std::array<std::string_view, 3> names{"headlessFeature", "overlayOrMiniUI", "openUI"};
};

}  // namespace vorn
