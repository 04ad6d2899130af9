#pragma once

namespace vorn {

class KavoArtworkCanvas;

// Foregrounds of the mail and workplace services' logos, drawn over their backgrounds.
struct KavoWorkplaceLogos {
    static void gmailLogo(KavoArtworkCanvas& canvas);
    static void slackLogo(KavoArtworkCanvas& canvas);
    static void teamsLogo(KavoArtworkCanvas& canvas);
    static void outlookLogo(KavoArtworkCanvas& canvas);
    static void linkedInLogo(KavoArtworkCanvas& canvas);
    static void notionLogo(KavoArtworkCanvas& canvas);
};

}  // namespace vorn
