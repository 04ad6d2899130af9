#pragma once

#include "core/Services/KavoServiceTemplateSource.hpp"

namespace vorn {

// The services the product knows, each with its real site; built once and never changed.
class KavoBuiltInServiceTemplates : public KavoServiceTemplateSource {
public:
    static const KavoBuiltInServiceTemplates& shared();

    const std::vector<KavoServiceTemplate>& templates() const override;
    const std::vector<std::string>& popularTemplateIDs() const override;
};

}  // namespace vorn
