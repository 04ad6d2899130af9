/*
 * Chooses the model rows for the quick-pick tiles and finds the name to show for the model in use.
 * pick searches one candidate list per tile through firstRow; the local tile looks for an
 * installed row first. Found rows are copied into the result, so the picks do not depend on the
 * list afterwards.
 */
#include "kit/Cloud/VornAIQuickPicks.hpp"

#include "kit/Cloud/VornAIModelSelection.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <algorithm>

namespace vorn {

std::optional<VornUnifiedModelRowItem> VornAIQuickPicks::firstRow(std::span<const std::string_view> candidates,
                                                                  const std::vector<VornUnifiedModelRowItem>& rows) {
    // The candidates are the outer loop, so their order decides, not that of the rows: with
    // fastCandidates, a "openai/gpt-5-mini" row wins even when "google/gemini-2.5-flash" stands
    // before it.
    for (const std::string_view candidate : candidates) {
        const std::string wanted = UnicodeText::lowercased(candidate);
        const auto found = std::find_if(rows.begin(), rows.end(), [&](const VornUnifiedModelRowItem& row) {
            return UnicodeText::lowercased(row.id) == wanted || UnicodeText::lowercased(row.apiModelId) == wanted;
        });
        if (found != rows.end()) return *found;
    }
    return std::nullopt;
}

VornAIQuickPicks VornAIQuickPicks::pick(const std::vector<VornUnifiedModelRowItem>& rows) {
    VornAIQuickPicks picks;
    picks.autoRow = firstRow(autoCandidates, rows);
    picks.fastRow = firstRow(fastCandidates, rows);
    picks.capableRow = firstRow(capableCandidates, rows);
    // Here the order of the rows decides. A local row that is not installed can get in only
    // through the fallback list.
    const auto installed = std::find_if(rows.begin(), rows.end(), [](const VornUnifiedModelRowItem& row) {
        return row.isLocal && row.isInstalledLocally;
    });
    picks.localRow = installed != rows.end() ? std::optional(*installed) : firstRow(localFallbackCandidates, rows);
    return picks;
}

std::string VornAIQuickPicks::activeModelName(const std::vector<VornUnifiedModelRowItem>& rows,
                                              const std::string& configuredModel) {
    for (const VornUnifiedModelRowItem& row : rows) {
        if (VornAIModelSelection::isRowSelected(row, configuredModel)) return row.displayName;
    }
    return configuredModel.empty() ? std::string(fallbackActiveName) : configuredModel;
}

}  // namespace vorn
