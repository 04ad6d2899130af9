#pragma once

#include "core/Services/KavoServiceCatalog.hpp"
#include "core/Services/KavoServiceTemplateSource.hpp"
#include "support/webkit/FixtureServer.hpp"

namespace vorn::test {

// The built-in templates with every site on `server`: each template's page (/templates/<id>, titled with its name)
// is served there and its address is the only domain it allows. While it lives the catalog offers these, so a test
// that adds templates in the running application loads no real site.
class LoopbackServiceTemplates : public KavoServiceTemplateSource {
public:
    explicit LoopbackServiceTemplates(FixtureServer& server);

    const std::vector<KavoServiceTemplate>& templates() const override { return templates_; }
    const std::vector<std::string>& popularTemplateIDs() const override;

    // The page the template `id` opens.
    static std::string pagePath(const std::string& id) { return "/templates/" + id; }

private:
    std::vector<KavoServiceTemplate> templates_;
    KavoServiceCatalog::SourceReplacement replacement_{*this};
};

}  // namespace vorn::test
