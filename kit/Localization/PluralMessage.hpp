#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorn {

// A translation in ICU MessageFormat with plural arguments, such as
// "{0, plural, one {# служба} few {# службы} many {# служб} other {# службы}}": the number given for a
// plural argument picks the form by the plural rules of the locale and fills its "#" in the locale's digits.
class PluralMessage {
public:
    using Argument = std::variant<std::int64_t, std::string>;

    // Whether a translation has a plural argument at all, and so is read as MessageFormat.
    static bool isPluralPattern(std::string_view pattern);
    // Nothing when the pattern is not valid MessageFormat.
    static std::optional<PluralMessage> compile(std::string_view pattern, const std::string& localeID);

    // Argument i fills {i}; nothing when a plural argument is given no number.
    std::optional<std::string> format(const std::vector<Argument>& arguments) const;

private:
    struct Prototype;
    explicit PluralMessage(std::shared_ptr<const Prototype> prototype) : prototype_(std::move(prototype)) {}

    std::shared_ptr<const Prototype> prototype_;
};

}  // namespace vorn
