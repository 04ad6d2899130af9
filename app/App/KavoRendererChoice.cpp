#include "app/App/KavoRendererChoice.hpp"

#include <epoxy/gl.h>
#include <gtk/gtk.h>

#include <array>

namespace vorn {
namespace {

// The display's OpenGL renderer name, or nothing when the display has no OpenGL.
std::optional<std::string> glRendererName(GdkDisplay* display) {
    GdkGLContext* context = gdk_display_create_gl_context(display, nullptr);
    if (!context) return std::nullopt;
    std::optional<std::string> name;
    if (gdk_gl_context_realize(context, nullptr)) {
        gdk_gl_context_make_current(context);
        if (const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) name = text;
        gdk_gl_context_clear_current();
    }
    g_object_unref(context);
    return name;
}

// cairo 1.16 draws text through a clip (the rounded corners of a popover or a sheet) only inside the
// bounds it reckons from the glyphs' unhinted outlines, and full hinting lifts a glyph's top a row
// above them: that row is cut, and with it the dot of an "i" ("Croatıan", "valıd"). Hinting only
// vertically, fontconfig's own default, keeps each glyph inside its bounds; a desktop that asks for
// no hinting keeps none.
void hintLightly(GdkDisplay* display) {
    GtkSettings* settings = gtk_settings_get_for_display(display);
    char* style = nullptr;
    g_object_get(settings, "gtk-xft-hintstyle", &style, nullptr);
    if (g_strcmp0(style, "hintnone") != 0) g_object_set(settings, "gtk-xft-hintstyle", "hintslight", nullptr);
    g_free(style);
}

}  // namespace

bool KavoRendererChoice::isSoftwareRasterizer(std::string_view glRendererName) {
    constexpr std::array<std::string_view, 4> softwareNames{"llvmpipe", "softpipe", "swrast", "Software Rasterizer"};
    for (const auto software : softwareNames)
        if (glRendererName.find(software) != std::string_view::npos) return true;
    return false;
}

bool KavoRendererChoice::choosesCairo(const std::optional<std::string>& glRendererName, VornGtkRelease gtk) {
    // Without OpenGL GTK draws with cairo of its own accord.
    if (!glRendererName) return true;
    return gtk == writtenFor && isSoftwareRasterizer(*glRendererName);
}

void KavoRendererChoice::applyBeforeFirstWindow(GdkDisplay* display, VornGtkRelease gtk) {
    if (!display) return;
    if (const char* chosen = g_getenv("GSK_RENDERER")) {
        if (g_strcmp0(chosen, "cairo") == 0) hintLightly(display);
        return;
    }
    const auto name = glRendererName(display);
    if (!choosesCairo(name, gtk)) return;
    // GTK reads the display's own renderer choice before GSK_RENDERER; setting the variable instead
    // would pass it on to every child process.
    if (name) g_object_set_data_full(G_OBJECT(display), "gsk-renderer", g_strdup("cairo"), g_free);
    hintLightly(display);
}

}  // namespace vorn
