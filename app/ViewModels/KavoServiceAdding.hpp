#pragma once

#include "app/ViewModels/KavoToastText.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoServiceTemplate.hpp"
#include "core/Services/KavoServiceListAdditions.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// What the catalog sheet and the welcome screen's quick add read and do: the services already
// there, adding new ones from templates, and opening or closing the catalog. The workspace's
// `KavoServiceListCommands` implements it.
class KavoServiceAdding {
public:
    virtual ~KavoServiceAdding() = default;

    virtual const Published<std::vector<KavoServiceInstance>>& services() const = 0;

    // Adds one service per template, saves the list and selects the first new one.
    virtual void addServices(const std::vector<KavoServiceTemplate>& templates) = 0;
    // False, changing nothing, when the address is not an http or https address with a host.
    virtual bool addCustomService(const KavoServiceTemplate& serviceTemplate,
                                  const KavoServiceListAdditions::CustomRequest& request) = 0;
    virtual void showCatalog() = 0;
    virtual void dismissCatalog() = 0;
    virtual void showToast(KavoToastText text, const std::string& symbol, bool isWarning = false,
                           KavoToastText actionTitle = nullptr,
                           const std::optional<std::filesystem::path>& revealFileURL = std::nullopt) = 0;
};

}  // namespace vorn
