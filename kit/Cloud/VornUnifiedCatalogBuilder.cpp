/*
 * Builds the list of model rows from three sources: a fixed table of managed models, the local
 * models discovered on this computer and the catalog document. The passes run in that order and
 * share one set of lower-cased keys, so the first to claim a key supplies the row and later
 * entries under it are dropped. Catalog rows are linked to their installed copies through indexes
 * that must be filled beforehand. Each row gets a priority by its source, and a final sort by
 * priority, then name, yields the list.
 */
#include "kit/Cloud/VornUnifiedCatalogBuilder.hpp"

#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace vorn {

namespace {

// Context window, vision and reasoning are fallbacks for when the catalog has no record of the
// model; the id, summaries and tags are used either way.
struct ManagedModel {
    std::string_view modelId;
    std::string_view displayName;  // the router's name is translated, the others are names
    bool isAutoRouter;
    std::int64_t contextWindow;
    bool vision;
    bool reasoning;
    std::vector<std::string> tags;
    std::string_view summaryEn;
    std::string_view summaryTr;
};

// Table order decides row order, since priorities are handed out as 0, 1, 2 while walking it. The
// table is built once, on the first call.
const std::array<ManagedModel, 3>& managedModels() {
    static const std::array<ManagedModel, 3> models = {{
        {"quillmere-auto",
         "Quillmere Auto (Smart Cost Router)",
         true,
         200000,
         true,
         true,
         {"quillmere", "auto", "router", "smart", "credits", "recommended"},
         "Automatically routes each prompt to the best price/quality model on your shared Quillmere Credits.",
         "Her istemi görev zorluğuna göre en verimli fiyat/kalite modeline otomatik yönlendirir."},
        {"quillmere-agent-pro",
         "Quillmere Agent Pro",
         false,
         200000,
         true,
         true,
         {"quillmere", "agent", "pro", "coding", "vision", "tools"},
         "High-capability managed model for complex reasoning, coding, and multi-step agent tasks.",
         "Karmaşık akıl yürütme, kodlama ve çok adımlı ajan görevleri için üst seviye yönetilen model."},
        {"quillmere-doc-fast",
         "Quillmere Doc Fast",
         false,
         128000,
         true,
         false,
         {"quillmere", "fast", "doc", "summary", "cheap"},
         "Ultra-fast, low-cost managed model tuned for summaries, translations, email drafts, and documents.",
         "Özetleme, çeviri, e-posta taslakları ve belge iş akışları için çok hızlı ve ekonomik yönetilen model."},
    }};
    return models;
}

std::string lower(std::string_view text) { return UnicodeText::lowercased(text); }

// Lower-casing both parts makes keys ignore case: "Ollama" and "Llama3:8B" give
// "ollama:llama3:8b".
std::string providerModelKey(std::string_view providerId, std::string_view apiModelId) {
    return lower(providerId) + ":" + lower(apiModelId);
}

// A catalog's sort order is outside input; the band is added without leaving the integer range.
std::int64_t bandedPriority(std::int64_t base, std::int64_t sortOrder) {
    // The base is 20, 100 or 200, so max - base cannot overflow, and a negative order only lowers
    // the sum: 100 with -5 gives 95.
    if (sortOrder > std::numeric_limits<std::int64_t>::max() - base) return std::numeric_limits<std::int64_t>::max();
    return base + sortOrder;
}

using LocalIndex = std::unordered_map<std::string, const VornAIDiscoveredLocalModel*>;

const VornAIDiscoveredLocalModel* find(const LocalIndex& index, const std::string& key) {
    const auto found = index.find(key);
    return found == index.end() ? nullptr : found->second;
}

// Holds the state of one build. It refers to the document and the discovered list without copying
// them, and its indexes point into that list, so both must outlive it and stay unchanged
// meanwhile.
class RowsInProgress {
public:
    RowsInProgress(const VornAIModelCatalogDocument& document,
                   const std::vector<VornAIDiscoveredLocalModel>& discoveredLocal, VornLanguage language)
        : document_(document), discoveredLocal_(discoveredLocal), language_(language) {}

