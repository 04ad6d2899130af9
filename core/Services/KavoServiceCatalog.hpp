#pragma once

#include "core/Models/KavoServiceCategory.hpp"
#include "core/Models/KavoServiceTemplate.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The built-in service templates, in display order; built once and never changed.
class KavoServiceCatalog {
public:
    static const std::vector<KavoServiceTemplate>& allTemplates();
    static const std::vector<std::string>& popularTemplateIDs();

    // The first template whose id equals `id` ignoring letter case (not trimmed).
    static const KavoServiceTemplate* templateFor(std::string_view id);

    // Templates whose display name, id, short code or summaries contain the trimmed, lower-cased
    // query (every template for a blank one), limited to `category` when given; in catalog order.
    static std::vector<KavoServiceTemplate> search(std::string_view query,
                                                   std::optional<KavoServiceCategory> category = std::nullopt);
};

}  // namespace vorn
