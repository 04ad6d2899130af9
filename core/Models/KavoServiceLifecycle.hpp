#pragma once

#include "kit/Utilities/JsonFields.hpp"

namespace vorn {

// Web view lifecycle of one service.
enum class KavoServiceLifecycle { notLoaded, loading, awake, sleeping };

template <>
struct EnumRawValues<KavoServiceLifecycle> {
    static constexpr std::array<std::string_view, 4> names = {"notLoaded", "loading", "awake", "sleeping"};
};

}  // namespace vorn
