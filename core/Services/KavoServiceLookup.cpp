/*
 * Searches the list from the front and returns a pointer into the caller's vector, so the result
 * is good only until that vector changes or goes away. The two text searches share the id and
 * template id test and differ only in how they compare the name.
 */
#include "core/Services/KavoServiceLookup.hpp"

#include <algorithm>

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

template <typename Predicate>
const KavoServiceInstance* firstWhere(const KavoServiceLookup::Services& services, Predicate predicate) {
    const auto found = std::find_if(services.begin(), services.end(), predicate);
    return found == services.end() ? nullptr : &*found;
}

bool idOrTemplateEquals(const KavoServiceInstance& service, std::string_view query) {
    return UnicodeText::equalsIgnoringCase(service.id.toString(), query) ||
           UnicodeText::equalsIgnoringCase(service.templateID, query);
}

}  // namespace

const KavoServiceInstance* KavoServiceLookup::withID(const Services& services, const VornUUID& id) {
    return firstWhere(services, [&](const KavoServiceInstance& service) { return service.id == id; });
}

// List order decides, not the quality of the match: an earlier service whose name merely contains
// the query wins over a later one whose id equals it.
const KavoServiceInstance* KavoServiceLookup::matching(const Services& services, std::string_view query) {
    return firstWhere(services, [&](const KavoServiceInstance& service) {
        return idOrTemplateEquals(service, query) || UnicodeText::containsIgnoringCase(service.name, query);
    });
}

// Several services can share a template id, and then the first of them is returned.
const KavoServiceInstance* KavoServiceLookup::namedExactly(const Services& services, std::string_view query) {
    return firstWhere(services, [&](const KavoServiceInstance& service) {
        return idOrTemplateEquals(service, query) || UnicodeText::equalsIgnoringCase(service.name, query);
    });
}

}  // namespace vorn
