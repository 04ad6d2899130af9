#pragma once

#include "kit/Utilities/JsonFields.hpp"

namespace vorn {

// How far the assistant and outside agents may act on a page.
enum class KavoAIPermissionMode { readOnly, draftOnly, interactiveApproved };

template <>
struct EnumRawValues<KavoAIPermissionMode> {
    static constexpr std::array<std::string_view, 3> names = {"readOnly", "draftOnly", "interactiveApproved"};
};

}  // namespace vorn
