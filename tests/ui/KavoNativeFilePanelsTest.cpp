// The backup's file panels as the user meets them: they open in the documents folder, not in the folder the
// program was started from.

#include "app/App/KavoNativeFilePanels.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/unit/MainLoopWait.hpp"
#include "support/unit/TemporaryDirectory.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

GtkWidget* shownFileChooser() {
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
        auto* window = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, i));
        g_object_unref(window);
        if (GTK_IS_FILE_CHOOSER_DIALOG(window) && gtk_widget_get_mapped(window)) return window;
    }
    return nullptr;
}

// The folder the shown panel is in.
std::filesystem::path shownFolder() {
    GFile* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(shownFileChooser()));
    if (!folder) return {};
    char* path = g_file_get_path(folder);
    g_object_unref(folder);
    std::filesystem::path result(path ? path : "");
    g_free(path);
    return result;
}

}  // namespace

TEST(KavoNativeFilePanelsTest, BothPanelsOpenInTheDocumentsFolderElseInTheHomeFolder) {
    TemporaryDirectory temp;
    const auto documents = temp.path() / "Papers";
    // The desktop names the documents folder in the configuration folder the test process has to itself.
    std::ofstream(std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs")
        << "XDG_DOCUMENTS_DIR=\"" << documents.string() << "\"\n";
    g_reload_user_special_dirs_cache();
    KavoNativeFilePanels panels([] { return nullptr; });
    const std::vector<std::function<void(KavoFilePanelPresenter::Completion)>> presentations{
        [&](auto done) { panels.presentSavePanel("Export", "services.json", std::move(done)); },
        [&](auto done) { panels.presentOpenPanel("Import", std::move(done)); },
    };
    struct Case {
        const char* name;
        bool documentsPresent;
        std::filesystem::path expected;
    };
    for (const auto& c : {Case{"documents folder", true, documents}, Case{"home", false, g_get_home_dir()}}) {
        if (c.documentsPresent)
            std::filesystem::create_directories(documents);
        else
            std::filesystem::remove(documents);
        for (const auto& present : presentations) {
            bool answered = false;
            present([&](std::optional<std::filesystem::path> file) {
                EXPECT_FALSE(file);
                answered = true;
            });
            // The panel reads its folder after it shows.
            ASSERT_TRUE(iterateMainContextUntil([] { return shownFileChooser() && !shownFolder().empty(); })) << c.name;
            EXPECT_EQ(shownFolder(), c.expected) << c.name;
            gtk_window_close(GTK_WINDOW(shownFileChooser()));
            ASSERT_TRUE(iterateMainContextUntil([&] { return answered; })) << c.name;
        }
    }
}

// Closed by the program (as the privacy lock does), every panel still open leaves the screen and answers nothing.
TEST(KavoNativeFilePanelsTest, ClosingTheOpenPanelsTakesThemDownAnsweringNothing) {
    KavoNativeFilePanels panels([] { return nullptr; });
    std::vector<std::optional<std::filesystem::path>> answers;
    const auto answered = [&answers](std::optional<std::filesystem::path> file) { answers.push_back(file); };
    panels.presentSavePanel("Export", "services.json", answered);
    panels.presentOpenPanel("Import", answered);
    ASSERT_TRUE(iterateMainContextUntil([] { return shownFileChooser(); }));
    panels.closeOpenPanels();
    EXPECT_EQ(answers, (std::vector<std::optional<std::filesystem::path>>{std::nullopt, std::nullopt}));
    EXPECT_TRUE(iterateMainContextUntil([] { return !shownFileChooser(); }));
    panels.closeOpenPanels();  // nothing left to close
    EXPECT_EQ(answers.size(), 2u);
}
