#pragma once

#include "kit/Utilities/JsonFields.hpp"

namespace vorn {

// What the right-hand drawer of the main window shows.
enum class KavoRightPanelMode { feed, aiChat };

template <>
struct EnumRawValues<KavoRightPanelMode> {
    static constexpr std::array<std::string_view, 2> names = {"feed", "aiChat"};
};

}  // namespace vorn