    void addManagedModels() {
        const std::string routerName =
            vornText("Quillmere Auto (Smart Cost Router)", "Quillmere Auto (Akıllı Maliyet Yönlendirici)", language_);
        std::int64_t priority = 0;
        for (const ManagedModel& managed : managedModels()) {
            const std::optional<VornAIModelSpec> record = document_.model(managed.modelId);
            VornUnifiedModelRowItem row;
            row.id = "quillmere/" + std::string(managed.modelId);
            row.apiModelId = std::string(managed.modelId);
            row.displayName = managed.isAutoRouter ? routerName : std::string(managed.displayName);
            row.providerId = "quillmere";
            row.vendor = "Quillmere";
            row.isQuillmereManaged = true;
            row.isManagedAutoRouter = managed.isAutoRouter;
            row.contextWindow = record ? record->contextWindow : managed.contextWindow;
            // The router's price stays unset even when a record has one, because the model behind
            // it varies with the prompt.
            if (record && !managed.isAutoRouter) row.pricing = record->pricing;
            row.ramFit = VornAIRamFit::cloud;
            row.supportsVision = record ? record->capabilities.vision : managed.vision;
            row.supportsReasoning = record ? record->capabilities.reasoning : managed.reasoning;
            row.supportsTools = record ? record->capabilities.toolCalling : true;
            row.summaryText = vornText(managed.summaryEn, managed.summaryTr, language_);
            row.tags = managed.tags;
            row.sortPriority = priority++;
            // Claims both spellings, such as "quillmere-auto" and "quillmere/quillmere-auto", for
            // the managed check in addCatalogModels.
            seen_.insert(lower(row.apiModelId));
            seen_.insert(lower(row.id));
            rows_.push_back(std::move(row));
        }
    }

    void indexLocalModels() {
        for (const VornAIDiscoveredLocalModel& local : discoveredLocal_) {
            // Assignment overwrites, so the last model discovered under a key wins, here and in
            // byKey_.
            if (local.catalogMatch) byCatalogId_[lower(local.catalogMatch->id)] = &local;
            byKey_[providerModelKey(local.providerId, local.apiModelId)] = &local;
            // The bare id lets installedCopy find a model by its Ollama tag, without the provider.
            byKey_[lower(local.apiModelId)] = &local;
        }
    }

    void addUncataloguedLocalModels() {
        std::int64_t position = 0;
        for (const VornAIDiscoveredLocalModel& local : discoveredLocal_) {
            // The position advances before the skips below, so skipped entries leave gaps: if the
            // second of three is skipped, the others get 10 and 12.
            const std::int64_t priority = 10 + position++;
            // Left to addCatalogModels, which joins the installed copy to the catalog's record.
            if (local.catalogMatch) continue;
            // Claiming the key also makes addCatalogModels drop a record with the same provider
            // and model id.
            if (!seen_.insert(providerModelKey(local.providerId, local.apiModelId)).second) continue;
            const bool isOllama = local.providerId == "ollama";
            VornUnifiedModelRowItem row;
            row.id = local.id;
            row.apiModelId = local.apiModelId;
            row.displayName = local.displayName;
            row.providerId = local.providerId;
            row.vendor = isOllama ? "Ollama" : "LM Studio";
            row.isLocal = true;
            row.isInstalledLocally = true;
            row.localSizeBytes = local.sizeBytes;
            // No memory need is computed here; an installed model is taken to fit.
            row.ramFit = VornAIRamFit::comfortable;
            row.supportsTools = true;
            row.summaryText =
                vornText("Installed locally on this computer (" + local.providerId + "). 100% offline.",
                         "Bu bilgisayarda yerel olarak kurulu (" + local.providerId + "). %100 çevrimdışı.", language_);
            row.tags = {"local", "installed", local.providerId};
            row.sortPriority = priority;
            if (isOllama) row.ollamaTag = local.apiModelId;
            rows_.push_back(std::move(row));
        }
    }

