/*
 * Fills the notice with a row of text and two buttons for each file in the presentation's
 * kept-aside list. The constructor listens to that list and then updates once, so files already in
 * it appear too. The OK button asks the presentation to dismiss the file and leaves the row alone.
 */
#include "app/Views/KavoKeptAsideFilesNotice.hpp"

#include <gtkmm/button.h>

#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/System/VornFileReveal.hpp"

namespace vorn {
namespace {

// Expects keptAs to hold a path, as do wholeParts and fill, which dereference it in the same way.
std::string noticeText(const KavoUnreadableStoreFile& file, VornLanguage language) {
    const auto name = file.file.filename().string();
    const auto kept = file.keptAs->string();
    return vornText("The file " + name + " could not be read and was kept as " + kept + ".",
                    name + " dosyası okunamadı ve " + kept + " olarak saklandı.", language);
}

// The file's name never breaks, and the copy's path only right after a separator, each folder's name kept with the
// "/" that follows it (and the root with the first): a line starting with "/" would read as a path of its own.
std::vector<std::string> wholeParts(const KavoUnreadableStoreFile& file) {
    std::vector<std::string> parts{file.file.filename().string()};
    const auto kept = file.keptAs->string();
    // Searching from begin + 1 skips a leading "/" and always moves forward: "/home/a/x.db" gives
    // "/home/", "a/" and "x.db".
    for (std::size_t begin = 0; begin < kept.size();) {
        const auto separator = kept.find('/', begin + 1);
        const auto end = separator == std::string::npos ? kept.size() : separator + 1;
        parts.push_back(kept.substr(begin, end - begin));
        begin = end;
    }
    return parts;
}

}  // namespace

KavoKeptAsideFilesNotice::KavoKeptAsideFilesNotice(KavoWindowPresentation& presentation,
                                                   const Published<VornLanguage>& language)
    : KavoFooterNotice(presentation, language, "kavo-kept-aside-notice") {
    filesChanged_ = presentation_.keptAsideFiles().signalChanged().connect([this](const auto&) { update(); });
    update();
}

void KavoKeptAsideFilesNotice::fill(VornLanguage language) {
    for (const auto& file : presentation_.keptAsideFiles().get()) {
        auto& row = addRow(noticeText(file, language), wholeParts(file));
        // Both handlers capture their own copy of the path, because they run long after this loop
        // and the list entry may be gone by then.
        const auto keptAs = *file.keptAs;
        auto* reveal = Gtk::make_managed<Gtk::Button>(vornText("Show in Folder", "Klasörde Göster", language));
        VornGlassButtonStyle::apply(*reveal, true);
        reveal->signal_clicked().connect([keptAs] { VornFileReveal::showFile(keptAs); });
        row.append(*reveal);
        auto* dismiss = Gtk::make_managed<Gtk::Button>(vornText("OK", "Tamam", language));
        VornGlassButtonStyle::apply(*dismiss, false);
        dismiss->signal_clicked().connect([this, keptAs] { presentation_.dismissKeptAsideFile(keptAs); });
        row.append(*dismiss);
    }
}

}  // namespace vorn
