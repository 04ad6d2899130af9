/*
 * Builds the new services on copies of the workspace's lists, then publishes both copies, saves,
 * selects the first addition and shows a toast.
 */
#include "app/Controllers/KavoServiceListAdditions.hpp"

#include <algorithm>

#include "app/ViewModels/KavoWorkspaceViewModel.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {

void KavoServiceListAdditions::addServices(KavoWorkspaceViewModel& vm, const std::vector<KavoServiceTemplate>& templates) {
    if (templates.empty()) return;
    auto services = vm.services.get();
    // New services go after the highest order index, not into gaps: with 0, 1 and 5 in use the
    // next is 6. An empty list starts at 0.
    std::int64_t next = 0;
    for (const auto& service : services) next = std::max(next, service.orderIndex + 1);
    auto states = vm.runtimeStates.get();
    std::optional<VornUUID> first;
    for (const auto& serviceTemplate : templates) {
        // Counts in the working copy, which includes services added earlier in this loop. A
        // template given twice with none present yields its plain name and then the name with "
        // 2".
        const auto count = std::count_if(services.begin(), services.end(),
                                         [&](const KavoServiceInstance& s) { return s.templateID == serviceTemplate.id; });
        const std::string name =
            count == 0 ? serviceTemplate.displayName : serviceTemplate.displayName + " " + std::to_string(count + 1);
        auto service = KavoServiceInstance::fromTemplate(serviceTemplate, name, std::nullopt, std::nullopt, next++);
        states[service.id] = KavoServiceRuntimeState{};
        if (!first) first = service.id;
        services.push_back(std::move(service));
    }
    // Set before the services, so every new id already has a runtime state when the list changes.
    vm.runtimeStates.set(std::move(states));
    vm.services.set(std::move(services));
    vm.persistServices();
    vm.selectService(*first, true);
    const auto n = std::to_string(templates.size());
    vm.showToast(vornText("Added " + n + " service(s)", n + " servis eklendi", vm.language.get()),
                 "plus.circle.fill");
}

}  // namespace vorn
