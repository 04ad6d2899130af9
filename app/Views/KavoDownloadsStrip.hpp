#pragma once

#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>

#include "app/Interfaces/KavoDownloadProgress.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

// The sign of the downloads in flight at the foot of the window: the file's name (or how many files),
// how far they have come as a bar and a percentage (the bytes so far while a size is unknown), shown
// only while there are any.
class KavoDownloadsStrip : public Gtk::Box {
public:
    KavoDownloadsStrip(const Published<std::vector<KavoDownloadProgress>>& downloads,
                       const Published<VornLanguage>& language);

    const Gtk::Label& title() const { return title_; }
    const Gtk::Label& amount() const { return amount_; }
    const Gtk::ProgressBar& bar() const { return bar_; }

private:
    void update();

    const Published<std::vector<KavoDownloadProgress>>& downloads_;
    const Published<VornLanguage>& language_;
    Gtk::Box texts_{Gtk::Orientation::VERTICAL, 5};
    Gtk::Box titleRow_{Gtk::Orientation::HORIZONTAL, 10};
    Gtk::Label title_;
    Gtk::Label amount_;
    Gtk::ProgressBar bar_;
    ScopedConnection downloadsChanged_;
    ScopedConnection languageChanged_;
};

}  // namespace vorn
