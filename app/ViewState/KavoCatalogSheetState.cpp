/*
 * Holds the add-service form's behaviour: picking a template fills the fields, edits change them
 * one by one, and `request()` gathers them for the workspace. The grid's templates are searched
 * afresh from the current query and category on each call. The static helpers derive names and
 * counts from their arguments alone, so they work without an open sheet.
 */
#include "app/ViewState/KavoCatalogSheetState.hpp"

#include <algorithm>

#include "core/Services/KavoServiceCatalog.hpp"
#include "core/Services/KavoURLPolicy.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {

// Overwrites what was typed for the name and address, but leaves the workspace group and the
// filters as they are.
void KavoCatalogSheetState::pick(const KavoServiceTemplate& serviceTemplate, std::size_t existingCount) {
    selectedTemplate.set(serviceTemplate);
    customName.set(suggestedName(serviceTemplate, existingCount));
    customURL.set(serviceTemplate.defaultURL);
    keepAwake.set(serviceTemplate.recommendedKeepAwake);
    userAgentMode.set(serviceTemplate.defaultUserAgentMode);
    validationError.set(std::nullopt);
}

void KavoCatalogSheetState::setCustomURL(std::string address) {
    // Worked out before the address is moved away on the next line. It can only clear a message: a
    // bad address typed here raises none, since that comes through `refuse()`.
    const bool mended = validationError.get() && KavoURLPolicy::sanitizeServiceURL(address);
    customURL.set(std::move(address));
    if (mended) validationError.set(std::nullopt);
}

std::vector<KavoServiceTemplate> KavoCatalogSheetState::results() const {
    return KavoServiceCatalog::search(searchQuery.get(), selectedCategory.get());
}

// Templates are compared by id alone, and with nothing picked the answer is false.
bool KavoCatalogSheetState::isSelected(const KavoServiceTemplate& serviceTemplate) const {
    const auto& selected = selectedTemplate.get();
    return selected && selected->id == serviceTemplate.id;
}

// The values are matched by position, and name and address are both strings, so this order must
// follow the fields of `CustomRequest`.
KavoServiceListAdditions::CustomRequest KavoCatalogSheetState::request() const {
    return {customName.get(), customURL.get(), keepAwake.get(), userAgentMode.get(), workspaceGroup.get()};
}

std::string KavoCatalogSheetState::suggestedName(const KavoServiceTemplate& serviceTemplate,
                                                 std::size_t existingCount) {
    // Tested before the count, so the custom template gets an empty name however many custom
    // services exist.
    if (serviceTemplate.id == "custom") return "";
    // The new service is counted in: with one existing the name ends in 2, with two it ends in 3,
    // and the first has no number.
    if (existingCount != 0) return serviceTemplate.displayName + " " + std::to_string(existingCount + 1);
    return serviceTemplate.displayName;
}

std::size_t KavoCatalogSheetState::existingCount(const std::vector<KavoServiceInstance>& services,
                                                 const std::string& templateID) {
    // `count_if` returns a signed difference that is never negative, so the cast loses nothing.
    return static_cast<std::size_t>(std::count_if(
        services.begin(), services.end(), [&](const auto& service) { return service.templateID == templateID; }));
}

std::string KavoCatalogSheetState::countLine(std::size_t existingCount, VornLanguage language) {
    if (existingCount == 0) return "";
    // With two services the English line reads "2 added · +Account".
    return vornCountText("{0} added · +Account", "{0} eklendi · +Hesap", {existingCount}, language);
}

std::string KavoCatalogSheetState::shownName(const KavoServiceTemplate& serviceTemplate, VornLanguage language) {
    if (serviceTemplate.id == "custom") return vornText("Custom Web Service", "Özel Web Servisi", language);
    return serviceTemplate.displayName;
}

std::string KavoCatalogSheetState::summary(const KavoServiceTemplate& serviceTemplate, VornLanguage language) {
    return vornText(serviceTemplate.summaryEN, serviceTemplate.summaryTR, language);
}

}  // namespace vorn
