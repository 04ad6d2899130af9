#pragma once

#include "kit/Cloud/VornUnifiedModelRowItem.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The texts a model row is searched by (name, model id, vendor, provider, summary and tags),
// lower-cased once when the row is listed, so that a keystroke compares plain bytes instead of
// lower-casing every row again.
class VornModelRowSearchText {
public:
    explicit VornModelRowSearchText(const VornUnifiedModelRowItem& row);

    // `loweredQuery` already trimmed, lower-cased and not empty: one substring of one text.
    bool contains(std::string_view loweredQuery) const;

private:
    std::vector<std::string> fields_;
};

}  // namespace vorn
