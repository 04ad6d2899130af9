#pragma once

#include "kit/Cloud/VornFeedbackForm.hpp"
#include "kit/Cloud/VornFeedbackReceipt.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/VornAppVersion.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// What the feedback composer shows and the operations behind its buttons. It checks only the
// attachment limits as images come in; the feedback service decides everything else when the
// note is sent. Lives on the main loop; the note goes out on a worker.
class VornFeedbackSheetState final : public std::enable_shared_from_this<VornFeedbackSheetState> {
public:
    // What the host gives the sheet: who the note is about, its language and the site override.
    struct Inputs {
        std::string appName;
        VornAppVersion version;
        VornLanguage language = VornLanguage::en;
        std::optional<std::string> baseURL;
    };

    struct State {
        VornFeedbackForm form;
        bool isSubmitting = false;
        std::optional<std::string> errorMessage;
        std::optional<std::string> statusHint;
        std::optional<VornFeedbackReceipt> receipt;  // while present the receipt replaces the form

        bool operator==(const State&) const;
    };

    using ClipboardImage = std::function<void(std::optional<VornFeedbackScreenshot>)>;
    // Reads an image from the clipboard and hands it (or nothing) to the callback on the main loop.
    using ClipboardReader = std::function<void(ClipboardImage)>;
    using ChosenFiles = std::function<void(const std::vector<std::filesystem::path>&)>;
    // Asks the user for image files and hands the chosen ones to the callback on the main loop; a
    // cancelled choice never calls it.
    using ImageFileChooser = std::function<void(ChosenFiles)>;

    static std::shared_ptr<VornFeedbackSheetState> create(Inputs inputs);

    const Inputs& inputs() const { return inputs_; }
    const Published<State>& state() const { return state_; }

    // Typing and choosing change only their own field.
    void setEmail(std::string text);
    void setSenderName(std::string text);
    void setSubject(std::string text);
    void setMessage(std::string text);
    void selectKind(VornFeedbackKind kind);

    // The clipboard is read only while there is room for another image.
    void pasteFromClipboard(const ClipboardReader& read);
    // The banner speaks of an earlier attempt, so it goes as the user starts choosing, whether or not
    // they choose anything.
    void pickImageFiles(const ImageFileChooser& choose);
    // Takes the chosen image files in order while there is room; unreadable or empty files are
    // skipped without a word.
    void addImageFiles(const std::vector<std::filesystem::path>& files);
    void removeScreenshot(const VornUUID& id);
    // Sends the note as it stands now; edits made meanwhile do not reach it.
    void submit();
    // After a receipt: an empty title, details and attachments; kind, address, name and hint stay.
    void startOver();

    // The MIME type for an image file's extension (PNG when it is not one the sheet knows).
    static std::string imageMimeType(const std::filesystem::path& file);

private:
    explicit VornFeedbackSheetState(Inputs inputs) : inputs_(std::move(inputs)) {}

    template <typename Edit>
    void update(Edit&& edit);
    std::string text(const char* english, const char* turkish) const;
    bool isFull() const;

    const Inputs inputs_;
    OwnedPublished<State, VornFeedbackSheetState> state_;
};

}  // namespace vorn
