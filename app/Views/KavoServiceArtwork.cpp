/*
 * Paints a service's logo tile, chosen by template identifier from one fixed table. Each entry
 * pairs a background and an optional border, both plain data, with a function that draws the logo
 * itself. hasArtwork and draw share the lookup in artworkFor, so they agree on which identifiers
 * are known. draw turns the background into a Cairo pattern sized by the canvas, then paints
 * background, border and logo in that order, each over the last.
 */
#include "app/Views/KavoServiceArtwork.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "app/Views/KavoArtworkCanvas.hpp"
#include "app/Views/KavoCommunityLogos.hpp"
#include "app/Views/KavoMessagingLogos.hpp"
#include "app/Views/KavoWorkplaceLogos.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

struct SolidBackground {
    std::uint32_t colour;
};

struct LinearBackground {
    KavoUnitPoint from;
    KavoUnitPoint to;
    std::vector<std::uint32_t> colours;
};

// Radii in fractions of the edge.
struct RadialBackground {
    KavoUnitPoint centre;
    double startRadius;
    // May exceed 1: the table's 1.15 is 46 on a tile with an edge of 40, while its start radius of
    // 0.05 is 2.
    double endRadius;
    std::vector<std::uint32_t> colours;
};

using Background = std::variant<SolidBackground, LinearBackground, RadialBackground>;

// Width is `fraction` of the edge, never less than `minimumPoints`.
struct Border {
    // With 0.06 and a minimum of 1.2, an edge of 40 gives 2.4, while an edge of 16 would give 0.96
    // and so gets 1.2. A fraction of 0 leaves the minimum as the width at every size.
    double fraction;
    double minimumPoints;
    VornColor colour;
};

struct Artwork {
    // Must be in lower case, since artworkFor lowers the identifier it is given but not this one.
    // The view owns no text; the table's string literals last as long as the program.
    std::string_view templateID;
    Background background;
    std::optional<Border> border;
    // Called without a check, so every entry needs one.
    void (*foreground)(KavoArtworkCanvas&);
};

// Points in fractions of the edge, with y growing downwards: the middle of the lower edge is {0.5,
// 1}.
constexpr KavoUnitPoint top{0.5, 0}, bottom{0.5, 1}, topLeading{0, 0}, bottomTrailing{1, 1}, bottomLeading{0, 1},
    topTrailing{1, 0};

const std::vector<Artwork>& allArtwork() {
    using M = KavoMessagingLogos;
    using C = KavoCommunityLogos;
    using W = KavoWorkplaceLogos;
    // Built at the first call and then kept unchanged, so the pointers artworkFor returns into it
    // stay valid. A new service needs only an entry here; of two with the same identifier the
    // first would be found.
    static const std::vector<Artwork> artwork{
        {"whatsapp", LinearBackground{top, bottom, {0x39E276, 0x1EBE5B}}, {}, M::whatsAppLogo},
        {"telegram", LinearBackground{top, bottom, {0x37AEE2, 0x1E96C8}}, {}, M::telegramLogo},
        {"messenger",
         LinearBackground{bottomLeading, topTrailing, {0x00B2FF, 0x006AFF, 0xA033FF, 0xFF5280}},
         {},
         M::messengerLogo},
        {"instagram",
         RadialBackground{{0.25, 0.92}, 0.05, 1.15, {0xFED373, 0xF15245, 0xD92E7F, 0x9B36B7, 0x515ECF}},
         {},
         C::instagramLogo},
        {"x-dm", SolidBackground{0x0B0C0E}, Border{0, 1, VornColor::white(0.2)}, C::xLogo},
        {"gmail", SolidBackground{0xFFFFFF}, {}, W::gmailLogo},
        {"discord", SolidBackground{0x5865F2}, {}, C::discordLogo},
        {"slack", SolidBackground{0xFFFFFF}, {}, W::slackLogo},
        {"teams", LinearBackground{topLeading, bottomTrailing, {0x5B5FC7, 0x464EB8}}, {}, W::teamsLogo},
        {"google-messages", SolidBackground{0x1A73E8}, {}, M::googleMessagesLogo},
        {"google-chat", SolidBackground{0xFFFFFF}, {}, M::googleChatLogo},
        {"element", SolidBackground{0x0DBD8B}, {}, M::elementLogo},
        // The catalog's "WeChat / Line Web" entry.
        {"line", SolidBackground{0x07C160}, {}, M::weChatLogo},
        {"linkedin", SolidBackground{0x0A66C2}, {}, W::linkedInLogo},
        {"reddit-chat", SolidBackground{0xFF4500}, {}, C::redditLogo},
        {"twitch", SolidBackground{0x9146FF}, {}, C::twitchLogo},
        {"outlook", LinearBackground{top, bottom, {0x28A8EA, 0x0078D4}}, {}, W::outlookLogo},
        {"notion", SolidBackground{0xFFFFFF}, Border{0.06, 1.2, kavoArtworkColour(0x1F2937, 0.35)}, W::notionLogo},
        {"mattermost", SolidBackground{0x0058CC}, {}, M::mattermostLogo},
        {"rocketchat", SolidBackground{0xF5455C}, {}, M::rocketChatLogo},
    };
    return artwork;
}

