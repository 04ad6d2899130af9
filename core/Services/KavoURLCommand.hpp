#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// A parsed link of the application's own "vornkavo" scheme; the workspace executes it.
// A tagged union: `kind` selects the case and only that case's payload is set.
struct KavoURLCommand {
    enum class Kind {
        selectService,
        openAddCatalog,
        toggleDoNotDisturb,
        openHub,
        sleepInactive,
        toggleFeedDrawer,
        lockPrivacy
    };

    Kind kind = Kind::openHub;
    std::string query;                      // selectService: never empty
    std::optional<std::string> templateID;  // openAddCatalog
    std::optional<bool> enabled;            // toggleDoNotDisturb: absent toggles

    static KavoURLCommand selectService(std::string query);
    static KavoURLCommand openAddCatalog(std::optional<std::string> templateID);
    static KavoURLCommand toggleDoNotDisturb(std::optional<bool> enabled);
    static KavoURLCommand openHub() { return {}; }
    static KavoURLCommand sleepInactive() { return of(Kind::sleepInactive); }
    static KavoURLCommand toggleFeedDrawer() { return of(Kind::toggleFeedDrawer); }
    static KavoURLCommand lockPrivacy() { return of(Kind::lockPrivacy); }

    // Nothing only when the scheme is not "vornkavo" (in any letter case).
    static std::optional<KavoURLCommand> parse(std::string_view url);

    bool operator==(const KavoURLCommand&) const = default;

private:
    static KavoURLCommand of(Kind kind) {
        KavoURLCommand command;
        command.kind = kind;
        return command;
    }
};

}  // namespace vorn
