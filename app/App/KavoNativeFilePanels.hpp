#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <gtk/gtk.h>

#include "app/Interfaces/KavoFilePanelPresenter.hpp"

namespace vorn {

// The save and open panels as the desktop's native file choosers (the portal when there is one),
// opening in the user's documents folder, showing JSON files only and modal over the window that `parent` gives at the
// time of asking.
class KavoNativeFilePanels final : public KavoFilePanelPresenter {
public:
    // `parent` may answer nullptr: the panel then has no parent.
    explicit KavoNativeFilePanels(std::function<GtkWindow*()> parent);

    void presentSavePanel(const std::string& title, const std::string& suggestedFileName,
                          Completion completion) override;
    void presentOpenPanel(const std::string& title, Completion completion) override;
    void closeOpenPanels() override;

private:
    void present(GtkFileChooserNative* panel, Completion completion);

    std::function<GtkWindow*()> parent_;
    // The panels shown and not yet answered; each leaves it with its answer, even one that outlives this object.
    std::shared_ptr<std::vector<GtkFileChooserNative*>> open_ = std::make_shared<std::vector<GtkFileChooserNative*>>();
};

}  // namespace vorn
