#pragma once

// What the settings sheet asks besides the view model, answered in the test: an agent browser whose
// health the test sets, fixed memory figures, a credits account that stays signed out, and a tray host
// that comes and goes as the test says.

#include <cstdint>
#include <functional>

#include "app/Interfaces/KavoAgentBrowserHealth.hpp"
#include "app/Interfaces/KavoProcessMemorySource.hpp"
#include "app/Views/KavoSettingsSheet.hpp"
#include "kit/Cloud/VornAIModelCatalogStore.hpp"
#include "kit/Utilities/Published.hpp"
#include "ui/SignedOutCreditsAccount.hpp"

namespace vorn::test {

class AnsweringAgentBrowser final : public KavoAgentBrowserHealth {
public:
    bool running = false;
    int checks = 0;
    void checkHealth(std::function<void(Answer)> completion) override {
        ++checks;
        completion(running);
    }
};

class FixedMemory final : public KavoProcessMemorySource {
public:
    std::uint64_t host = 412'600'000;
    std::uint64_t web = 1'500'000'000;
    std::uint64_t hostResidentBytes() const override { return host; }
    std::uint64_t webProcessesBytes() const override { return web; }
};

// Whether the desktop runs a tray host, as the test says.
struct TestTrayHost {
    OwnedPublished<bool, TestTrayHost> available{false};
    void set(bool shown) { available.set(shown); }
};

struct SettingsSheetServices {
    AnsweringAgentBrowser agentBrowser;
    TestTrayHost trayHost;
    FixedMemory memory;
    std::shared_ptr<VornCreditsAccountStore> credits = signedOutCreditsAccount();

    // The shipped catalog; the card that would fetch more is shown only with the application's assistant.
    std::shared_ptr<VornAIModelCatalogStore> modelCatalog =
        VornAIModelCatalogStore::create(std::make_shared<VornAIModelRegistry>());

    KavoSettingsSheet::Services with(Scheduler& scheduler) {
        return {agentBrowser, memory, scheduler, modelCatalog, credits, trayHost.available};
    }
};

}  // namespace vorn::test
