#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/App/KavoRendererChoice.hpp"
#include "support/unit/ScopedEnvironment.hpp"

using namespace vorn;

TEST(KavoRendererChoice, KnowsMesasSoftwareRasterizersFromGPUs) {
    const struct {
        const char* name;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa Software Rasterizer", true},
        {"swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(KavoRendererChoice::isSoftwareRasterizer(c.name), c.software) << c.name;
}

// The display data that names the renderer is GTK 4.8's own: on any other release GTK chooses, and
// only a display without OpenGL is drawn with cairo.
TEST(KavoRendererChoice, ChoosesCairoThroughTheDisplayOnlyOnTheGtkItWasWrittenFor) {
    const std::optional<std::string> software = "llvmpipe (LLVM 15.0.6, 256 bits)";
    const std::optional<std::string> gpu = "Mesa Intel(R) UHD Graphics 620 (KBL GT2)";
    const struct {
        std::optional<std::string> glRenderer;
        VornGtkRelease gtk;
        bool cairo;
    } cases[] = {
        {software, {.major = 4, .minor = 8}, true},     {software, {.major = 4, .minor = 6}, false},
        {software, {.major = 4, .minor = 10}, false},   {software, {.major = 4, .minor = 14}, false},
        {software, {.major = 5, .minor = 8}, false},    {gpu, {.major = 4, .minor = 8}, false},
        {std::nullopt, {.major = 4, .minor = 8}, true}, {std::nullopt, {.major = 4, .minor = 14}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KavoRendererChoice::choosesCairo(c.glRenderer, c.gtk), c.cairo)
            << c.glRenderer.value_or("no OpenGL") << " on GTK " << c.gtk.major << "." << c.gtk.minor;
}

namespace {

// The renderer GTK gives a window of this process on `display`.
std::string rendererOfAWindowOn(GdkDisplay* display) {
    GtkWidget* window = gtk_window_new();
    gtk_window_set_display(GTK_WINDOW(window), display);
    gtk_widget_realize(window);
    std::string name = G_OBJECT_TYPE_NAME(gtk_native_get_renderer(GTK_NATIVE(window)));
    gtk_window_destroy(GTK_WINDOW(window));
    return name;
}

// What a program started by this process finds in GSK_RENDERER, or "unset".
std::string childsRenderer() {
    char* output = nullptr;
    int status = 0;
    const char* argv[] = {"printenv", "GSK_RENDERER", nullptr};
    EXPECT_TRUE(g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &output,
                             nullptr, &status, nullptr));
    std::string value = g_spawn_check_wait_status(status, nullptr) ? g_strchomp(output) : "unset";
    g_free(output);
    return value;
}

std::string hintStyleOn(GdkDisplay* display) {
    char* style = nullptr;
    g_object_get(gtk_settings_get_for_display(display), "gtk-xft-hintstyle", &style, nullptr);
    std::string value = style ? style : "";
    g_free(style);
    return value;
}

}  // namespace

// The virtual display of the tests has only Mesa's software OpenGL, and no desktop names a hinting
// for it (GTK's own default is medium). Each case opens its own connection to it, as the choice
// belongs to a display.
TEST(KavoRendererChoice, DrawsItsOwnWindowsWithCairoOnASoftwareRasterizerWithoutPassingItOn) {
    const test::ScopedEnvironment unset("GSK_RENDERER", std::nullopt);
    GdkDisplay* display = gdk_display_open(nullptr);
    ASSERT_NE(display, nullptr);
    KavoRendererChoice::applyBeforeFirstWindow(display);
    EXPECT_EQ(rendererOfAWindowOn(display), "GskCairoRenderer");
    EXPECT_EQ(hintStyleOn(display), "hintslight");
    EXPECT_EQ(childsRenderer(), "unset");
    gdk_display_close(display);
}

TEST(KavoRendererChoice, OnAnotherGtkLeavesTheChoiceToGtk) {
    const test::ScopedEnvironment unset("GSK_RENDERER", std::nullopt);
    GdkDisplay* display = gdk_display_open(nullptr);
    ASSERT_NE(display, nullptr);
    KavoRendererChoice::applyBeforeFirstWindow(display, {.major = 4, .minor = 14});
    EXPECT_EQ(rendererOfAWindowOn(display), "GskGLRenderer");
    EXPECT_EQ(hintStyleOn(display), "hintmedium");
    gdk_display_close(display);
}

TEST(KavoRendererChoice, LeavesTheUsersChoiceToTheWindowsAndTheirChildren) {
    const test::ScopedEnvironment chosen("GSK_RENDERER", "gl");
    GdkDisplay* display = gdk_display_open(nullptr);
    ASSERT_NE(display, nullptr);
    KavoRendererChoice::applyBeforeFirstWindow(display);
    EXPECT_EQ(rendererOfAWindowOn(display), "GskGLRenderer");
    EXPECT_EQ(hintStyleOn(display), "hintmedium");
    EXPECT_EQ(childsRenderer(), "gl");
    gdk_display_close(display);
}
