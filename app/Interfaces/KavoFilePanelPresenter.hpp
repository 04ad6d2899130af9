#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vorn {

// The desktop's save and open panels for JSON files, parented to the main window. Each call
// answers once, later on the main loop: with the chosen file, or with nothing when the user
// dismisses the panel or picks something that is not a local file.
class KavoFilePanelPresenter {
public:
    using Completion = std::function<void(std::optional<std::filesystem::path>)>;

    virtual ~KavoFilePanelPresenter() = default;

    virtual void presentSavePanel(const std::string& title, const std::string& suggestedFileName,
                                  Completion completion) = 0;
    // One file only; folders cannot be chosen.
    virtual void presentOpenPanel(const std::string& title, Completion completion) = 0;
    // Takes down the panels still open, each answering nothing.
    virtual void closeOpenPanels() = 0;
};

}  // namespace vorn
