#pragma once

#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"

#include <optional>
#include <string>

namespace vorn {

// What the find bar reads and does: the search on the selected page, with its query, case option
// and last answer. The workspace's page commands (`KavoPageCommands`) implement it.
class KavoFindInPage {
public:
    virtual ~KavoFindInPage() = default;

    virtual const Published<bool>& showFindBar() const = 0;
    virtual const Published<std::string>& findQuery() const = 0;
    virtual const Published<bool>& findCaseSensitive() const = 0;
    // None until a search has answered, and again once the query is emptied or the bar closed.
    virtual const Published<std::optional<bool>>& findMatchFound() const = 0;

    virtual void setFindQuery(std::string query) = 0;
    virtual void toggleFindCaseSensitive() = 0;
    virtual void performFind(bool backwards) = 0;
    virtual void closeFindBar() = 0;
};

}  // namespace vorn
