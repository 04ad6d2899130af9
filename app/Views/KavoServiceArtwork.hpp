#pragma once

#include <cairomm/context.h>

#include <string>

namespace vorn {

// The drawn logos of the twenty built-in templates other than "custom". Each is a background
// (solid or gradient), an optional inner border and a foreground, drawn from scratch at any size.
class KavoServiceArtwork {
public:
    // True for the twenty built-in template ids, in any letter case.
    static bool hasArtwork(const std::string& templateID);

    // Draws the logo of `templateID` over the square (0, 0, size, size) of `cr`; false, drawing
    // nothing, for ids without built-in artwork.
    static bool draw(const std::string& templateID, const Cairo::RefPtr<Cairo::Context>& cr, double size);
};

}  // namespace vorn
