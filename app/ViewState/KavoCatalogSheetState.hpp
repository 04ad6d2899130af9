#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/ViewModels/Published.hpp"
#include "core/Models/KavoServiceCategory.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoServiceTemplate.hpp"
#include "core/Models/KavoUserAgentMode.hpp"
#include "core/Services/KavoServiceListAdditions.hpp"
#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// What the add-service sheet holds while it is open: the filters, the picked template and the
// form that configures it. One instance per presentation; nothing of it is stored.
class KavoCatalogSheetState {
public:
    Published<std::string> searchQuery;
    Published<std::optional<KavoServiceCategory>> selectedCategory;
    Published<std::optional<KavoServiceTemplate>> selectedTemplate;
    Published<std::string> customName;
    Published<std::string> customURL;
    Published<std::string> workspaceGroup;
    Published<bool> keepAwake{false};
    Published<KavoUserAgentMode> userAgentMode{KavoUserAgentMode::safariDesktop};
    Published<std::optional<std::string>> validationError;

    // Selects the template and refills name, address, keep awake and browser identity from it;
    // the name is numbered by how many services of the template exist. Clears the error.
    void pick(const KavoServiceTemplate& serviceTemplate, std::size_t existingCount);

    // The templates the grid shows for the current search and category, in catalog order.
    std::vector<KavoServiceTemplate> results() const;
    bool isSelected(const KavoServiceTemplate& serviceTemplate) const;
    // The form as it stands, untrimmed: the workspace checks it.
    KavoServiceListAdditions::CustomRequest request() const;

    static std::string suggestedName(const KavoServiceTemplate& serviceTemplate, std::size_t existingCount);
    // Services made from the template, disabled ones included.
    static std::size_t existingCount(const std::vector<KavoServiceInstance>& services, const std::string& templateID);
    // Empty while no service of the template exists.
    static std::string countLine(std::size_t existingCount, VornLanguage language);
    // The Turkish summary for Turkish, the English one for every other language.
    static const std::string& summary(const KavoServiceTemplate& serviceTemplate, VornLanguage language);
};

}  // namespace vorn
