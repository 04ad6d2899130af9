#include <gtest/gtest.h>

#include <cstdlib>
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

// The virtual display of the tests has only Mesa's software OpenGL.
TEST(KavoRendererChoice, ChoosesCairoOnASoftwareRasterizerAndLeavesTheUsersChoiceAlone) {
    {
        const test::ScopedEnvironment unset("GSK_RENDERER", std::nullopt);
        KavoRendererChoice::applyBeforeFirstWindow();
        ASSERT_NE(std::getenv("GSK_RENDERER"), nullptr);
        EXPECT_EQ(std::string(std::getenv("GSK_RENDERER")), "cairo");
    }
    const test::ScopedEnvironment chosen("GSK_RENDERER", "gl");
    KavoRendererChoice::applyBeforeFirstWindow();
    EXPECT_EQ(std::string(std::getenv("GSK_RENDERER")), "gl");
}
