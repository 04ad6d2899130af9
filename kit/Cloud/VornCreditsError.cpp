/*
 * Makes credits errors and words them when they are shown. The factories fill only the fields
 * their kind uses, and the rest keep their defaults. localizedDescription() picks the user's
 * sentence from the kind, and for a server error from the status too, while detail() gives the log
 * the raw status and excerpt that this sentence leaves out. Since an error stores no finished
 * sentence, the same one can be shown again in another language; the portal's own reason for a
 * failed sign-in is the exception.
 */
#include "kit/Cloud/VornCreditsError.hpp"

#include "kit/Cloud/VornGatewayAddress.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/PlainTextExcerpt.hpp"

#include <fmt/format.h>

namespace vorn {

// The amount is carried for callers that want it; the text shown to the user does not mention it.
VornCreditsError VornCreditsError::insufficientCredits(std::optional<std::int64_t> availableMicros) {
    return {.kind = Kind::insufficientCredits, .availableMicros = availableMicros};
}

// The body is cut to its excerpt here and the error owns the result, so the viewed buffer may go
// once the call returns.
VornCreditsError VornCreditsError::serverError(long status, std::string_view body) {
    return {.kind = Kind::serverError, .status = status, .message = PlainTextExcerpt::of(body)};
}

VornCreditsError VornCreditsError::signInFailed(std::string message) {
    return {.kind = Kind::signInFailed, .message = std::move(message)};
}

// Meant for kinds that carry no values. A serverError made this way would have status 0 and read
// as a refusal, and a signInFailed would have an empty text.
VornCreditsError VornCreditsError::of(Kind kind) { return {.kind = kind}; }

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new kind. One left without a case would reach the last return and read as a browser timeout.
std::string VornCreditsError::localizedDescription(VornLanguage language) const {
    // The portal's host is fixed text here; it does not follow the profile's portal address.
    constexpr auto host = VornGatewayAddress::defaultPortalHost;
    switch (kind) {
        case Kind::insufficientCredits:
            return vornText(fmt::format("Insufficient Quillmere Credits. Top up at {} or switch to your own API key "
                                        "/ local Ollama.",
                                        host),
                            fmt::format("Quillmere Krediniz yetersiz. {} üzerinden kredi yükleyebilir veya kendi API "
                                        "anahtarınıza / yerel Ollama'ya geçebilirsiniz.",
                                        host),
                            language);
        case Kind::serverError:
            // What a user can do about it: wait while the service is down or busy, or take a refusal on.
            if (status >= 500 || status == 429 || status == 408)
                return vornText("The Quillmere service is unavailable right now. Please try again later.",
                                "Quillmere hizmeti şu anda kullanılamıyor. Lütfen daha sonra yeniden deneyin.",
                                language);
            // Reached by the statuses that waiting is not expected to cure: 400 or 404 end here,
            // while 503, 429 and 408 have already returned the text that asks to try later.
            return vornText("The Quillmere gateway refused the request. If this keeps happening, update the app.",
                            "Quillmere geçidi isteği reddetti. Bu sürerse uygulamayı güncelleyin.", language);
        case Kind::signInFailed:
            // Passed on as received, so it does not follow `language`.
            return message;
        case Kind::invalidGatewayURL:
            return vornText("Invalid Quillmere API gateway URL.", "Geçersiz Quillmere API geçit adresi.", language);
        case Kind::notSignedIn:
            return vornText(fmt::format("Connect your {} account first to use Quillmere Credits.", host),
                            fmt::format("Quillmere Kredisi kullanmak için önce {} hesabınızı bağlayın.", host),
                            language);
        case Kind::unauthorized:
            return vornText(
                fmt::format("Your Quillmere session expired. Please reconnect your {} account.", host),
                fmt::format("Quillmere oturumunuzun süresi doldu. Lütfen {} hesabınızı yeniden bağlayın.", host),
                language);
        case Kind::noSecureRandom:
            return vornText("This computer gave no secure random numbers, so the sign-in could not start safely.",
                            "Bu bilgisayar güvenli rastgele sayı üretemediği için bağlantı güvenle başlatılamadı.",
                            language);
        case Kind::callbackNotListening:
            return vornText("Could not listen on loopback callback port.", "Yerel geri çağrı portu dinlenemedi.",
                            language);
        case Kind::callbackPortUnknown:
            return vornText("Could not determine assigned loopback port.", "Atanan yerel port okunamadı.", language);
        case Kind::invalidToken:
            return vornText("Please paste a valid Quillmere token.", "Lütfen geçerli bir Quillmere jetonu yapıştırın.",
                            language);
        case Kind::deviceDenied:
            return vornText("Device connection was denied.", "Cihaz bağlantısı reddedildi.", language);
        case Kind::deviceCodeExpired:
            return vornText("Device approval code expired.", "Onay kodunun süresi doldu.", language);
        // Leaves the switch for the return below it, which also gives the function a value on
        // every path.
        case Kind::signInTimedOut:
            break;
    }
    return vornText("Browser sign-in timed out. Please try connecting again.",
                    "Tarayıcı bağlantısı zaman aşımına uğradı. Lütfen yeniden bağlanmayı deneyin.", language);
}

std::optional<std::string> VornCreditsError::detail() const {
    if (kind != Kind::serverError) return std::nullopt;
    // Without an excerpt the colon goes too: status 503 gives "HTTP 503".
    if (message.empty()) return fmt::format("HTTP {}", status);
    return fmt::format("HTTP {}: {}", status, message);
}

}  // namespace vorn
