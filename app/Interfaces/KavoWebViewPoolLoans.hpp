#pragma once

#include "app/Interfaces/KavoPoolStandIns.hpp"
#include "app/Interfaces/KavoStandInRef.hpp"

namespace vorn {

// What the web view pool is lent for its work, each owned by the part that lends it. Until lent, the pool
// finds no service, writes its own dialogs in English and holds the pages' windows hidden.
struct KavoWebViewPoolLoans {
    // The configured services, for the pages the pool makes and the navigations it decides.
    KavoStandInRef<const KavoServiceFinder> services = KavoPoolStandIns::services();
    // The language of the pool's own dialogs.
    KavoStandInRef<const Published<VornLanguage>> language = KavoPoolStandIns::language();
    // Whether the pages' dialogs and sign-in windows may show over the window now (not under the privacy lock);
    // while not, they wait hidden.
    KavoStandInRef<const Published<bool>> windowTakesRequests = KavoPoolStandIns::windowTakesRequests();
};

}  // namespace vorn
