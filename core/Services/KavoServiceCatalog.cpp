/*
 * Answers lookups and searches over the service templates of one current source. Each query goes
 * through the same accessor, so a replacement switches them all together and its destructor brings
 * the built-in templates back. The pointer behind it is shared by the whole program and has no
 * lock.
 */
#include "core/Services/KavoServiceCatalog.hpp"

#include "core/Services/KavoBuiltInServiceTemplates.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <cassert>

namespace vorn {
namespace {

const KavoServiceTemplateSource* replacement = nullptr;

const KavoServiceTemplateSource& source() { return replacement ? *replacement : KavoBuiltInServiceTemplates::shared(); }

// `query` must be lower-cased already, because only the fields are lowered here.
bool matches(const KavoServiceTemplate& t, const std::string& query) {
    if (query.empty()) return true;
    for (const std::string* field : {&t.displayName, &t.id, &t.shortCode, &t.summaryEN, &t.summaryTR})
        if (UnicodeText::lowercased(*field).find(query) != std::string::npos) return true;
    return false;
}

}  // namespace

const std::vector<KavoServiceTemplate>& KavoServiceCatalog::allTemplates() { return source().templates(); }

const std::vector<std::string>& KavoServiceCatalog::popularTemplateIDs() { return source().popularTemplateIDs(); }

// Points into the source's own list, not to a copy; null when no id matches.
const KavoServiceTemplate* KavoServiceCatalog::templateFor(std::string_view id) {
    for (const auto& t : allTemplates())
        if (UnicodeText::equalsIgnoringCase(t.id, id)) return &t;
    return nullptr;
}

std::vector<KavoServiceTemplate> KavoServiceCatalog::search(std::string_view query,
                                                            std::optional<KavoServiceCategory> category) {
    auto q = UnicodeText::lowercased(UnicodeText::trimmed(query));
    std::vector<KavoServiceTemplate> found;
    for (const auto& t : allTemplates())
        if ((!category || *category == t.category) && matches(t, q)) found.push_back(t);
    return found;
}

KavoServiceCatalog::SourceReplacement::SourceReplacement(const KavoServiceTemplateSource& source) {
    // The destructor resets to null, not to an earlier replacement, so a nested one would end the
    // outer one early.
    assert(!replacement);
    replacement = &source;
}

KavoServiceCatalog::SourceReplacement::~SourceReplacement() { replacement = nullptr; }

}  // namespace vorn
