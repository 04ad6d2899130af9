/*
 * Turns a failed HTTP exchange into one sentence for the user, from an English and a Turkish text.
 * localizedKind has a fixed sentence for each kind and ignores the detail; localizedDescription
 * appends the detail for three kinds and hands the other four to localizedKind.
 */
#include "kit/System/VornTransportError.hpp"

#include "kit/Localization/VornText.hpp"

namespace vorn {

std::string VornTransportError::localizedKind(VornLanguage language) const {
    // Without a default label a compiler can warn about a kind added without its sentence.
    switch (kind) {
        case Kind::cannotFindHost:
            return vornText("The server's address could not be found.", "Sunucunun adresi bulunamadı.", language);
        case Kind::cannotConnect:
            return vornText("Could not connect to the server.", "Sunucuya bağlanılamadı.", language);
        case Kind::timedOut:
            return vornText("The request timed out.", "İstek zaman aşımına uğradı.", language);
        case Kind::cancelled:
            return vornText("The request was cancelled.", "İstek iptal edildi.", language);
        case Kind::responseTooLarge:
            return vornText("The server's answer was too large.", "Sunucunun yanıtı çok büyük.", language);
        case Kind::noHTTPAnswer:
            return vornText("The server sent no HTTP answer.", "Sunucu HTTP yanıtı göndermedi.", language);
        case Kind::failed:
            // Leaves the switch for the general sentence below, which also serves a value outside
            // the enumeration.
            break;
    }
    return vornText("The request failed.", "İstek başarısız oldu.", language);
}

std::string VornTransportError::localizedDescription(VornLanguage language) const {
    switch (kind) {
        case Kind::cannotFindHost:
            // The detail is joined on untranslated, so the Turkish sentence too can end in English
            // words.
            return vornText("The server's address could not be found: " + detail,
                            "Sunucunun adresi bulunamadı: " + detail, language);
        case Kind::cannotConnect:
            return vornText("Could not connect to the server: " + detail, "Sunucuya bağlanılamadı: " + detail,
                            language);
        case Kind::failed:
            return vornText("The request failed: " + detail, "İstek başarısız oldu: " + detail, language);
        // These four say enough by themselves: a detail is dropped even when one is set.
        case Kind::timedOut:
        case Kind::cancelled:
        case Kind::responseTooLarge:
        case Kind::noHTTPAnswer:
            break;
    }
    return localizedKind(language);
}

}  // namespace vorn
