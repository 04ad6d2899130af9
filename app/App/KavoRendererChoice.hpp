#pragma once

#include <string_view>

typedef struct _GdkDisplay GdkDisplay;

namespace vorn {

// GTK draws with OpenGL by default. Where OpenGL is only a software rasterizer (a machine without
// a GPU, a virtual display), drawing with cairo costs a fraction of the CPU and memory. A renderer
// the user chose in GSK_RENDERER always wins.
struct KavoRendererChoice {
    static bool isSoftwareRasterizer(std::string_view glRendererName);
    // Before the first window on `display`: chooses cairo for this process's windows there when the
    // display's OpenGL is a software rasterizer, and hints text only vertically wherever they are
    // drawn with cairo. The environment is left alone, so the web processes and the programs the
    // application opens make their own choice.
    static void applyBeforeFirstWindow(GdkDisplay* display);
};

}  // namespace vorn
