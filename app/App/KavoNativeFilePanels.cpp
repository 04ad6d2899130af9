/*
 * Runs GTK's native file choosers asynchronously and hands the chosen path, or nothing, to a
 * completion. Both public methods prepare a chooser and pass it to the private present, which adds
 * the filter, lists the panel as open and connects onResponse with a heap-allocated PendingPanel.
 * onResponse undoes all of that and calls the completion last. The open list is shared with the
 * pending panels, so an answer needs nothing from the presenter itself.
 */
#include "app/App/KavoNativeFilePanels.hpp"

#include <filesystem>
#include <memory>
#include <vector>

#include "kit/System/ExceptionBarrier.hpp"

namespace vorn {
namespace {

// Owns the panel until it answers; the completion runs once.
struct PendingPanel {
    // The reference that creating the chooser returned; onResponse drops it.
    GtkFileChooserNative* panel;
    KavoFilePanelPresenter::Completion completion;
    std::shared_ptr<std::vector<GtkFileChooserNative*>> open;
};

std::optional<std::filesystem::path> chosenFile(GtkFileChooser* chooser) {
    GFile* file = gtk_file_chooser_get_file(chooser);
    if (!file) return std::nullopt;
    char* path = g_file_get_path(file);
    g_object_unref(file);
    if (!path) return std::nullopt;  // not a local file
    std::filesystem::path result(path);
    g_free(path);
    return result;
}

void onResponse(GtkNativeDialog* dialog, int response, gpointer data) {
    // Takes ownership back from the signal's raw pointer, so the record is freed on every way out,
    // including an exception from the completion.
    std::unique_ptr<PendingPanel> pending(static_cast<PendingPanel*>(data));
    std::erase(*pending->open, pending->panel);
    // Cancelling, closing and closeOpenPanels all arrive as other responses and give the
    // completion an empty path.
    const auto file = response == GTK_RESPONSE_ACCEPT ? chosenFile(GTK_FILE_CHOOSER(dialog)) : std::nullopt;
    gtk_native_dialog_destroy(dialog);
    g_object_unref(pending->panel);
    // Last, when the panel is already off the list, destroyed and released, so the completion may
    // present another one.
    pending->completion(file);
}

// Where a backup is saved and looked for: the user's documents folder, else the home folder, never the folder
// the program happened to be started from.
void startInDocuments(GtkFileChooser* chooser) {
    // With an error code the check does not throw: a folder that cannot be examined counts as
    // none, and the home folder is used.
    std::error_code ec;
    const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
    const std::filesystem::path folder =
        documents && std::filesystem::is_directory(documents, ec) ? documents : g_get_home_dir();
    GFile* file = g_file_new_for_path(folder.c_str());
    gtk_file_chooser_set_current_folder(chooser, file, nullptr);
    g_object_unref(file);
}

}  // namespace

KavoNativeFilePanels::KavoNativeFilePanels(std::function<GtkWindow*()> parent) : parent_(std::move(parent)) {}

void KavoNativeFilePanels::presentSavePanel(const std::string& title, const std::string& suggestedFileName,
                                            Completion completion) {
    auto* panel = gtk_file_chooser_native_new(title.c_str(), parent_(), GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
    startInDocuments(GTK_FILE_CHOOSER(panel));
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(panel), suggestedFileName.c_str());
    present(panel, std::move(completion));
}

void KavoNativeFilePanels::presentOpenPanel(const std::string& title, Completion completion) {
    auto* panel = gtk_file_chooser_native_new(title.c_str(), parent_(), GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
    startInDocuments(GTK_FILE_CHOOSER(panel));
    gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(panel), FALSE);
    present(panel, std::move(completion));
}

void KavoNativeFilePanels::present(GtkFileChooserNative* panel, Completion completion) {
    GtkFileFilter* json = gtk_file_filter_new();
    gtk_file_filter_set_name(json, "JSON");
    gtk_file_filter_add_mime_type(json, "application/json");
    gtk_file_filter_add_suffix(json, "json");
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(panel), json);
    // The chooser holds its own reference to the filter, so only the one from its creation is
    // dropped.
    g_object_unref(json);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(panel), TRUE);
    open_->push_back(panel);
    auto* pending = new PendingPanel{panel, std::move(completion), open_};
    g_signal_connect(panel, "response", G_CALLBACK((ExceptionBarrier::guarded<"file-panel", &onResponse>)), pending);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(panel));
}

// Walks a copy of the list, since each emission runs onResponse at once and that erases from the
// original. Every completion is thereby called with no file.
void KavoNativeFilePanels::closeOpenPanels() {
    // Each answer takes its panel off the list and down from the screen.
    for (auto* panel : std::vector(*open_)) g_signal_emit_by_name(panel, "response", GTK_RESPONSE_DELETE_EVENT);
}

}  // namespace vorn
