#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// An English text with numbered placeholders {0}, {1}, … and its translation. Placeholders must
// appear in the English source in increasing order; anything else is literal text. Texts are
// compared in canonical composition (NFC) and counted in user-perceived characters.
class CompiledTemplate {
public:
    // Nothing when the source has no {0} or its literal text is shorter than 2 characters.
    static std::optional<CompiledTemplate> compile(std::string_view source, std::string_view target);

    // The translation of `english` (in NFC), or nothing when the text does not fit the source.
    std::optional<std::string> apply(std::string_view english) const;

    const std::vector<std::string>& sourceLiterals() const { return sourceLiterals_; }
    int placeholderCount() const { return static_cast<int>(sourceLiterals_.size()) - 1; }
    const std::string& targetTemplate() const { return targetTemplate_; }
    std::size_t literalWeight() const { return literalWeight_; }

private:
    CompiledTemplate(std::vector<std::string> literals, std::string target, std::size_t weight)
        : sourceLiterals_(std::move(literals)), targetTemplate_(std::move(target)), literalWeight_(weight) {}

    std::vector<std::string> sourceLiterals_;
    std::string targetTemplate_;
    std::size_t literalWeight_;
};

}  // namespace vorn