    void addCatalogModels(double hostRamGB) {
        for (const VornAIModelSpec& model : document_.models) {
            const bool isManaged = UnicodeText::equalsIgnoringCase(model.providerId, "quillmere");
            // Managed rows were claimed by model id, not by provider key, so the key test below
            // would miss them. A managed model that is not in the table goes on and gets its row
            // here.
            if (isManaged && seen_.contains(lower(model.apiModelId))) continue;
            const std::string key = providerModelKey(model.providerId, model.apiModelId);
            if (!seen_.insert(key).second) continue;
            const VornAIDiscoveredLocalModel* installed = installedCopy(model, key);
            // Independent of the installed copy: this is what the catalog says about deployment,
            // while isInstalledLocally tells whether a copy was discovered.
            const bool isLocal = lower(model.deployment) == "local";
            VornUnifiedModelRowItem row;
            row.id = model.id;
            row.apiModelId = model.apiModelId;
            row.displayName = model.displayName;
            row.providerId = model.providerId;
            row.vendor = model.vendor;
            row.isQuillmereManaged = isManaged;
            row.isLocal = isLocal;
            row.isInstalledLocally = installed != nullptr;
            row.contextWindow = model.contextWindow;
            row.pricing = model.pricing;
            if (model.localSpecs) {
                row.minRamGb = model.localSpecs->minRamGb;
                row.recommendedRamGb = model.localSpecs->recommendedRamGb;
                row.ollamaTag = model.localSpecs->ollamaTag;
            }
            if (installed) row.localSizeBytes = installed->sizeBytes;
            row.ramFit = model.ramFit(hostRamGB);
            row.supportsVision = model.capabilities.vision;
            row.supportsReasoning = model.capabilities.reasoning;
            row.supportsTools = model.capabilities.toolCalling;
            row.summaryText = model.summary.resolved(language_);
            row.tags.reserve(model.tags.size() + 1);
            // VornModelRowSearchText reads the tags, so this makes the family searchable.
            row.tags.push_back(model.family);
            row.tags.insert(row.tags.end(), model.tags.begin(), model.tags.end());
            // An installed copy outranks the deployment. With a sort order of 5, an installed
            // model gets 25, a cloud model 105 and a local one not yet installed 205.
            row.sortPriority = bandedPriority(installed ? 20 : isLocal ? 200 : 100, model.sortOrder);
            rows_.push_back(std::move(row));
        }
    }

    // Callable only on an expiring object, because it moves the rows out. The sort is stable, so
    // rows equal in priority and name keep the order in which they were added.
    std::vector<VornUnifiedModelRowItem> sorted() && {
        std::stable_sort(rows_.begin(), rows_.end(), [](const auto& a, const auto& b) {
            if (a.sortPriority != b.sortPriority) return a.sortPriority < b.sortPriority;
            return UnicodeText::compareLocalized(a.displayName, b.displayName) < 0;
        });
        return std::move(rows_);
    }

private:
    // Tries discovery's own catalog match first, then provider and model id, then the Ollama tag.
    // The result points into the discovered list; null means no copy was found.
    const VornAIDiscoveredLocalModel* installedCopy(const VornAIModelSpec& model, const std::string& key) const {
        if (const auto* byId = find(byCatalogId_, lower(model.id))) return byId;
        if (const auto* byKey = find(byKey_, key)) return byKey;
        if (model.localSpecs && model.localSpecs->ollamaTag) return find(byKey_, lower(*model.localSpecs->ollamaTag));
        return nullptr;
    }

    const VornAIModelCatalogDocument& document_;
    const std::vector<VornAIDiscoveredLocalModel>& discoveredLocal_;
    const VornLanguage language_;
    // Mixes the managed models' ids with the provider:model keys of the other rows.
    std::unordered_set<std::string> seen_;
    LocalIndex byCatalogId_;
    LocalIndex byKey_;
    std::vector<VornUnifiedModelRowItem> rows_;
};

}  // namespace

double VornUnifiedCatalogBuilder::hostRamGB() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf answers -1 when it cannot tell; the result is then 0.
    if (pages <= 0 || pageSize <= 0) return 0;
    // Converting before multiplying keeps the product from overflowing a 32-bit long. 4194304
    // pages of 4096 bytes give 16.
    return static_cast<double>(pages) * static_cast<double>(pageSize) / 1073741824.0;
}

std::vector<VornUnifiedModelRowItem> VornUnifiedCatalogBuilder::buildRows(
    const VornAIModelCatalogDocument& document, const std::vector<VornAIDiscoveredLocalModel>& discoveredLocal,
    VornLanguage language) {
    return buildRows(document, discoveredLocal, language, hostRamGB());
}

std::vector<VornUnifiedModelRowItem> VornUnifiedCatalogBuilder::buildRows(
    const VornAIModelCatalogDocument& document, const std::vector<VornAIDiscoveredLocalModel>& discoveredLocal,
    VornLanguage language, double hostRamGB) {
    RowsInProgress rows(document, discoveredLocal, language);
    // Managed and local rows must claim their keys before the catalog pass, and the indexes must
    // be full before that pass looks for installed copies.
    rows.addManagedModels();
    rows.indexLocalModels();
    rows.addUncataloguedLocalModels();
    rows.addCatalogModels(hostRamGB);
    return std::move(rows).sorted();
}

}  // namespace vorn
