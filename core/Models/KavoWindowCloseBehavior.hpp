#pragma once

#include "kit/Utilities/JsonFields.hpp"

namespace vorn {

// What closing the main window does.
enum class KavoWindowCloseBehavior { ask, hideToMenuBar, quit };

template <>
struct EnumRawValues<KavoWindowCloseBehavior> {
    static constexpr std::array<std::string_view, 3> names = {"ask", "hideToMenuBar", "quit"};
};

}  // namespace vorn
