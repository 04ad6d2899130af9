/*
 * Gathers a row's searchable texts in lower case at construction and answers queries by plain
 * substring search over them.
 */
#include "kit/Cloud/VornModelRowSearchText.hpp"

#include "kit/Utilities/UnicodeText.hpp"

#include <algorithm>

namespace vorn {

VornModelRowSearchText::VornModelRowSearchText(const VornUnifiedModelRowItem& row) {
    fields_.reserve(5 + row.tags.size());
    for (const std::string* field : {&row.displayName, &row.apiModelId, &row.vendor, &row.providerId, &row.summaryText})
        fields_.push_back(UnicodeText::lowercased(*field));
    for (const std::string& tag : row.tags) fields_.push_back(UnicodeText::lowercased(tag));
}

bool VornModelRowSearchText::contains(std::string_view loweredQuery) const {
    // The texts are kept apart, so a query cannot match across the end of one and the start of the
    // next.
    return std::any_of(fields_.begin(), fields_.end(), [loweredQuery](const std::string& field) {
        return field.find(loweredQuery) != std::string::npos;
    });
}

}  // namespace vorn
