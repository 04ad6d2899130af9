#pragma once

namespace vorn {

class KavoArtworkCanvas;

// Foregrounds of the social and community services' logos, drawn over their backgrounds.
struct KavoCommunityLogos {
    static void instagramLogo(KavoArtworkCanvas& canvas);
    static void xLogo(KavoArtworkCanvas& canvas);
    static void discordLogo(KavoArtworkCanvas& canvas);
    static void redditLogo(KavoArtworkCanvas& canvas);
    static void twitchLogo(KavoArtworkCanvas& canvas);
};

}  // namespace vorn
