#pragma once

#include "core/Models/KavoServiceTemplate.hpp"

#include <string>
#include <vector>

namespace vorn {

// Where the catalog takes its templates from: the product's built-in ones, or the tests' own on loopback.
class KavoServiceTemplateSource {
public:
    virtual ~KavoServiceTemplateSource() = default;

    // In display order; unchanged while the source lives.
    virtual const std::vector<KavoServiceTemplate>& templates() const = 0;
    // Ids of the templates the welcome screen offers, in its order.
    virtual const std::vector<std::string>& popularTemplateIDs() const = 0;
};

}  // namespace vorn
