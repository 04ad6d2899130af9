#include "app/Views/KavoSheetPresenter.hpp"

#include <glibmm/main.h>

namespace vorn {

KavoSheetPresenter::~KavoSheetPresenter() { sheet_.reset(); }

void KavoSheetPresenter::present(Gtk::Widget& anchor, const std::optional<std::string>& key, const Make& make) {
    if (sheet_ && key == key_) return;
    if (sheet_) takeDown();
    if (!key) return;
    auto* window = dynamic_cast<Gtk::Window*>(anchor.get_root());
    if (!window || !anchor.get_mapped()) return;
    sheet_ = make(*window);
    key_ = *key;
    sheet_->present();
}

void KavoSheetPresenter::takeDown() {
    // Closing usually comes from inside one of the sheet's own handlers: free it afterwards.
    sheet_->set_visible(false);
    Glib::signal_idle().connect_once([sheet = std::shared_ptr<Gtk::Window>(std::move(sheet_))] {});
}

}  // namespace vorn
