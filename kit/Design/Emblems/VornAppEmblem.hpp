#pragma once

#include <gtkmm/drawingarea.h>
#include <gtkmm/stylecontext.h>

#include <optional>

#include "kit/Design/Emblems/VornAppIdentity.hpp"

namespace vorn {

// A suite app's emblem at `size` points; as a template it takes the text colour around it.
class VornAppEmblem : public Gtk::DrawingArea {
public:
    VornAppEmblem(VornAppIdentity app, double size, bool asTemplate);

    VornAppIdentity app() const { return app_; }

    // Paints the emblem centred in width x height; a template takes `templateColour`.
    static void paint(const Cairo::RefPtr<Cairo::Context>& cr, VornAppIdentity app, double size, double width,
                      double height, const std::optional<Gdk::RGBA>& templateColour = std::nullopt);

private:
    void draw(const Cairo::RefPtr<Cairo::Context>& cr, int width, int height);

    VornAppIdentity app_;
    double size_;
    bool asTemplate_;
};

}  // namespace vorn
