#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/Models/KavoServiceCategory.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoServiceTemplate.hpp"
#include "core/Models/KavoUserAgentMode.hpp"
#include "core/Services/KavoServiceListAdditions.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"

namespace vorn {

// What the add-service sheet holds while it is open: the filters, the picked template and the
// form that configures it. One instance per presentation; nothing of it is stored.
class KavoCatalogSheetState {
public:
    using Self = KavoCatalogSheetState;
    OwnedPublished<std::string, Self> searchQuery;
    OwnedPublished<std::optional<KavoServiceCategory>, Self> selectedCategory;
    OwnedPublished<std::optional<KavoServiceTemplate>, Self> selectedTemplate;
    OwnedPublished<std::string, Self> customName;
    OwnedPublished<std::string, Self> customURL;
    OwnedPublished<std::string, Self> workspaceGroup;
    OwnedPublished<bool, Self> keepAwake{false};
    OwnedPublished<KavoUserAgentMode, Self> userAgentMode{KavoUserAgentMode::safariDesktop};
    OwnedPublished<std::optional<std::string>, Self> validationError;

    void setSearchQuery(std::string query) { searchQuery.set(std::move(query)); }
    // None shows every category.
    void selectCategory(std::optional<KavoServiceCategory> category) { selectedCategory.set(category); }
    void setCustomName(std::string name) { customName.set(std::move(name)); }
    // An address that would now be accepted takes the refusal's message away.
    void setCustomURL(std::string address);
    void setWorkspaceGroup(std::string group) { workspaceGroup.set(std::move(group)); }
    void setKeepAwake(bool on) { keepAwake.set(on); }
    void setUserAgentMode(KavoUserAgentMode mode) { userAgentMode.set(mode); }
    // The workspace refused the form's address; the message stays until the address is mended or another
    // template is picked.
    void refuse(std::string message) { validationError.set(std::move(message)); }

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
    // The template's name as the catalog shows it: a service's own name, or what the custom one is, in the language.
    static std::string shownName(const KavoServiceTemplate& serviceTemplate, VornLanguage language);
    // The template's summary in the language, through the catalogs for languages other than English and Turkish.
    static std::string summary(const KavoServiceTemplate& serviceTemplate, VornLanguage language);
};

}  // namespace vorn
