/*
 * Gives the user the sentence for a page that did not load, in the language asked for. Each kind
 * has an English and a Turkish text side by side, and vornText is handed both with the language.
 */
#include "core/Models/KavoLoadFailure.hpp"

#include "kit/Localization/VornText.hpp"

namespace vorn {

std::string loadFailureText(KavoLoadFailure failure, VornLanguage language) {
    // There is no default case, so a compiler that checks enum switches can point out a new kind
    // that has no text yet.
    switch (failure) {
        case KavoLoadFailure::offline:
            return vornText("No internet connection. Check your network and try reloading.",
                            "İnternet bağlantısı kurulamadı. Ağınızı kontrol edip yenileyin.", language);
        case KavoLoadFailure::unreachable:
            return vornText("The service address could not be reached. Verify the URL in service settings.",
                            "Servis adresine ulaşılamadı. Servis ayarlarından URL'yi kontrol edin.", language);
        case KavoLoadFailure::timedOut:
            // The texts name the button in each language, Retry and Tekrar Dene, here and in two
            // more places below; a new label has to be changed in all of them.
            return vornText("The service took too long to respond. Click Retry to try again.",
                            "Servis yanıt vermedi (zaman aşımı). Yeniden denemek için Tekrar Dene düğmesine tıklayın.",
                            language);
        case KavoLoadFailure::blockedPort:
            return vornText(
                "The web engine blocks this address's port for safety. Change the address in service settings.",
                "Web motoru bu adresin bağlantı noktasını güvenlik için engelliyor. Adresi servis ayarlarından "
                "değiştirin.",
                language);
        case KavoLoadFailure::untrustedCertificate:
            return vornText("Secure HTTPS connection could not be verified for this address.",
                            "Bu adres için güvenli HTTPS bağlantısı doğrulanamadı.", language);
        case KavoLoadFailure::repeatedCrash:
            return vornText("This page keeps crashing and was not reloaded again. Click Retry to try again.",
                            "Sayfa tekrar tekrar çöktüğü için yeniden yüklenmedi. Yeniden denemek için Tekrar Dene "
                            "düğmesine tıklayın.",
                            language);
        // Leaves the switch for the general sentence below, which also covers a value outside the
        // listed kinds, so the function returns a text in every case.
        case KavoLoadFailure::other:
            break;
    }
    return vornText("This page could not be loaded right now. Click Retry to try again.",
                    "Sayfa şu anda yüklenemedi. Yeniden denemek için Tekrar Dene düğmesine tıklayın.", language);
}

}  // namespace vorn
