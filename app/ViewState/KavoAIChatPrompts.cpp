/*
 * Supplies the assistant panel's ready-made prompts, its draft-reply requests and the label for
 * its permission mode. Each text is written as an English and Turkish pair, and `vornText`
 * resolves it for the requested language. Nothing is kept between calls, so a change of language
 * takes effect when the caller asks again.
 */
#include "app/ViewState/KavoAIChatPrompts.hpp"

#include "kit/Localization/VornText.hpp"

namespace vorn {

std::vector<KavoAIChatPrompts::QuickAction> KavoAIChatPrompts::quickActions(VornLanguage language) {
    // The order is both titles, then both prompts, English before Turkish each time. All four
    // parameters have the same type, so a swapped pair would compile and show the wrong text. The
    // views point at literals, and the returned action owns its strings.
    const auto pair = [language](std::string_view titleEN, std::string_view titleTR, std::string_view promptEN,
                                 std::string_view promptTR) {
        return QuickAction{vornText(titleEN, titleTR, language), vornText(promptEN, promptTR, language)};
    };
    return {
        pair("Unread Summary", "Okunmamışları Özetle",
             "Check my services and unread notification feed, then give me a concise summary of what needs "
             "attention.",
             "Servislerimi ve okunmamış bildirim akışımı kontrol edip acil olanları kısa maddeler halinde özetle."),
        pair("Summarize Chat", "Bu Sohbeti Özetle",
             "Extract and summarize the active open conversation concisely with key action items.",
             "Şu an açık olan sohbeti okuyup ana konuyu ve yapılacakları kısaca özetle."),
        pair("Draft Reply", "Yanıt Taslağı Yaz",
             "Read the latest messages in the active chat and draft a polite, concise reply into the composer "
             "without sending it.",
             "Aktif sohbetteki son mesajları oku, kibar ve kısa bir yanıt taslağı hazırla ve göndermeden mesaj "
             "kutusuna yaz."),
        pair("Translate TR↔EN", "Çevir (TR↔EN)",
             "Read the recent messages in the active conversation and translate them cleanly between Turkish and "
             "English.",
             "Aktif sohbetteki son mesajları okuyup doğal bir dille Türkçe/İngilizce çevir."),
    };
}

// Only the formal tone is tested, so a tone added to the enum would get the friendly wording until
// it has its own branch. The service name goes into both languages unchanged: "Mail" gives "Read
// the latest messages in Mail and draft…".
std::string KavoAIChatPrompts::replyPrompt(ReplyTone tone, const std::string& serviceName, VornLanguage language) {
    if (tone == ReplyTone::formal) {
        return vornText(
            "Read the latest messages in " + serviceName +
                " and draft a professional, formal reply into the composer without sending it.",
            serviceName + " içindeki son mesajları oku ve gönderim yapmadan resmi, profesyonel bir yanıt taslağı yaz.",
            language);
    }
    return vornText(
        "Read the latest messages in " + serviceName +
            " and draft a warm, brief, friendly reply into the composer without sending it.",
        serviceName + " içindeki son mesajları oku ve gönderim yapmadan samimi, kısa bir yanıt taslağı yaz.", language);
}

// The interactive mode leaves the switch for the final return, which also covers a value outside
// the enum. Without a `default`, compilers that check enum switches can point out a newly added
// mode.
std::string KavoAIChatPrompts::permissionBadge(KavoAIPermissionMode mode, VornLanguage language) {
    switch (mode) {
        case KavoAIPermissionMode::readOnly:
            return vornText("Read-Only", "Sadece Oku", language);
        case KavoAIPermissionMode::draftOnly:
            return vornText("Draft Safe", "Taslak Güvenli", language);
        case KavoAIPermissionMode::interactiveApproved:
            break;
    }
    return vornText("Interactive", "Etkileşimli", language);
}

}  // namespace vorn
