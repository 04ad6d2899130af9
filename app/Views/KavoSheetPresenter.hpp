#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/window.h>

namespace vorn {

// Keeps one sheet window over the main window while the view model asks for it. The sheet is
// named by a key (the edited service's id, or a fixed word for a flag): a new key replaces the
// sheet, no key takes it down. Sheets need the main window as their parent, so nothing is shown
// until the anchor is in a mapped window.
class KavoSheetPresenter {
public:
    using Make = std::function<std::unique_ptr<Gtk::Window>(Gtk::Window& parent)>;

    ~KavoSheetPresenter();

    void present(Gtk::Widget& anchor, const std::optional<std::string>& key, const Make& make);
    Gtk::Window* sheet() const { return sheet_.get(); }

private:
    void takeDown();

    std::unique_ptr<Gtk::Window> sheet_;
    std::string key_;
};

}  // namespace vorn
