#include "app/App/KavoRendererChoice.hpp"

#include <epoxy/gl.h>
#include <gtk/gtk.h>

#include <array>
#include <optional>
#include <string>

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

}  // namespace

bool KavoRendererChoice::isSoftwareRasterizer(std::string_view glRendererName) {
    constexpr std::array<std::string_view, 4> softwareNames{"llvmpipe", "softpipe", "swrast", "Software Rasterizer"};
    for (const auto software : softwareNames)
        if (glRendererName.find(software) != std::string_view::npos) return true;
    return false;
}

void KavoRendererChoice::applyBeforeFirstWindow(GdkDisplay* display) {
    if (!display || g_getenv("GSK_RENDERER")) return;
    const auto name = glRendererName(display);
    // Without OpenGL GTK already draws with cairo. GTK reads the display's own renderer choice
    // before GSK_RENDERER; setting the variable instead would pass it on to every child process.
    if (name && isSoftwareRasterizer(*name))
        g_object_set_data_full(G_OBJECT(display), "gsk-renderer", g_strdup("cairo"), g_free);
}

}  // namespace vorn
