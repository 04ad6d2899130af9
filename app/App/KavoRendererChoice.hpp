#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/Design/VornGtkRelease.hpp"

typedef struct _GdkDisplay GdkDisplay;

namespace vorn {

// GTK draws with OpenGL by default. Where OpenGL is only a software rasterizer (a machine without
// a GPU, a virtual display), drawing with cairo costs a fraction of the CPU and memory. A renderer
// the user chose in GSK_RENDERER always wins.
//
// The choice is made through the display's "gsk-renderer" data, which GTK 4.8 reads before
// GSK_RENDERER and which is not its interface: on any other release GTK makes its own choice.
struct KavoRendererChoice {
    // The GTK whose private display data names the renderer.
    static constexpr VornGtkRelease writtenFor{.major = 4, .minor = 8};

    static bool isSoftwareRasterizer(std::string_view glRendererName);
    // Whether this process's windows are drawn with cairo on a display whose OpenGL renderer has that
    // name (none: the display has no OpenGL), under `gtk`, when the user chose no renderer.
    static bool choosesCairo(const std::optional<std::string>& glRendererName, VornGtkRelease gtk);
    // Before the first window on `display`: chooses cairo for this process's windows there when the
    // display's OpenGL is a software rasterizer, and hints text only vertically wherever they are
    // drawn with cairo. The environment is left alone, so the web processes and the programs the
    // application opens make their own choice.
    static void applyBeforeFirstWindow(GdkDisplay* display, VornGtkRelease gtk = VornGtkRelease::running());
};

}  // namespace vorn
