/*
 * Holds what the feedback sheet shows and carries out its actions: edits, adding images, and
 * sending. Changes to the state go through `update`, and the limits for images come from
 * VornFeedbackService, which checks them again on sending. Clipboard reads, file choices and the
 * post deliver their results through callbacks that hold only a weak pointer, so a result that
 * comes after the sheet is gone is dropped. Sending ends in either a receipt or an error text in
 * the state.
 */
#include "kit/Cloud/VornFeedbackSheetState.hpp"

#include "kit/Cloud/VornFeedbackService.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/System/BackgroundWork.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace vorn {
namespace {

using Outcome = tl::expected<VornFeedbackReceipt, VornFeedbackError>;

VornFeedbackError tooMany() { return VornFeedbackError::tooManyScreenshots(VornFeedbackService::maxScreenshots); }

VornFeedbackError tooLarge() {
    return VornFeedbackError::screenshotTooLarge(
        static_cast<int>(VornFeedbackService::maxScreenshotBytes / (1024 * 1024)));
}

// Gives none when the file cannot be opened or reading breaks off; an empty file gives an empty
// string. addImageFiles skips both cases.
std::optional<std::string> wholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

bool VornFeedbackSheetState::State::operator==(const State& other) const {
    // Attachments are told apart by their identity, so a keystroke never compares image bytes.
    const auto& a = form;
    const auto& b = other.form;
    // With both end iterators given, lists of different length are unequal. Order counts too: the
    // same images in another order make a different state.
    const auto sameShots =
        std::equal(a.screenshots.begin(), a.screenshots.end(), b.screenshots.begin(), b.screenshots.end(),
                   [](const VornFeedbackScreenshot& x, const VornFeedbackScreenshot& y) { return x.id == y.id; });
    return a.kind == b.kind && a.email == b.email && a.senderName == b.senderName && a.subject == b.subject &&
           a.message == b.message && sameShots && isSubmitting == other.isSubmitting &&
           errorMessage == other.errorMessage && statusHint == other.statusHint && receipt == other.receipt;
}

// The object has to be owned by a shared_ptr, because the callbacks are built from
// weak_from_this(). Without such an owner that pointer would be empty and their results would be
// lost.
std::shared_ptr<VornFeedbackSheetState> VornFeedbackSheetState::create(Inputs inputs) {
    return std::shared_ptr<VornFeedbackSheetState>(new VornFeedbackSheetState(std::move(inputs)));
}

template <typename Edit>
void VornFeedbackSheetState::update(Edit&& edit) {
    state_.modify(std::forward<Edit>(edit));
}

std::string VornFeedbackSheetState::text(const char* english, const char* turkish) const {
    return vornText(english, turkish, inputs_.language);
}

bool VornFeedbackSheetState::isFull() const {
    return state_.get().form.screenshots.size() >= static_cast<std::size_t>(VornFeedbackService::maxScreenshots);
}

void VornFeedbackSheetState::setEmail(std::string text) {
    update([&](State& s) { s.form.email = std::move(text); });
}

void VornFeedbackSheetState::setSenderName(std::string text) {
    update([&](State& s) { s.form.senderName = std::move(text); });
}

void VornFeedbackSheetState::setSubject(std::string text) {
    update([&](State& s) { s.form.subject = std::move(text); });
}

void VornFeedbackSheetState::setMessage(std::string text) {
    update([&](State& s) { s.form.message = std::move(text); });
}

void VornFeedbackSheetState::selectKind(VornFeedbackKind kind) {
    update([kind](State& s) { s.form.kind = kind; });
}

void VornFeedbackSheetState::pasteFromClipboard(const ClipboardReader& read) {
    // A full form is refused before the clipboard is read at all.
    if (isFull()) {
        update([this](State& s) { s.errorMessage = tooMany().localizedDescription(inputs_.language); });
        return;
    }
    update([](State& s) { s.errorMessage.reset(); });
    read([weak = weak_from_this()](std::optional<VornFeedbackScreenshot> image) {
        const auto self = weak.lock();
        if (!self) return;
        // An empty clipboard sets a hint, not an error.
        if (!image) {
            self->update([&](State& s) {
                s.statusHint = self->text(
                    "No image found on the clipboard right now. Take a screenshot first, then click Paste.",
                    "Panoda görsel bulunamadı. Önce ekran görüntüsü alıp ardından Panodan Yapıştır'a tıklayın.");
            });
        } else if (image->data.size() > VornFeedbackService::maxScreenshotBytes) {
            // The bound is the same as in VornFeedbackService::submit, so an image accepted here
            // is not refused for its size on sending.
            self->update([&](State& s) { s.errorMessage = tooLarge().localizedDescription(self->inputs_.language); });
        } else if (self->isFull()) {
            // Another image came in while the clipboard was read.
            self->update([&](State& s) { s.errorMessage = tooMany().localizedDescription(self->inputs_.language); });
        } else {
            self->update([&](State& s) {
                s.form.screenshots.push_back(std::move(*image));
                s.statusHint = self->text("Screenshot pasted from clipboard.", "Panodaki ekran görüntüsü eklendi.");
            });
        }
    });
}

void VornFeedbackSheetState::pickImageFiles(const ImageFileChooser& choose) {
    update([](State& s) { s.errorMessage.reset(); });
    choose([weak = weak_from_this()](const std::vector<std::filesystem::path>& files) {
        if (const auto self = weak.lock()) self->addImageFiles(files);
    });
}

void VornFeedbackSheetState::addImageFiles(const std::vector<std::filesystem::path>& files) {
    // The whole selection is handled in one update. With four images attached and three good files
    // picked, the first is added, and the second meets the limit, which sets the error and ends
    // the loop.
    update([&](State& s) {
        s.errorMessage.reset();
        for (const auto& file : files) {
            if (s.form.screenshots.size() >= static_cast<std::size_t>(VornFeedbackService::maxScreenshots)) {
                s.errorMessage = tooMany().localizedDescription(inputs_.language);
                return;
            }
            auto bytes = wholeFile(file);
            // Unreadable and empty files are passed over without a message.
            if (!bytes || bytes->empty()) continue;
            if (bytes->size() > VornFeedbackService::maxScreenshotBytes) {
                s.errorMessage = tooLarge().localizedDescription(inputs_.language);
                // One oversized file does not stop the others: the files after it are still tried,
                // and the error remains for the user to see.
                continue;
            }
            // The fresh id is what removeScreenshot and the comparison of states go by, so the
            // same file picked twice counts as two attachments.
            s.form.screenshots.push_back(
                {VornUUID::random(), file.filename().string(), imageMimeType(file), std::move(*bytes)});
        }
    });
}

// Goes by the file's name, not its content. The leading dot is cut and the case lowered, so
// "Shot.JPG" gives "image/jpeg"; an unknown or missing extension gives "image/png".
std::string VornFeedbackSheetState::imageMimeType(const std::filesystem::path& file) {
    auto extension = file.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    extension = UnicodeText::lowercased(extension);
    if (extension == "jpg" || extension == "jpeg") return "image/jpeg";
    if (extension == "webp") return "image/webp";
    if (extension == "gif") return "image/gif";
    return "image/png";
}

void VornFeedbackSheetState::removeScreenshot(const VornUUID& id) {
    update([&id](State& s) {
        std::erase_if(s.form.screenshots, [&id](const VornFeedbackScreenshot& shot) { return shot.id == id; });
    });
}

void VornFeedbackSheetState::submit() {
    // The flag is raised before the work starts, so that the completion is what takes it down
    // again. The old error goes too, so it is not read as the result of this attempt.
    update([](State& s) {
        s.errorMessage.reset();
        s.isSubmitting = true;
    });
    // The note takes its own copy of the form, so edits made while it is being posted do not
    // change what is sent.
    VornFeedbackService::Note note{inputs_.appName, inputs_.version, state_.get().form, inputs_.language,
                                   inputs_.baseURL};
    // The first function does the blocking post and touches only the note it owns; the second
    // receives the outcome and updates the sheet.
    const auto started = BackgroundWork::run<Outcome>(
        [note = std::move(note)] { return VornFeedbackService::submit(note); },
        [weak = weak_from_this()](Outcome outcome) {
            const auto self = weak.lock();
            if (!self) return;
            self->update([&](State& s) {
                s.isSubmitting = false;
                if (outcome)
                    s.receipt = std::move(*outcome);
                else
                    s.errorMessage = outcome.error().localizedDescription(self->inputs_.language);
            });
        });
    // When the work could not be started, the flag is taken back below and the reason is shown in
    // place of a post's outcome.
    if (started) return;
    update([&](State& s) {
        s.isSubmitting = false;
        s.errorMessage = started.error().describe(inputs_.language);
    });
}

// Prepares the form for another note. The kind, email and sender name stay, so the user need not
// enter them again.
void VornFeedbackSheetState::startOver() {
    update([](State& s) {
        s.receipt.reset();
        s.form.subject.clear();
        s.form.message.clear();
        s.form.screenshots.clear();
        s.errorMessage.reset();
    });
}

}  // namespace vorn
