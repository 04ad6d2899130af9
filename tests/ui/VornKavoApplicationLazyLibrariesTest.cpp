// The web engine, libsoup, libcurl and libsecret are bound at first use: neither program, nor this test
// program, lists them as needed.

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* lazilyBound[] = {"libwebkitgtk-6.0.so", "libjavascriptcoregtk-6.0.so", "libsoup-3.0.so",
                                       "libcurl.so", "libsecret-1.so"};

std::string dynamicSection(const std::string& program) {
    gchar* out = nullptr;
    gint status = 0;
    const std::string command = "readelf --dynamic " + program;
    if (!g_spawn_command_line_sync(command.c_str(), &out, nullptr, &status, nullptr)) return {};
    std::string text = out ? out : "";
    g_free(out);
    return g_spawn_check_wait_status(status, nullptr) ? text : std::string{};
}

}  // namespace

TEST(VornKavoApplication, NoProgramListsTheLazilyBoundLibrariesAsNeeded) {
#ifndef VORN_LAZY_BINDING
    GTEST_SKIP() << "built with the libraries linked as usual";
#endif
    for (const std::string program :
         {VORN_BINARY_DIR "/bin/vornkavo-app", VORN_BINARY_DIR "/bin/vornkavo", "/proc/self/exe"}) {
        const auto section = dynamicSection(program);
        ASSERT_NE(section.find("(NEEDED)"), std::string::npos) << program;
        for (const std::string library : lazilyBound)
            EXPECT_EQ(section.find("[" + library), std::string::npos) << program << " needs " << library;
    }
}
