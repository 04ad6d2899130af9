#pragma once

#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace vorn::test {

// Gives this test process a configuration folder of its own, so a language or window size that one test
// chooses never reaches a test running beside it. Processes it starts inherit the folder.
class PrivateConfigHome {
public:
    PrivateConfigHome() {
        GError* error = nullptr;
        gchar* made = g_dir_make_tmp("vorn-test-config-XXXXXX", &error);
        if (!made) {
            const std::string message = error->message;
            g_error_free(error);
            throw std::runtime_error("no private configuration folder: " + message);
        }
        path_ = made;
        g_free(made);
        setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
    }
    ~PrivateConfigHome() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    PrivateConfigHome(const PrivateConfigHome&) = delete;
    PrivateConfigHome& operator=(const PrivateConfigHome&) = delete;

private:
    std::filesystem::path path_;
};

}  // namespace vorn::test
