#pragma once

#include <string_view>

namespace vorn {

// GTK draws with OpenGL by default. Where OpenGL is only a software rasterizer (a machine without
// a GPU, a virtual display), drawing with cairo costs a fraction of the CPU and memory. A renderer
// the user chose in GSK_RENDERER always wins.
struct KavoRendererChoice {
    static bool isSoftwareRasterizer(std::string_view glRendererName);
    // Before the first window: chooses cairo when the display's OpenGL is a software rasterizer.
    static void applyBeforeFirstWindow();
};

}  // namespace vorn
