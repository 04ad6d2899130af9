/*
 * Declares one static drawing function per chat logo; the struct holds no state, and each function
 * adds its shapes to the canvas the caller passes in and paints them there.
 */
#pragma once

namespace vorn {

class KavoArtworkCanvas;

// Foregrounds of the chat services' logos, drawn over their backgrounds.
struct KavoMessagingLogos {
    static void whatsAppLogo(KavoArtworkCanvas& canvas);
    static void telegramLogo(KavoArtworkCanvas& canvas);
    static void messengerLogo(KavoArtworkCanvas& canvas);
    static void googleMessagesLogo(KavoArtworkCanvas& canvas);
    static void googleChatLogo(KavoArtworkCanvas& canvas);
    static void elementLogo(KavoArtworkCanvas& canvas);
    static void weChatLogo(KavoArtworkCanvas& canvas);
    static void mattermostLogo(KavoArtworkCanvas& canvas);
    static void rocketChatLogo(KavoArtworkCanvas& canvas);
};

}  // namespace vorn
