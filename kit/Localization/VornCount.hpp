#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace vorn {

// How many things a text counts. Only a whole number makes one, so a text that counts cannot be
// given "3/5" or a name where its plural forms need a number to choose by.
class VornCount {
public:
    template <std::integral Number>
    requires(!std::same_as<std::remove_cv_t<Number>, bool> &&
             !std::same_as<std::remove_cv_t<Number>, char>) constexpr VornCount(Number value)
        : value_(static_cast<std::int64_t>(value)) {}

    constexpr std::int64_t value() const { return value_; }

private:
    std::int64_t value_;
};

}  // namespace vorn
