#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// A translation in ICU MessageFormat with plural arguments, such as
// "{0, plural, one {# служба} few {# службы} many {# служб} other {# службы}}": count i picks the forms of
// {i, plural, …} by the plural rules of the locale. ICU only chooses; what "#" and a plain {i} read is
// given with the count, so every number is written by the caller's one formatter.
class PluralMessage {
public:
    // Whether a translation has a plural argument at all, and so is read as MessageFormat.
    static bool isPluralPattern(std::string_view pattern);
    // Nothing when the pattern is not valid MessageFormat, names an argument or offsets a plural.
    static std::optional<PluralMessage> compile(std::string_view pattern, const std::string& localeID);

    // `shown[i]` is what "#" in {i, plural, …} and a plain {i} put in place of counts[i]; nothing when the
    // pattern has an argument beyond the counts.
    std::optional<std::string> format(const std::vector<std::int64_t>& counts,
                                      const std::vector<std::string>& shown) const;

private:
    struct Prototype;
    explicit PluralMessage(std::shared_ptr<const Prototype> prototype) : prototype_(std::move(prototype)) {}

    std::shared_ptr<const Prototype> prototype_;
};

}  // namespace vorn
