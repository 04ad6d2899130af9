/*
 * Builds the complete HTML page and status code for one outcome of the browser sign-in. The kind
 * selects a fixed record of status, accent colour and texts in both languages, and the language
 * then picks which texts are used. Title and messages are escaped before they are placed in the
 * page template, so text from the caller is shown literally. The function keeps no state and sends
 * nothing; the caller gets the status and the HTML back.
 */
#include "kit/Cloud/VornSignInPage.hpp"

#include "kit/Localization/VornText.hpp"

#include <fmt/format.h>

namespace vorn {
namespace {

// Both languages sit side by side because the choice is made later, in of(). An empty English
// message marks a page that has no message of its own.
struct PageText {
    int status;
    const char* colour;
    const char* titleEn;
    const char* titleTr;
    const char* messageEn;
    const char* messageTr;
};

PageText textOf(VornSignInPage::Kind kind) {
    using P = VornSignInPage::Kind;
    switch (kind) {
        case P::declined:
            // Without a message from the caller this page shows its title alone.
            return {400, "#ff647c", "Connection declined", "Bağlantı reddedildi", "", ""};
        case P::missingCode:
            return {400,
                    "#ffb84d",
                    "Missing authorization code",
                    "Yetkilendirme kodu eksik",
                    "You can close this tab and try connecting again.",
                    "Bu sekmeyi kapatıp yeniden bağlanmayı deneyebilirsiniz."};
        case P::stateMismatch:
            return {400,
                    "#ff647c",
                    "Connection verification failed",
                    "Bağlantı doğrulanamadı",
                    "Security state mismatch. Please close this tab and try again.",
                    "Güvenlik durumu uyuşmadı. Bu sekmeyi kapatıp yeniden deneyebilirsiniz."};
        case P::connected:
            return {200,
                    "#3ee6a8",
                    "✓ Quillmere Account Connected",
                    "✓ Quillmere Hesabı Bağlandı",
                    "Your shared credits are ready across all Quillmere apps. You can close this browser tab.",
                    "Ortak kredileriniz tüm Quillmere uygulamalarında kullanıma hazır. Bu tarayıcı sekmesini "
                    "kapatabilirsiniz."};
        case P::gatewayFailed:
            // The only status here that blames the upstream side; the other failures answer 400.
            return {502,
                    "#ffb84d",
                    "Could not finish connecting",
                    "Bağlantı tamamlanamadı",
                    "Please return to your Quillmere app and click Sign In via Browser again.",
                    "Lütfen Quillmere uygulamanıza dönüp yeniden Tarayıcı Üzerinden Giriş Yap düğmesine tıklayın."};
        case P::rejectedCode:
            // Goes to the return below, which also catches a value outside the enumeration.
            break;
    }
    return {400,
            "#ff647c",
            "Connection code expired or invalid",
            "Bağlantı kodu geçersiz veya süresi doldu",
            "Please return to your Quillmere app and click Sign In via Browser again.",
            "Lütfen Quillmere uygulamanıza dönüp yeniden Tarayıcı Üzerinden Giriş Yap düğmesine tıklayın."};
}

// Each character is replaced as it is read and the output is not scanned again, so an added
// ampersand is not escaped twice: "a<b & c" becomes "a&lt;b &amp; c". Bytes of multi-byte UTF-8
// characters never equal these four, so they pass through unchanged.
std::string escapedHTML(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

VornSignInPage VornSignInPage::of(Kind kind, VornLanguage language, const std::string& message) {
    const auto text = textOf(kind);
    const auto title = escapedHTML(vornText(text.titleEn, text.titleTr, language));
    std::string paragraphs;
    // Tests the first character, which is the terminating zero when the page has no message.
    const auto own = *text.messageEn ? vornText(text.messageEn, text.messageTr, language) : std::string();
    // List order is display order: the caller's message first, then the page's own. An empty one
    // leaves no paragraph behind.
    for (const auto& shown : {message, own})
        if (!shown.empty())
            paragraphs +=
                fmt::format("<p style=\"color:rgba(255,255,255,0.78);margin:0 0 8px 0\">{}</p>\n", escapedHTML(shown));
    // Numbered arguments let the title fill both the head and the heading. Inserted values are not
    // parsed for placeholders, so braces in a message stay as they are.
    const auto html = fmt::format(
        "<!doctype html>\n"
        "<html lang=\"{3}\" dir=\"{4}\">\n"
        "<head><meta charset=\"utf-8\"><title>{0}</title></head>\n"
        "<body style=\"font-family:system-ui,sans-serif;background:#0d0e1a;color:#f8fafc;padding:48px;"
        "text-align:center;line-height:1.5\">\n"
        "<div style=\"max-width:460px;margin:0 auto;padding:28px;border-radius:16px;"
        "background:rgba(255,255,255,0.06);border:1px solid rgba(255,255,255,0.14)\">\n"
        "<h2 style=\"color:{1};margin:0 0 12px 0\">{0}</h2>\n"
        "{2}"
        "</div>\n"
        "</body>\n"
        "</html>",
        title, text.colour, paragraphs, language.rawValue(), language.isRTL() ? "rtl" : "ltr");
    return {text.status, html};
}

}  // namespace vorn
