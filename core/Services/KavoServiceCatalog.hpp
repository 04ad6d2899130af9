#pragma once

#include "core/Models/KavoServiceCategory.hpp"
#include "core/Models/KavoServiceTemplate.hpp"
#include "core/Services/KavoServiceTemplateSource.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The service templates users pick from, in display order: the built-in ones unless a source replaces them.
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

    // While it lives, the catalog's templates are those of `source` (the tests' on loopback, so that adding a
    // template loads no real site). Made on the main thread before anything reads the catalog, one at a time;
    // what the catalog returned before or during it is not kept past it.
    class SourceReplacement {
    public:
        explicit SourceReplacement(const KavoServiceTemplateSource& source);
        ~SourceReplacement();
        SourceReplacement(const SourceReplacement&) = delete;
        SourceReplacement& operator=(const SourceReplacement&) = delete;
    };
};

}  // namespace vorn
