#pragma once

#include "kit/Utilities/JsonFields.hpp"

namespace vorn {

// Catalog group of a service; stored as the case name.
enum class KavoServiceCategory { messaging, teamWork, socialDM, mailProductivity, custom };

template <>
struct EnumRawValues<KavoServiceCategory> {
    static constexpr std::array<std::string_view, 5> names = {"messaging", "teamWork", "socialDM", "mailProductivity",
                                                              "custom"};
};

}  // namespace vorn
