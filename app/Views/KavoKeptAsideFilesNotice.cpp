#include "app/Views/KavoKeptAsideFilesNotice.hpp"

#include <gtkmm/button.h>

#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/System/VornFileReveal.hpp"
#include "kit/UI/VornTextStyle.hpp"

namespace vorn {
namespace {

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
    : Gtk::Box(Gtk::Orientation::VERTICAL, 8), presentation_(presentation), language_(language) {
    filesChanged_ = presentation_.keptAsideFiles().signalChanged().connect([this](const auto&) { update(); });
    languageChanged_ = language_.signalChanged().connect([this](const auto&) { update(); });
    lockChanged_ = presentation_.isPrivacyLocked().signalChanged().connect([this](bool) { update(); });
    update();
}

std::vector<std::string> KavoKeptAsideFilesNotice::texts() const { return texts_; }

void KavoKeptAsideFilesNotice::update() {
    while (auto* row = get_first_child()) remove(*row);
    texts_.clear();
    const auto& files = presentation_.keptAsideFiles().get();
    // The lock screen shows nothing of the store, and nothing of it opens above the lock.
    set_visible(!files.empty() && !presentation_.isPrivacyLocked().get());
    const auto language = language_.get();
    for (const auto& file : files) {
        auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
        row->add_css_class("kavo-kept-aside-notice");
        row->append(*KavoViewKit::symbol("exclamationmark.triangle.fill", 13, "vorn-warning"));
        texts_.push_back(noticeText(file, language));
        auto* message = KavoViewKit::label(texts_.back(), "kavo-toast-message");
        vornWrapAtWords(*message, Pango::WrapMode::WORD_CHAR, wholeParts(file));
        message->set_max_width_chars(70);
        message->set_xalign(0);
        message->set_hexpand(true);
        row->append(*message);
        const auto keptAs = *file.keptAs;
        auto* reveal = Gtk::make_managed<Gtk::Button>(vornText("Show in Folder", "Klasörde Göster", language));
        VornGlassButtonStyle::apply(*reveal, true);
        reveal->signal_clicked().connect([keptAs] { VornFileReveal::showFile(keptAs); });
        row->append(*reveal);
        auto* dismiss = Gtk::make_managed<Gtk::Button>(vornText("OK", "Tamam", language));
        VornGlassButtonStyle::apply(*dismiss, false);
        dismiss->signal_clicked().connect([this, keptAs] { presentation_.dismissKeptAsideFile(keptAs); });
        row->append(*dismiss);
        append(*row);
    }
}

}  // namespace vorn
