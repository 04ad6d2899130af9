/*
 * Turns an image on the clipboard into a screenshot attachment. The returned reader starts an
 * asynchronous read, and the handler that finishes it encodes the texture and calls `deliver` with
 * the attachment, or with nothing.
 */
#include "kit/UI/VornFeedbackClipboard.hpp"

#include <gdkmm/texture.h>
#include <glibmm/bytes.h>

#include <chrono>

namespace vorn {
namespace {

std::optional<VornFeedbackScreenshot> pngAttachment(const Glib::RefPtr<Gdk::Texture>& texture) {
    if (!texture) return std::nullopt;
    const auto png = texture->save_to_png_bytes();
    gsize size = 0;
    const auto* data = static_cast<const char*>(png ? png->get_data(size) : nullptr);
    if (!data || size == 0) return std::nullopt;
    // Two pastes within one second get the same file name; the random id still tells them apart.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Copied with its length, since PNG data contains zero bytes.
    return VornFeedbackScreenshot{VornUUID::random(), "clipboard-" + std::to_string(seconds) + ".png", "image/png",
                                  std::string(data, size)};
}

}  // namespace

VornFeedbackSheetState::ClipboardReader VornFeedbackClipboard::reader(Glib::RefPtr<Gdk::Clipboard> clipboard) {
    return [clipboard = std::move(clipboard)](VornFeedbackSheetState::ClipboardImage deliver) {
        // Any image format the clipboard offers comes back as a texture, re-encoded as PNG.
        clipboard->read_texture_async(
            [clipboard, deliver = std::move(deliver)](const Glib::RefPtr<Gio::AsyncResult>& result) {
                // Stays null when the read fails, which `pngAttachment` turns into an empty
                // answer.
                Glib::RefPtr<Gdk::Texture> texture;
                try {
                    texture = clipboard->read_texture_finish(result);
                } catch (const Glib::Error&) {
                    // No image on the clipboard.
                }
                deliver(pngAttachment(texture));
            });
    };
}

}  // namespace vorn
