#include "kit/Cloud/SprandelBridgeError.hpp"

#include "kit/Localization/VornText.hpp"

namespace vorn {

SprandelBridgeError SprandelBridgeError::of(Kind kind) {
    switch (kind) {
        case Kind::missingToken:
            return {.kind = kind, .code = 401};
        case Kind::invalidPath:
            return {.kind = kind, .code = 400};
        case Kind::noHTTPAnswer:
            return {.kind = kind, .code = 502};
        case Kind::unwritableBody:
        case Kind::httpStatus:
        case Kind::transport:
            break;
    }
    return {.kind = kind};
}

SprandelBridgeError SprandelBridgeError::status(long code, std::string serverMessage) {
    return {.kind = Kind::httpStatus, .code = code, .serverMessage = std::move(serverMessage)};
}

SprandelBridgeError SprandelBridgeError::transport(VornTransportError error) {
    return {.kind = Kind::transport, .transportError = std::move(error)};
}

std::string SprandelBridgeError::localizedDescription(VornLanguage language) const {
    switch (kind) {
        case Kind::missingToken:
            // The folder named is the agent browser's own, whichever folder this bridge reads.
            return vornText("Sprandel API token not found (~/.sprandel/token).",
                            "Sprandel API anahtarı bulunamadı (~/.sprandel/token).", language);
        case Kind::invalidPath:
            return vornText("Invalid Sprandel endpoint path.", "Geçersiz Sprandel uç nokta yolu.", language);
        case Kind::noHTTPAnswer:
            return vornText("No HTTP response from Sprandel.", "Sprandel'dan HTTP yanıtı gelmedi.", language);
        case Kind::unwritableBody:
            return vornText("The request to Sprandel could not be written as JSON.",
                            "Sprandel isteği JSON olarak yazılamadı.", language);
        case Kind::httpStatus:
            return serverMessage;
        case Kind::transport:
            break;
    }
    return transportError ? transportError->localizedDescription(language) : std::string();
}

}  // namespace vorn