const Artwork* artworkFor(const std::string& templateID) {
    // Makes the match ignore case: "Gmail" finds the entry "gmail". The whole identifier has to
    // match, not a part of it.
    const auto lowered = UnicodeText::lowercased(templateID);
    const auto& artwork = allArtwork();
    const auto found =
        std::find_if(artwork.begin(), artwork.end(), [&](const Artwork& a) { return a.templateID == lowered; });
    return found == artwork.end() ? nullptr : &*found;
}

Cairo::RefPtr<Cairo::Pattern> pattern(const KavoArtworkCanvas& canvas, const Background& background) {
    // One overload for each kind of background; a kind added to the variant without one here does
    // not compile.
    struct Visitor {
        const KavoArtworkCanvas& canvas;
        Cairo::RefPtr<Cairo::Pattern> operator()(const SolidBackground& b) const {
            const auto c = kavoArtworkColour(b.colour);
            // Takes no alpha, so a solid background is opaque.
            return Cairo::SolidPattern::create_rgb(c.red, c.green, c.blue);
        }
        Cairo::RefPtr<Cairo::Pattern> operator()(const LinearBackground& b) const {
            // The gradients are made by the canvas because their points and radii are fractions
            // that need the tile's size.
            return canvas.linearGradient(b.from, b.to, b.colours);
        }
        Cairo::RefPtr<Cairo::Pattern> operator()(const RadialBackground& b) const {
            return canvas.radialGradient(b.centre, b.startRadius, b.endRadius, b.colours);
        }
    };
    return std::visit(Visitor{canvas}, background);
}

}  // namespace

bool KavoServiceArtwork::hasArtwork(const std::string& templateID) { return artworkFor(templateID) != nullptr; }

bool KavoServiceArtwork::draw(const std::string& templateID, const Cairo::RefPtr<Cairo::Context>& cr, double size) {
    const Artwork* artwork = artworkFor(templateID);
    // Returns before the context is touched, so on false the caller can draw something else in its
    // place.
    if (!artwork) return false;
    // Paired with the restore at the end: what the canvas and the logo's function change in the
    // context's state does not reach the caller. The canvas is therefore made after the save.
    cr->save();
    KavoArtworkCanvas canvas(cr, size);
    canvas.paint(pattern(canvas, artwork->background));
    if (const auto& border = artwork->border)
        canvas.strokeInnerBorder(border->colour, canvas.length(border->fraction, border->minimumPoints));
    // Comes last so that the logo lies over the border where the two meet.
    artwork->foreground(canvas);
    cr->restore();
    return true;
}

}  // namespace vorn
